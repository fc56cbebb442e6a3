/*
 * Checks the names and paths the page-naming code builds from a module's output file and detail
 * directory, the page file names of projects and classes, and how header and footer fragments take
 * the place of the page head and tail. Each test sets only the module fields it needs and compares
 * the exact strings returned. With a main page of "/doc/index.html", names come either as full
 * paths under "/doc/" or as bare names relative to the main page, depending on the boolean
 * argument.
 */
#include "modules/standard/SiteNames.h"

#include "VelkLib/VelkError.h"

#include "modules/standard/CppProject.h"
#include "modules/standard/DocCppClass.h"
#include "modules/standard/ModuleFrame.h"
#include "modules/standard/StandardModule.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The main page "/doc/index.html" loses its ".html" to give the prefix "/doc/index", and every
// master page name starts from that prefix.
TEST(SiteNames, MasterPagesFollowTheMainPage) {
    StandardModule module;
    module.outputFile = "/doc/index.html";
    module.detailDirectory = "/doc/projects";
    EXPECT_EQ(pageNamePrefix(module, true), "/doc/index");
    EXPECT_EQ(overviewFramePageName(module, false), "index-overview-frame.html");
    EXPECT_EQ(allClassesFramePageName(module, true), "/doc/index-allclasses-frame.html");
    // A letter is upper-cased: 'q' gives the anchor "_Q_" inside the single index page, or
    // "index-Q.html" once index pages are separate.
    EXPECT_EQ(indexPageName(module, 'q', true, false), "index-all.html#_Q_");
    EXPECT_EQ(indexPageName(module, '_', false, true), "/doc/index-all.html");
    EXPECT_EQ(indexPageName(module, '/', false, false), "index-all.html");
    module.separateIndexPages = true;
    EXPECT_EQ(indexPageName(module, 'q', true, false), "index-files/index-Q.html");
    // A backslash shows up as "_" in the separate index page name.
    EXPECT_EQ(indexPageName(module, '\\', false, false), "index-files/index-_.html");
    EXPECT_EQ(firstIndexPageName(module), "index-files/index-A.html");
    EXPECT_EQ(outputPath(module, "geo/project-frame.html", true), "/doc/projects/geo/project-frame.html");
    EXPECT_EQ(outputPath(module, "geo", false), "projects/geo");
    // The space in the project name "my lib" becomes "_" in the directory part.
    EXPECT_EQ(projectPagePath(module, "my lib", "project-tree.html", false),
              "projects/my_lib/project-tree.html");

    // With hierarchy or deprecation pages switched off, their names come back empty.
    module.options.generateHierarchy = false;
    EXPECT_EQ(overviewTreePageName(module, false), "");
    module.options.generateDeprecationsList = false;
    EXPECT_EQ(deprecatedListPageName(module, true, "../"), "");
}

TEST(SiteNames, ExtensionCutWorksOnTheFileNameOnly) {
    StandardModule module;
    module.outputFile = "/my.docs/main";
    // Only a dot in the file name counts as an extension, so the dot in "my.docs" leaves
    // "/my.docs/main" unchanged.
    EXPECT_EQ(pageNamePrefix(module, true), "/my.docs/main");
    module.outputFile = "index.html";
    // A main page with no directory gets "./" as its directory.
    EXPECT_EQ(indexPageName(module, 'a', false, true), "./index-all.html");
}

TEST(SiteNames, LinksToTheOutputDirectoryAreRelative) {
    StandardModule module;
    module.outputFile = "/doc/index.html";
    module.detailDirectory = "/doc/";  // detail pages beside the main page
    // The detail directory is taken relative to the main page's directory: "/doc/" gives no
    // prefix, "/doc/a/b" gives "a/b/", and an empty one falls back to the main page's own
    // directory.
    EXPECT_EQ(outputPath(module, "geo/project-frame.html", false), "geo/project-frame.html");
    EXPECT_EQ(outputPath(module, "geo", true), "/doc/geo");
    module.detailDirectory = "/doc/a/b";
    EXPECT_EQ(outputPath(module, "geo", false), "a/b/geo");
    module.detailDirectory = "";
    EXPECT_EQ(outputPath(module, "geo", true), "/doc/geo");
}

TEST(SiteNames, PagesNeverLeaveTheirDirectory) {
    CppProject project("..", "", DocOptions());
    // A project named ".." gets the directory "_", so the page stays below the given base.
    EXPECT_EQ(project.getPageFile("../"), "../_/project-summary.html");
    // The link text is HTML-escaped, and a class with no package goes under "(default)".
    EXPECT_EQ(linkToNamedClass("vector<T>", ""), "<a href=\"../(default)/vector<T>.html\">vector&lt;T&gt;</a>");
}

TEST(SiteNames, ClassPageFollowsRenameAndMove) {
    DocCppClass cls(nullptr, DocOptions(), 0);
    cls.setName("Shape");
    cls.setPackage("src/geo");
    // Only the last segment of the package "src/geo" names the directory, and the name and package
    // that are set last decide the path.
    EXPECT_EQ(cls.getPageFile("../"), "../geo/Shape.html");
    EXPECT_EQ(cls.getPageFile(""), "geo/Shape.html");
    cls.setName("Circle");
    EXPECT_EQ(cls.getPageFile("../"), "../geo/Circle.html");
    cls.setPackage("src/draw");
    EXPECT_EQ(cls.getPageFile(""), "draw/Circle.html");
    cls.setName("Outer::Circle");
    // "::" in a nested name becomes "..".
    EXPECT_EQ(cls.getPageFile("x/"), "x/draw/Outer..Circle.html");
}

TEST(ModuleFrame, FragmentsReplaceTheHeadOnContentPagesOnly) {
    StandardModule module;
    module.pageBuffers.head = "HEAD";
    module.pageBuffers.tail = "TAIL";
    auto head = [&](bool frame) {
        std::ostringstream out;
        writeHeaderFragment(module, out, frame);
        writeFooterFragment(module, out, frame);
        return out.str();
    };
    // With no header or footer text, the rendered head and tail from the page buffers are written
    // unchanged.
    EXPECT_EQ(head(false), "HEADTAIL");
    module.headerText = "?";
    module.footerText = "<hr>";
    // On content pages, a header of "?" writes nothing and the footer "<hr>" replaces the tail,
    // while frame pages still get the buffers.
    EXPECT_EQ(head(false), "<hr>");
    EXPECT_EQ(head(true), "HEADTAIL");
    EXPECT_EQ(pageFooterText(module), "<hr>");
    module.footerText = "no-such-footer-file";
    // A footer that is neither HTML nor a readable file makes pageFooterText throw VelkError.
    EXPECT_THROW(pageFooterText(module), VelkError);
}

}  // namespace
