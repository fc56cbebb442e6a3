/*
 * Writes the deprecated-API page. writeDeprecatedListPage sorts each entry of the deprecated map
 * into one of six groups chosen by deprecatedSection, keeping the map's order inside each group.
 * It then writes the header, a navigation bar, the heading, one table per non-empty group and a
 * closing navigation bar and footer. Each table row links the member or class and shows the
 * deprecation note that parseDocComment extracts from its comment.
 */
#include "modules/standard/PageDeprecated.h"

#include "VelkLib/VelkFile.h"
#include "VelkLib/VelkPath.h"
#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "modules/standard/DocClassList.h"
#include "modules/standard/ModuleFrame.h"
#include "modules/standard/PageCodeLinks.h"
#include "modules/standard/PageDocBlock.h"
#include "modules/standard/PageMembers.h"
#include "modules/standard/PageNavigationBar.h"
#include "modules/standard/PageSite.h"
#include "modules/standard/PageTemplate.h"
#include "modules/standard/SiteNames.h"
#include "modules/standard/StandardModule.h"
#include "modules/common/PageBounds.h"

#include <array>

namespace {

// Indexed by deprecatedSection's result, so this order must match the numbers it returns.
const char* const sectionTitles[] = {"Classes", "Typedefs",  "Enums",
                                     "Fields",  "Methods", "Constructors"};

}  // namespace

// Members are tested before classes: constructors and destructors give 5, members with an argument
// list 4, other members 3. Classes give 1 for "typedef", 2 for "enum" and 0 otherwise; any other
// entity gives -1, which the caller drops.
int deprecatedSection(const CppClassEntity& entity) {
    if (const auto* member = dynamic_cast<const CppClassMember*>(&entity)) {
        if (isConstructorOrDestructor(*member)) return 5;
        return member->hasArgumentList() ? 4 : 3;
    }
    if (const auto* cls = dynamic_cast<const CppClass*>(&entity)) {
        if (cls->getKind() == "typedef") return 1;
        if (cls->getKind() == "enum") return 2;
        return 0;
    }
    return -1;
}

// Returns an empty string when n is zero or negative.
std::string nbspRepeat(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "&nbsp;";
    return out;
}

void writeDeprecatedSection(StandardModule& module, std::ostream& out,
                            const std::vector<const CppClassEntity*>& entities,
                            const std::string& title) {
    // An empty group writes nothing, not even its titled header row.
    if (entities.empty()) return;
    const std::string prefix = detailLinkPrefix(module);
    out << "<TABLE BORDER=\"1\" CELLPADDING=\"3\" CELLSPACING=\"0\" WIDTH=\"100%\">\n"
        << "<TR BGCOLOR=\"" << module.options.headerBackgroundDark << "\">\n"
        << "<TD COLSPAN=2><FONT SIZE=\"+2\">\n"
        << "<B>Deprecated " << title << "</B></FONT></TD>\n</TR>\n";
    for (const CppClassEntity* entity : entities) {
        const std::string text = parseDocComment(*entity, module.classList.get(), prefix,
                                                 module.sourceDirectoryText)
                                     .deprecation;
        // Non-members are linked by their class's page, which relies on getClass being non-null,
        // as filtered when the groups are built.
        const auto* member = dynamic_cast<const CppClassMember*>(entity);
        std::string link = member ? memberLink(*member, true, prefix, "", true)
                                  : classLink(*entity->getClass(), prefix);
        out << "<TR BGCOLOR=\"" << module.options.tableBackground << "\">\n"
            << "<TD>" << link << "<BR>\n"
            << nbspRepeat(10) << "<I>" << text << "</I>&nbsp;</TD>\n</TR>\n";
    }
    out << "</TABLE>\n&nbsp;<p>";
}

void writeDeprecatedListPage(StandardModule& module, DeprecatedItemMap& deprecated) {
    const std::string pageFile = deprecatedListPageName(module, true);
    // The map's keys put its entries in the site's name order already.
    std::array<std::vector<const CppClassEntity*>, 6> sections;
    for (const auto& [key, entity] : deprecated) {
        // Null entries, unsorted kinds and entities without a class are skipped, so
        // writeDeprecatedSection can dereference getClass safely.
        int section = entity ? deprecatedSection(*entity) : -1;
        if (section >= 0 && entity->getClass()) sections[section].push_back(entity);
    }
    renderPageTemplate(module, module.documentTitle, true, true, "classFrame", "");
    VelkOutFile file(pageFile, module.stagedPages);
    std::ostream& out = file.getStream();
    writeHeaderFragment(module, out, false);
    const PageValueBudget values;
    NavigationBar bar = mainPageNavigationBar(module, pageFile);
    bar.writeNavigationBar(out, navDeprecated, false, false, false);
    out << "<HR>\n";
    writeCenteredHeading(out, "H2", "Deprecated API");
    // Groups are written in sectionTitles order: Classes, Typedefs, Enums, Fields, Methods,
    // Constructors.
    for (std::size_t i = 0; i < sections.size(); ++i)
        writeDeprecatedSection(module, out, sections[i], sectionTitles[i]);
    bar.writeNavigationBar(out, navDeprecated, true, true, true);
    writeFooterFragment(module, out, false);
    file.close();
}
