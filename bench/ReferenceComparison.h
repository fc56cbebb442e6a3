// What was read against a reference list of the same code, in both
// directions: how much of the reference was read (recall), and how much of
// what was read the reference declares (precision), each also by kind.
//
// A reference list holds the lines of bench/ListEntries.h, a kind and a
// file after them where its maker knows them, and the files it covers:
//
//   type<TAB>PACKAGE<TAB>NAME[<TAB>KIND[<TAB>FILE]]
//   member<TAB>PACKAGE.CLASS<TAB>NAME<TAB>ARGUMENT COUNT[<TAB>KIND[<TAB>FILE]]
//   file<TAB>PATH
//
// Blank lines and lines that begin with "#" are passed over. A reference
// without file lines covers every file; with them, what was read from other
// files is left out of the precision (its maker could not read those files).
#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/ListEntries.h"

struct Reference {
    // Kinds the line does not give are "type" for a type, "function" for a
    // member with an argument count and "variable" for one without.
    std::vector<ListEntry> entries;
    std::set<std::string> files;
};

// The reference list read from in. Throws std::runtime_error naming the
// line (by number) that is none of the three forms, or whose argument
// count is no number, and when no line is a type or member line.
Reference readReference(std::istream& in);

struct KindCounts {
    int read = 0;       // read entries of this kind, of files the reference covers
    int declared = 0;   // of those, the ones the reference holds
    int expected = 0;   // reference entries of this kind
    int found = 0;      // of those, the ones read
};

struct Comparison {
    // By "type" or "member", then by kind (read entries by their own kind,
    // reference entries by the reference's).
    std::map<std::string, std::map<std::string, KindCounts>> kinds;
    // Read entries of files the reference does not cover.
    int uncovered = 0;
    // Reference entries not read, and read entries the reference does not
    // hold (of covered files), each in its list's order.
    std::vector<ListEntry> missed;
    std::vector<ListEntry> invented;
};

// Each reference entry is matched by one read entry of the same line at
// most, and each read entry matches one reference entry at most: a member
// read twice where the code declares it once is read once too often.
Comparison compareWithReference(const std::vector<ListEntry>& read, const Reference& reference);

// The report: recall and precision of types and members, a table of both
// by kind, and with verbose each entry not read and each not declared,
// with its kind and files.
std::string comparisonReport(const Comparison& comparison, bool verbose);
