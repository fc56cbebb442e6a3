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

#include <string>
#include <vector>

class CppClass;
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
    // The paths it was read from; where the model keeps only a file's name
    // and several files read have that name, every one of them.
    std::vector<std::string> files;
};

// Every type of the list in key order, each followed by its members in
// the class's order. paths: every file read; the model's file names are
// given as those paths.
std::vector<ListEntry> listEntries(const DocGenClassList& classes,
                                   const std::vector<std::string>& paths);

// The kind words above of a class, and of a member of the class that holds
// it (a member taken over from another class may still name that one as its
// owner).
std::string typeKind(const CppClass& cls);
std::string memberKind(const CppClassMember& member, const CppClass& holder);
