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

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

const char* const tableStart =
    "<TABLE BORDER=\"1\" CELLPADDING=\"3\" CELLSPACING=\"0\" WIDTH=\"100%\">";

}  // namespace

namespace {

// The ancestor's members of the kind that a class may inherit, each with
// its entry: an interface's static functions belong to the interface alone.
void collectInheritable(InheritedBlockText& block, const CppClass& ancestor, bool methods) {
    // Every link of a list usually points at the same page.
    const CppClass* pageOwner = nullptr;
    std::string page;
    for (const CppClassMember* member : ancestor.getMembers()) {
        if (member->hasArgumentList() != methods || member->getAccess() == "private" ||
            isConstructorOrDestructor(*member))
            continue;
        if (methods && ancestor.isInterface() &&
            declaredStatic(member->getDeclaration(), member->getName()))
            continue;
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
        block.entries.push_back({member, std::move(text)});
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

    // True when one of them overrides or hides `inherited`.
    bool replace(const CppClassMember& inherited) const {
        if (byName.empty()) return false;
        auto [begin, end] = byName.equal_range(standInName(inherited, csharp));
        for (auto at = begin; at != end; ++at) {
            const CppClassMember& own = *at->second;
            if (!own.hasArgumentList()) return true;
            if (sameArguments(own.getArguments(), inherited.getArguments(), {}, arraysDecay) &&
                overloadMarks(own.getDeclaration(), own.getName()) ==
                    overloadMarks(inherited.getDeclaration(), inherited.getName()))
                return true;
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
            for (const InheritedBlockText::Entry& entry : block->entries) {
                if (own.replace(*entry.member)) continue;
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
