// C++ declarations as real libraries write them, and the pages a browser
// shows of them: explicit specialisations of a function template, a
// comparison in a template head, friends declared with specifiers, names
// guarded in parentheses against min/max macros, and documentation
// comments inside a macro's body. The program runs as a build script runs
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "e2e/ChildProcess.h"
#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

namespace fs = std::filesystem;

namespace {

using e2e::commentsUnder;
using e2e::writeText;
using Lines = std::vector<std::string>;

constexpr int kTimeLimit = 120;

class LibraryDeclarations : public e2e::ProgramFixture {
protected:
    LibraryDeclarations() : ProgramFixture("library-declarations") {}

    fs::path site() const { return work() / "out"; }

    // Documents the folder src as the project lib into out/index.html.
    void document() {
        fs::remove_all(site());
        const auto result = runInWork({"-autorun", "-autoquit", "-overwrite", "-module=vantry-standard",
                                       "-moduledir=" + moduleDir_.string(), "src=lib", "out/index.html"},
                                      kTimeLimit);
        ASSERT_EQ(result.exitCode, 0) << result.describe();
    }

    // The lines a browser shows of a page of lib; none when there is no
    // such page.
    Lines page(const std::string& name) const {
        const fs::path file = site() / "projects/lib" / (name + ".html");
        return fs::is_regular_file(file) ? e2e::pageTextLines(e2e::readFile(file)) : Lines{};
    }
};

// Each explicit specialisation is an entry of its own with its own text,
// beside the primary template and the other specialisations; its
// definition in a source file is the same entry.
TEST_F(LibraryDeclarations, ExplicitSpecialisationsOfAFunctionTemplateKeepTheirOwnEntries) {
    writeText(work() / "src/parse.h",
              "/** Parses any value. */\ntemplate <class T> T parse(const char*);\n"
              "/** Parses an int. */ template <> int parse<int>(const char*);\n"
              "/** Parses a long. */\ntemplate <> long parse<long>(const char*);\n"
              "namespace conv {\n/** Reads any value. */\ntemplate <typename T> T read(const char* text);\n"
              "/** Reads a bool. */\ntemplate <> bool read<bool>(const char* text);\n}\n");
    writeText(work() / "src/parse.cpp",
              "#include \"parse.h\"\ntemplate <> int parse<int>(const char* text) { return 0; }\n");
    ASSERT_NO_FATAL_FAILURE(document());

    const Lines globals = page("(lib__globals)");
    EXPECT_EQ(commentsUnder(globals, "template<class T> T parse(const char*);"), Lines{"Parses any value."});
    EXPECT_EQ(commentsUnder(globals, "template<> int parse<int>(const char*);"), Lines{"Parses an int."});
    EXPECT_EQ(commentsUnder(globals, "template<> long parse<long>(const char*);"), Lines{"Parses a long."});
    EXPECT_EQ(e2e::linesHolding(e2e::sectionLines(globals, "Method Detail"), "parse<int>(").size(), 1u);
    const Lines conv = page("conv");
    EXPECT_EQ(commentsUnder(conv, "template<typename T> T read(const char* text);"), Lines{"Reads any value."});
    EXPECT_EQ(commentsUnder(conv, "template<> bool read<bool>(const char* text);"), Lines{"Reads a bool."});
}

// A comparison in a template head opens no list: the class and the member
// template after it are read, and a base whose arguments hold one is named
// whole in the hierarchy.
TEST_F(LibraryDeclarations, AComparisonInATemplateHeadIsNoBracket) {
    writeText(work() / "src/lanes.h",
              "template <int N> struct Fits {};\n"
              "/** Up to four lanes. */\n"
              "template <int D, class = std::enable_if_t<D <= 4>> class Lanes {\npublic:\n"
              "    /** Widens to E lanes. */\n"
              "    template <int E, class = std::enable_if_t<E <= D>> void widen();\n"
              "    /** Read after the head. */\n    int width;\n};\n"
              "/** Packs bits. */\ntemplate <int N> class Packed : public Fits<N <= 8> {\npublic:\n"
              "    /** The bits used. */\n    int used() const;\n};\n");
    ASSERT_NO_FATAL_FAILURE(document());

    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"Fits", "Lanes", "Packed"}));
    const Lines lanes = page("Lanes");
    EXPECT_EQ(commentsUnder(lanes, "template<int E, class = std::enable_if_t<E <= D>> void widen();"),
              Lines{"Widens to E lanes."});
    EXPECT_EQ(commentsUnder(lanes, "int width;"), Lines{"Read after the head."});
    const Lines packed = page("Packed");
    EXPECT_EQ(commentsUnder(packed, "int used() const;"), Lines{"The bits used."});
    // The hierarchy: the base, then the class below it.
    const auto tree = std::find(packed.begin(), packed.end(), "+--Packed");
    ASSERT_NE(tree, packed.end());
    ASSERT_GE(tree - packed.begin(), 2);
    EXPECT_EQ(*(tree - 2), "Fits");
}

// A friend is no member of the class that declares it, whatever stands
// before "friend": specifiers, a template head, an export macro that
// expands to an attribute.
TEST_F(LibraryDeclarations, FriendsWithSpecifiersAddNoMember) {
    writeText(work() / "src/point.h",
              "#define PT_EXPORT __attribute__((visibility(\"default\")))\n"
              "/** A point. */\nclass Point {\npublic:\n"
              "    /** Equal. */\n    inline friend bool operator==(const Point& a, const Point& b) { return a.x == b.x; }\n"
              "    /** Unequal. */\n    constexpr friend bool operator!=(const Point& a, const Point& b) { return false; }\n"
              "    /** Ordered. */\n    template <class U> friend bool operator<(const Point& a, const U& b);\n"
              "    /** Printed. */\n    PT_EXPORT friend void print(const Point& p);\n"
              "    friend void plain(Point& p);\n"
              "    /** The x. */\n    int x;\n};\n");
    ASSERT_NO_FATAL_FAILURE(document());

    const Lines point = page("Point");
    EXPECT_EQ(commentsUnder(point, "int x;"), Lines{"The x."});
    EXPECT_EQ(e2e::linesHolding(point, "operator"), Lines{});
    EXPECT_EQ(e2e::linesHolding(point, "print"), Lines{});
    EXPECT_EQ(e2e::linesHolding(point, "plain"), Lines{});
    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"Point"}));
}

// A name in parentheses, as code guards its functions against min and max
// macros, names the function, in a class and in a namespace.
TEST_F(LibraryDeclarations, ANameInParenthesesNamesTheFunction) {
    writeText(work() / "src/limits.h",
              "/** Limits. */\nclass Limits {\npublic:\n"
              "    /** The lowest value. */\n    static int (lowest)() { return 0; }\n"
              "    /** The highest value. */\n    static int (highest)() { return 9; }\n};\n"
              "namespace alg {\n"
              "/** The lesser. */\ninline int (least)(const int& a, const int& b) { return a < b ? a : b; }\n"
              "/** The greater. */\ninline int (most)(const int& a, const int& b) { return a < b ? b : a; }\n}\n");
    ASSERT_NO_FATAL_FAILURE(document());

    const Lines limits = page("Limits");
    EXPECT_EQ(commentsUnder(limits, "static int (lowest)();"), Lines{"The lowest value."});
    EXPECT_EQ(commentsUnder(limits, "static int (highest)();"), Lines{"The highest value."});
    const Lines alg = page("alg");
    EXPECT_EQ(commentsUnder(alg, "inline int (least)(const int& a, const int& b);"), Lines{"The lesser."});
    EXPECT_EQ(commentsUnder(alg, "inline int (most)(const int& a, const int& b);"), Lines{"The greater."});
    // The summary shows the type apart from the name and its parameters.
    const Lines summary = e2e::sectionLines(alg, "Method Summary");
    EXPECT_NE(std::find(summary.begin(), summary.end(), "(least)(const int& a, const int& b)"), summary.end());
}

// A documentation comment over lines of a macro's body is part of the
// body: what the body declares is declared where the macro is called.
TEST_F(LibraryDeclarations, ADocumentationCommentInAMacroBodyDoesNotEndIt) {
    writeText(work() / "src/box.h",
              "#define ACCESSOR(NAME) \\\n    /** Returns the NAME of the box.\n     */ \\\n"
              "    int NAME() const;\n"
              "/** A box. */\nclass Box {\npublic:\n    ACCESSOR(width)\n    ACCESSOR(height)\n"
              "    /** The depth. */\n    int depth() const;\n};\n");
    ASSERT_NO_FATAL_FAILURE(document());

    const Lines box = page("Box");
    EXPECT_EQ(e2e::linesHolding(e2e::sectionLines(box, "Method Detail"), "() const;"),
              (Lines{"public int depth() const;", "public int height() const;", "public int width() const;"}));
    EXPECT_EQ(commentsUnder(box, "int depth() const;"), Lines{"The depth."});
    EXPECT_EQ(e2e::linesHolding(page("(lib__globals)"), "NAME()"), Lines{});
}

// A member initialised in braces keeps its name, and its initialiser reads
// as written, whatever the braces hold: a qualified template, nested lists.
TEST_F(LibraryDeclarations, ABraceInitialiserIsShownAsWrittenAndKeepsTheName) {
    writeText(work() / "src/holder.h",
              "#include <map>\nnamespace lib {\n/** Holds. */\nclass Holder {\npublic:\n"
              "    /** By count. */\n    std::map<int, long> byCount{std::map<int, long>{}};\n"
              "    /** Pairs. */\n    std::vector<Pt> pairs{{1, 2}, {3, 4}};\n"
              "    /** Three. */\n    int three{3};\n"
              "    /** Next. */\n    int next() const;\n};\n}\n");
    ASSERT_NO_FATAL_FAILURE(document());
    const Lines holder = page("lib..Holder");
    const Lines details = e2e::sectionLines(holder, "Field Detail");
    EXPECT_EQ(commentsUnder(details, "public std::map<int, long> byCount{std::map<int, long>{}};"),
              Lines{"By count."});
    EXPECT_EQ(commentsUnder(details, "public std::vector<Pt> pairs{{1, 2}, {3, 4}};"), Lines{"Pairs."});
    EXPECT_EQ(commentsUnder(details, "public int three{3};"), Lines{"Three."});
    // The index names each member by its name alone.
    const Lines index = e2e::pageTextLines(e2e::readFile(site() / "index-all.html"));
    for (const std::string name : {"byCount", "pairs", "three"})
        EXPECT_EQ(std::count_if(index.begin(), index.end(),
                                [&](const std::string& line) { return line.starts_with(name + " - "); }),
                  1)
            << name;
    EXPECT_EQ(commentsUnder(e2e::sectionLines(holder, "Method Detail"), "public int next() const;"), Lines{"Next."});
}

}  // namespace
