#include "bench/ListEntries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "reader/ParserTestSupport.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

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
    EXPECT_THAT(kindsOf(listEntries(p.classes, {})),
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
    EXPECT_THAT(kindsOf(listEntries(p.classes, {})),
                ElementsAre("type\tastro\tPlanet [enum]",
                            "member\tastro.Planet\tMERCURY\t-1 [enum constant]",
                            "member\tastro.Planet\tVENUS\t-1 [enum constant]",
                            "member\tastro.Planet\tmass\t-1 [field]",
                            "member\tastro.Planet\tPlanet\t1 [constructor]",
                            "type\tastro\tPlanet.Orbit [class]",
                            "member\tastro.Planet.Orbit\tOrbit\t0 [constructor]"));
}

TEST(ListEntriesTest, FilesAreThePathsReadOfTheirName) {
    ParsedSource p;
    p.parse("table.h", "class Table { int rows; };\n");
    p.parse("table.cpp", "int Table::count() { return rows; }\n");
    // Two files read of one name: the model keeps the name alone, so both
    // are the entry's files.
    const std::vector<std::string> paths = {"/src/table.h", "/src/table.cpp", "/src/old/table.h"};
    std::vector<ListEntry> entries = listEntries(p.classes, paths);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].line, "type\tproj\tTable");
    EXPECT_THAT(entries[0].files,
                UnorderedElementsAre("/src/table.h", "/src/old/table.h", "/src/table.cpp"));
    EXPECT_EQ(entries[1].line, "member\tproj.Table\trows\t-1");
    EXPECT_THAT(entries[1].files, UnorderedElementsAre("/src/table.h", "/src/old/table.h"));
    EXPECT_EQ(entries[2].line, "member\tproj.Table\tcount\t0");
    EXPECT_THAT(entries[2].files, ElementsAre("/src/table.cpp"));
}

}  // namespace
