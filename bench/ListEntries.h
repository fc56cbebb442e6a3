// The types and members the reader made, as the lines of a type and member
// list that a reference list of the same code is compared with:
//
//   type<TAB>PACKAGE<TAB>NAME
//   member<TAB>PACKAGE.CLASS<TAB>NAME<TAB>ARGUMENT COUNT (-1: no argument list)
//
// each with the kind of declaration the model holds and the files it was
// read from, so that what was read and is not in the reference can be told
// by kind and found in its file.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CppClass;
class CppClassEntity;
class CppClassMember;
class DocGenClassList;

struct ListEntry {
    // The line as both lists write it, without kind or file.
    std::string line;
    // The kind words are those of the reference makers in bench/: class,
    // struct, union, interface, enum, namespace, typedef, globals, and for a
    // record that only definitions outside their class made, "definitions";
    // constructor, destructor, method, function, field, variable,
    // enum constant, typedef, macro.
    std::string kind;
    // The paths of the files it was read from (SourcePaths).
    std::vector<std::string> files;
};

// The paths of the files that gave each class and member. The model keeps
// a file's name alone ("corpus/config.hpp"), which several files read may
// share: around the parsing of such a file the classes and members it made
// or added its name to are noted, so that they are given that file and not
// every file of the name.
class SourcePaths {
public:
    // paths: every file that is read.
    explicit SourcePaths(const std::vector<std::string>& paths);
    // Called before and after parsing each file (path as given above); both
    // pass over every class and member, but only for a file whose name
    // another file read has.
    void beforeParsing(const std::string& path, const DocGenClassList& classes);
    void afterParsing(const std::string& path, const DocGenClassList& classes);
    // A file name of the entity's as the path of the one file read of that
    // name, or the paths of those noted for it, or, where none is, of every
    // file read of that name; the name itself when no file read has it.
    std::vector<std::string> pathsOf(const CppClassEntity& entity) const;

private:
    std::map<std::string, std::vector<std::string>> pathsByName;
    std::unordered_map<const CppClassEntity*, std::size_t> before;
    std::unordered_map<const CppClassEntity*, std::vector<std::string>> noted;
};

// Every type of the list in key order, each followed by its members in
// the class's order, with the paths of their files.
std::vector<ListEntry> listEntries(const DocGenClassList& classes, const SourcePaths& paths);

// The kind words above of a class, and of a member of the class that holds
// it (a member taken over from another class may still name that one as its
// owner).
std::string typeKind(const CppClass& cls);
std::string memberKind(const CppClassMember& member, const CppClass& holder);
