// The blocks of a class page that list what lies outside the class's own
// member tables: members inherited from each ancestor, and the classes,
// typedefs and enums declared inside the class.
#pragma once

#include "modules/standard/DocClassList.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CppClass;
class CppClassMember;

// What an ancestor's inherited-member block shows on every page that
// inherits from it: the link to the ancestor and its inheritable members,
// each with its entry as the list writes it.
struct InheritedBlockText {
    std::string ancestorLink;
    struct Entry {
        const CppClassMember* member;
        std::string text;
        // A C# interface's member with a body: a member of the
        // interfaces that derive from it, never of a class.
        bool defaultMember = false;
    };
    std::vector<Entry> entries;
};
// The blocks by ancestor, valid while the classes and their members stay as
// they are, i.e. for the pages of one pass.
using InheritedListMemo = std::unordered_map<const CppClass*, InheritedBlockText>;

// Appends one block per ancestor (in level order) that contributes fields
// (methods set: functions) that cls inherits: the ancestor's non-private
// members other than constructors and destructors, each a link when its
// access is shown, else code text; left out are those that cls declares
// itself (a field or other non-function of the same name, a function of
// the same name and parameter types, which overrides or hides it, where
// the ancestor names a type parameter any type in its place; an overload
// with other parameters is still inherited), the static
// functions of an interface, which no class inherits, and for a class (not
// an interface) the members a C# interface gives a body (functions,
// properties, events), which only the interface reaches. Ancestors without
// such members write nothing. memo, when given, keeps each ancestor's
// entries for the blocks of this kind (fields or methods) on later pages.
void writeInheritedMembers(std::string& out, const CppClass& cls, const ClassLevels& ancestors,
                           std::string_view title, bool methods,
                           InheritedListMemo* memo = nullptr);

// Appends the table of inner definitions, sorted by name without regard to
// case (equal names keep their order); nothing for an empty list.
void writeInnerDefinitions(std::string& out, const CppClass& cls,
                           const std::vector<CppClass*>& definitions,
                           const std::string& sourceDirectory);
