/*
 * Picks the head and tail text of generated pages: either the rendered template buffers or the
 * user's header and footer. All four functions share chosenText for that choice, and only
 * classPageHeadText renders the template itself.
 */
#include "modules/standard/ModuleFrame.h"

#include "modules/common/ModuleText.h"
#include "modules/standard/PageWriters.h"
#include "modules/standard/StandardModule.h"

namespace {

std::string chosenText(const std::string& fragment, const std::string& rendered,
                       bool framePage) {
    // A frame page ignores the user's fragment entirely.
    if (fragment.empty() || framePage) return rendered;
    if (fragment == "?") return "";
    return copyTextFileIntoPage(fragment);
}

}  // namespace

void writeHeaderFragment(const StandardModule& module, std::ostream& out, bool framePage) {
    out << chosenText(module.headerText, pageBuffersOf(module).head, framePage);
}

void writeFooterFragment(const StandardModule& module, std::ostream& out, bool framePage) {
    out << chosenText(module.footerText, pageBuffersOf(module).tail, framePage);
}

std::string classPageHeadText(StandardModule& module, const std::string& pageTitle) {
    // Rendering happens only for an empty header, so the head buffer then carries this page's
    // title; with a header set, the buffer is left as it was.
    if (module.headerText.empty()) {
        renderPageTemplate(module, module.documentTitle + ": " + pageTitle, true, true,
                           "classFrame", "");
        return pageBuffersOf(module).head;
    }
    return chosenText(module.headerText, pageBuffersOf(module).head, false);
}

std::string pageFooterText(const StandardModule& module) {
    return chosenText(module.footerText, pageBuffersOf(module).tail, false);
}
