/*
 * Tests the lines and kinds listEntries gives for C++ and Java sources, and the paths SourcePaths
 * gives when two files read share a name. Each test parses text through ParsedSource and matches
 * whole lines, so the order of entries is checked along with their kinds. The last test brackets
 * each parse with beforeParsing and afterParsing, as a run of the program would.
 */
#include "bench/ListEntries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "reader/ParserTestSupport.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Puts the kind in brackets after the line, so one ElementsAre checks order, lines and kinds
// together.
std::vector<std::string> kindsOf(const std::vector<ListEntry>& entries) {
    std::vector<std::string> lines;
    for (const ListEntry& entry : entries) lines.push_back(entry.line + " [" + entry.kind + "]");
    return lines;
}

TEST(ListEntriesTest, CppDeclarationsHaveTheKindsTheirDeclarationsWrite) {
    ParsedSource p;
    p.parse("shapes.h", R"(
namespace gfx {
int version();
extern int count;
class Shape {
public:
    Shape();
    ~Shape();
    void draw(int layer) const;
    typedef int Size;
    enum Mode { Fill, Stroke };
private:
    int width;
    static int instances;
};
}
struct Point { int x; };
void reset(Point p);
)");
    // The order is the list's key order: the globals record first, then Point, then gfx and its
    // nested types. The static field instances is still a field, since only the holder decides
    // field or variable, while count, held by a namespace, is a variable.
    EXPECT_THAT(kindsOf(listEntries(p.classes, SourcePaths({}))),
                ElementsAre("type\tproj\t(proj  globals) [globals]",
                            "member\tproj.(proj  globals)\treset\t1 [function]",
                            "type\tproj\tPoint [struct]",
                            "member\tproj.Point\tx\t-1 [field]",
                            "type\tproj\tgfx [namespace]",
                            "member\tproj.gfx\tversion\t0 [function]",
                            "member\tproj.gfx\tcount\t-1 [variable]",
                            "type\tproj\tgfx::Shape [class]",
                            "member\tproj.gfx::Shape\tShape\t0 [constructor]",
                            "member\tproj.gfx::Shape\t~Shape\t0 [destructor]",
                            "member\tproj.gfx::Shape\tdraw\t1 [method]",
                            "member\tproj.gfx::Shape\twidth\t-1 [field]",
                            "member\tproj.gfx::Shape\tinstances\t-1 [field]",
                            "type\tproj\tgfx::Shape::Mode [enum]",
                            "member\tproj.gfx::Shape::Mode\tFill\t-1 [enum constant]",
                            "member\tproj.gfx::Shape::Mode\tStroke\t-1 [enum constant]",
                            "type\tproj\tgfx::Shape::Size [typedef]",
                            "member\tproj.gfx::Shape::Size\tSize\t-1 [typedef]"));
}

// MERCURY(3.3) and VENUS(4.8) start their declarations with their names, while mass starts with
// its modifiers and type, so only the first two are constants.
TEST(ListEntriesTest, AJavaEnumsFieldsAreNoConstantsAndNestedConstructorsAreKnown) {
    ParsedSource p;
    p.parse("Planet.java", R"(
package astro;
public enum Planet {
    MERCURY(3.3), VENUS(4.8);
    private final double mass;
    Planet(double mass) { this.mass = mass; }
    static class Orbit { Orbit() {} }
}
)");
    // The nested class is named "Planet.Orbit", which constructorNameOf cuts to "Orbit", so
    // Orbit() is a constructor and not a method.
    EXPECT_THAT(kindsOf(listEntries(p.classes, SourcePaths({}))),
                ElementsAre("type\tastro\tPlanet [enum]",
                            "member\tastro.Planet\tMERCURY\t-1 [enum constant]",
                            "member\tastro.Planet\tVENUS\t-1 [enum constant]",
                            "member\tastro.Planet\tmass\t-1 [field]",
                            "member\tastro.Planet\tPlanet\t1 [constructor]",
                            "type\tastro\tPlanet.Orbit [class]",
                            "member\tastro.Planet.Orbit\tOrbit\t0 [constructor]"));
}

TEST(ListEntriesTest, FilesAreThePathsOfTheFilesThatGaveThem) {
    ParsedSource p;
    // The second table.h lives in a subdirectory, so two paths share the name table.h while
    // table.cpp has its own.
    std::filesystem::create_directories(p.directory / "old");
    const std::string table = (p.directory / "table.h").string();
    const std::string oldTable = (p.directory / "old/table.h").string();
    const std::string source = (p.directory / "table.cpp").string();
    // All three paths are given before any parse, since this list decides which names are shared.
    SourcePaths sources({table, oldTable, source});
    // Each parse is bracketed the same way: counts taken before, compared after, with the same
    // path both times.
    auto parse = [&](const std::string& name, const std::string& text) {
        const std::string path = (p.directory / name).string();
        sources.beforeParsing(path, p.classes);
        p.parse(name, text);
        sources.afterParsing(path, p.classes);
    };
    parse("table.h", "class Table { int rows; };\n");
    // A file of the same name elsewhere, which the model cannot tell apart.
    parse("old/table.h", "class Table { int columns; };\nclass Legacy { int age; };\n");
    // table.cpp is the only file of its name, so no notes are kept for it, and pathsOf gives its
    // path from the single-path rule.
    parse("table.cpp", "int Table::count() { return rows; }\n");

    std::map<std::string, std::vector<std::string>> files;
    for (const ListEntry& entry : listEntries(p.classes, sources)) files[entry.line] = entry.files;
    // Table was made by the first and given a definition by the source; the
    // second file added no name to it (the model has its name already).
    EXPECT_THAT(files["type\tproj\tTable"], ElementsAre(table, source));
    // rows and columns were made while their own file was parsed, so each was noted with that file
    // alone.
    EXPECT_THAT(files["member\tproj.Table\trows\t-1"], ElementsAre(table));
    EXPECT_THAT(files["member\tproj.Table\tcolumns\t-1"], ElementsAre(oldTable));
    EXPECT_THAT(files["type\tproj\tLegacy"], ElementsAre(oldTable));
    EXPECT_THAT(files["member\tproj.Legacy\tage\t-1"], ElementsAre(oldTable));
    EXPECT_THAT(files["member\tproj.Table\tcount\t0"], ElementsAre(source));

    // Without the notes of the parsing, a name several files read have is
    // each of them.
    SourcePaths unwatched({table, oldTable, source});
    for (const ListEntry& entry : listEntries(p.classes, unwatched)) {
        if (entry.line == "member\tproj.Legacy\tage\t-1") {
            // Legacy.age exists only in old/table.h, yet gets both table.h paths; their order is
            // not checked here.
            EXPECT_THAT(entry.files, UnorderedElementsAre(table, oldTable));
        }
    }
}

}  // namespace
