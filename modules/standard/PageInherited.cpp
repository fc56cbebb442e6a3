#include "modules/standard/PageInherited.h"

#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "model/MemberIdentity.h"
#include "modules/standard/DocCppClass.h"
#include "modules/common/ModuleText.h"
#include "modules/standard/PageCodeLinks.h"
#include "modules/standard/PageDocBlock.h"
#include "modules/common/PageEscape.h"
#include "modules/standard/PageMembers.h"
#include "modules/common/SourceFacts.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

const char* const tableStart =
    "<TABLE BORDER=\"1\" CELLPADDING=\"3\" CELLSPACING=\"0\" WIDTH=\"100%\">";

}  // namespace

namespace {

// True for a function declared static. Its declaration may carry the links
// of the page already ("@<a href=...>Pure</a> static ..."): what stands in
// angle brackets is left out, which tells a raw declaration's static apart
// as well, since the modifiers come before any type parameter list.
bool isStaticFunction(const CppClassMember& member) {
    const std::string& declaration = member.getDeclaration();
    std::string words;
    words.reserve(declaration.size());
    int depth = 0;
    for (const char c : declaration) {
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (depth == 0) words += c;
    }
    return declaredStatic(words, member.getName());
}

// The ancestor's members of the kind that a class may inherit, each with
// its entry: an interface's static functions belong to the interface alone.
void collectInheritable(InheritedBlockText& block, const CppClass& ancestor, bool methods) {
    // Every link of a list usually points at the same page.
    const CppClass* pageOwner = nullptr;
    std::string page;
    // C#: the members the interface gives a body, as its source writes them.
    const DeclaredType* declared = nullptr;
    if (ancestor.isInterface() && ancestor.getLanguage() == CppClass::kCSharp)
        if (const DocClassList* list = classListOf(&ancestor)) declared = list->declaredType(ancestor);
    for (const CppClassMember* member : ancestor.getMembers()) {
        if (member->hasArgumentList() != methods || member->getAccess() == "private" ||
            isConstructorOrDestructor(*member))
            continue;
        if (methods && ancestor.isInterface() && isStaticFunction(*member)) continue;
        std::string text;
        if (member->isPublic()) {
            const CppClass* owner = member->getClass();
            if (owner != pageOwner || !owner) {
                pageOwner = owner;
                page = owner ? hrefEscape(owner->getPageFile("../")) : std::string();
            }
            appendMemberLink(text, *member, page, "", false);
        } else {
            text += "<CODE>";
            appendEscapedName(text, member->getName());
            text += "</CODE>";
        }
        const bool defaultMember =
            declared &&
            std::find(declared->bodiedMembers.begin(), declared->bodiedMembers.end(),
                      methods ? member->getName() + "/" + std::to_string(member->getArguments().size())
                              : member->getName()) != declared->bodiedMembers.end();
        block.entries.push_back({member, std::move(text), defaultMember});
    }
}

// The name under which a member stands in for an inherited one: a C#
// member that implements an interface's explicitly ("IStore.Put") by the
// interface member's name.
std::string_view standInName(const CppClassMember& member, bool csharp) {
    std::string_view name = member.getName();
    const size_t dot = csharp ? name.rfind('.') : std::string_view::npos;
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isNameChar(char c) {
    return isUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A name as type parameters are named: one capital letter, with digits
// ("T", "E", "K2"), or C#'s "T" before a capitalised word ("TKey").
bool looksLikeTypeParameter(std::string_view word) {
    if (word.empty() || !isUpper(word[0])) return false;
    if (word.size() >= 2 && word[0] == 'T' && isUpper(word[1])) {
        for (const char c : word.substr(2))
            if (isUpper(c)) return false;
        return true;
    }
    for (const char c : word.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}

// Tells which names stand for type parameters in an ancestor's functions:
// for a Java or C# ancestor whose source was read, those that its head and
// the heads around it declare, and a name spelled as type parameters are
// that names no class in its view (a function's own); otherwise the
// spelling alone.
class TypeParameters {
public:
    explicit TypeParameters(const CppClass& ancestor) : ancestor(ancestor) {
        if (!DocClassList::followsImports(&ancestor)) return;
        list = classListOf(&ancestor);
        if (list) declared = list->typeParametersInScope(ancestor);
    }

    bool operator()(std::string_view word) const {
        if (declared && std::find(declared->begin(), declared->end(), word) != declared->end())
            return true;
        if (!looksLikeTypeParameter(word)) return false;
        return !declared || !list->resolveName(ancestor.getPackage(), &ancestor, word);
    }

private:
    const CppClass& ancestor;
    const DocClassList* list = nullptr;
    const std::vector<std::string_view>* declared = nullptr;
};

// The names and marks of a parameter's type text, blanks left out, and
// what no signature tells apart: Java's "final" and annotations.
std::vector<std::string_view> typeTokens(std::string_view type) {
    std::vector<std::string_view> tokens;
    for (size_t i = 0; i < type.size();) {
        if (type[i] == ' ') {
            ++i;
            continue;
        }
        const bool annotation = type[i] == '@';
        size_t end = i + 1;
        if (isNameChar(type[i]) || annotation)
            while (end < type.size() && (isNameChar(type[end]) || (annotation && type[end] == '.')))
                ++end;
        const std::string_view token = type.substr(i, end - i);
        if (!annotation && token != "final") tokens.push_back(token);
        i = end;
    }
    return tokens;
}

// Where the type that begins at tokens[at] ends: a dotted name and the
// type arguments after it.
size_t typeEnd(const std::vector<std::string_view>& tokens, size_t at) {
    while (at < tokens.size() && isNameChar(tokens[at][0])) {
        ++at;
        if (at < tokens.size() && tokens[at] == "<") {
            for (int depth = 0; at < tokens.size(); ++at) {
                if (tokens[at] == "<") ++depth;
                else if (tokens[at] == ">" && --depth == 0) {
                    ++at;
                    break;
                }
            }
        }
        if (at + 1 < tokens.size() && tokens[at] == "." && isNameChar(tokens[at + 1][0])) ++at;
        else break;
    }
    return at;
}

// True when a parameter of the type own stands where the ancestor's
// function has one of the type inherited: the same type, where the
// ancestor names a type parameter any type in its place, which the class
// gives as its type argument ("compareTo(Money)" for "compareTo(T)",
// "Consumer<? super E>" for "Consumer<? super T>").
bool standsFor(std::string_view own, std::string_view inherited,
               const TypeParameters& isTypeParameter) {
    const std::vector<std::string_view> mine = typeTokens(own), theirs = typeTokens(inherited);
    size_t i = 0, j = 0;
    for (; i < theirs.size() && j < mine.size(); ++i) {
        if (isNameChar(theirs[i][0]) && isNameChar(mine[j][0]) && isTypeParameter(theirs[i]) &&
            (i + 1 == theirs.size() || theirs[i + 1] != ".")) {
            j = typeEnd(mine, j);
        } else if (theirs[i] == mine[j]) {
            ++j;
        } else {
            return false;
        }
    }
    return i == theirs.size() && j == mine.size();
}

bool sameParameters(const CppClassMember& own, const CppClassMember& inherited, bool arraysDecay,
                    const TypeParameters& isTypeParameter) {
    const std::vector<std::string>& mine = own.getArguments();
    const std::vector<std::string>& theirs = inherited.getArguments();
    if (mine.size() != theirs.size()) return false;
    for (size_t k = 0; k < mine.size(); ++k)
        if (!standsFor(argumentType(mine[k], {}, arraysDecay),
                       argumentType(theirs[k], {}, arraysDecay), isTypeParameter))
            return false;
    return true;
}

// The members of the kind that a class declares itself, which keep it
// from inheriting an ancestor's member of the same name (and, for a
// function, the same parameter types).
class OwnMembers {
public:
    OwnMembers(const CppClass& cls, bool methods)
        : csharp(cls.getLanguage() == 1), arraysDecay(cls.getLanguage() == 0) {
        for (const CppClassMember* member : cls.getMembers())
            if (member->hasArgumentList() == methods)
                byName.emplace(standInName(*member, csharp), member);
    }

    // True when one of them overrides or hides `inherited`, whose
    // ancestor's type parameters isTypeParameter tells.
    bool replace(const CppClassMember& inherited, const TypeParameters& isTypeParameter) const {
        if (byName.empty()) return false;
        auto [begin, end] = byName.equal_range(standInName(inherited, csharp));
        for (auto at = begin; at != end; ++at) {
            const CppClassMember& own = *at->second;
            if (!own.hasArgumentList()) return true;
            if (sameParameters(own, inherited, arraysDecay, isTypeParameter)) return true;
        }
        return false;
    }

private:
    bool csharp, arraysDecay;
    std::unordered_multimap<std::string_view, const CppClassMember*> byName;
};

}  // namespace

void writeInheritedMembers(std::string& out, const CppClass& cls, const ClassLevels& ancestors,
                           std::string_view title, bool methods, InheritedListMemo* memo) {
    const DocOptions& options = cls.getOptions();
    const OwnMembers own(cls, methods);
    InheritedBlockText scratch;
    std::string list;
    for (const auto& level : ancestors) {
        for (const CppClass* ancestor : level) {
            InheritedBlockText* block = &scratch;
            if (memo) {
                auto [at, added] = memo->try_emplace(ancestor);
                if (added) collectInheritable(at->second, *ancestor, methods);
                block = &at->second;
            } else {
                scratch.entries.clear();
                scratch.ancestorLink.clear();
                collectInheritable(scratch, *ancestor, methods);
            }
            list.clear();
            const TypeParameters typeParameters(*ancestor);
            for (const InheritedBlockText::Entry& entry : block->entries) {
                if (own.replace(*entry.member, typeParameters) || (entry.defaultMember && !cls.isInterface()))
                    continue;
                if (!list.empty()) list += ", ";
                list += entry.text;
            }
            if (list.empty()) continue;
            // Only a listed ancestor needs its link.
            if (block->ancestorLink.empty()) block->ancestorLink = classLink(*ancestor, "../");
            out += "&nbsp;<A NAME=\"fields_inherited_from_";
            appendEscapedName(out, ancestor->getName());
            out += "\"><!-- --></A>\n";
            out += tableStart;
            out += "\n<TR BGCOLOR=\"";
            out += options.headerBackgroundLight;
            out += "\">\n<TD><B>";
            out += title;
            out += " inherited from ";
            out += ancestor->getKind();
            out += ' ';
            out += block->ancestorLink;
            out += "</B></TD>\n</TR>\n<TR BGCOLOR=\"";
            out += options.tableBackground;
            out += "\">\n<TD><CODE>";
            out += list;
            out += "</CODE></TD>\n</TR>\n</TABLE>\n&nbsp;\n";
        }
    }
}

void writeInnerDefinitions(std::string& out, const CppClass& cls,
                           const std::vector<CppClass*>& definitions,
                           const std::string& sourceDirectory) {
    if (definitions.empty()) return;
    const DocOptions& options = cls.getOptions();
    const DocClassList* list = classListOf(&cls);
    out += "<!-- =========== INNER CLASSES, TYPEDEFS, ENUMS =========== -->\n\n"
           "<A NAME=\"inner_defs_summary\"><!-- --></A>\n";
    out += tableStart;
    out += "\n<TR BGCOLOR=\"";
    out += options.headerBackgroundDark;
    out += "\">\n<TD COLSPAN=2><FONT SIZE=\"+2\">\n"
           "<B>Inner Classes, Typedefs, and Enums</B></FONT></TD>\n</TR>\n";
    std::vector<CppClass*> sorted = definitions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CppClass* a, const CppClass* b) {
        return toLowerCase(a->getName()) < toLowerCase(b->getName());
    });
    const std::string noTag, up = "../";
    for (const CppClass* inner : sorted) {
        out += "<TR BGCOLOR=\"";
        out += options.tableBackground;
        out += "\">\n<TD ALIGN=\"right\" VALIGN=\"top\" WIDTH=\"1%\"><FONT SIZE=\"-1\">\n<CODE>";
        out += inner->getKind();
        out += "</CODE></FONT></TD>\n<TD><B><CODE>";
        out += classLink(*inner, up);
        out += "</CODE></B>\n\n<BR>\n"
               "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
        out += summarySentence(*inner, list, sourceDirectory, noTag, up);
        out += "</TD>\n</TR>\n";
    }
    out += "</TABLE>\n&nbsp;\n\n";
}
