// Declarations as real libraries write them, beside the forms they may be
// taken for: a comparison beside operators named by it, a friend beside a
// Java field named "friend", a name in parentheses beside a function
// pointer, and a macro body's documentation comment beside a #define that
// a comment ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include "reader/ParserTestSupport.h"

using Texts = std::vector<std::string>;

TEST(CppFileLibraryDeclarationsTest, ComparisonsFriendsAndParenthesisedNamesBesideTheirLookalikes) {
    ParsedSource p;
    p.parse("bound.h",
            "class Bound {\npublic:\n"
            "    [[nodiscard]] friend bool within(const Bound&);\n"
            "    int (*check)(int);\n"
            "    int (width);\n"
            "    std::size_t (max_size)() const noexcept;\n"
            "    bool operator<=(const Bound&) const;\n"
            "    auto operator<=>(const Bound&) const = default;\n"
            "    template <int D, class = std::enable_if_t<(D >= 2) && D <= 4>> struct Range { int r; };\n"
            "    int tail;\n};\n");
    EXPECT_EQ(p.memberTexts(p.cls("proj", "Bound")),
              (Texts{"check: int (*check)(int);", "width: int (width);",
                     "max_size: std::size_t (max_size)() const noexcept;",
                     "operator<=: bool operator<=(const Bound&) const;",
                     "operator<=>: auto operator<=>(const Bound&) const = default;", "tail: int tail;"}));
    EXPECT_EQ(p.memberTexts(p.cls("proj", "Bound::Range")), Texts{"r: int r;"});

    // Only C++ reserves "friend"; a comparison in a Java initialiser is one.
    p.parse("Bound.java",
            "package p;\npublic class Bound {\n    int friend;\n    void f(int friend) {}\n"
            "    int g = 2 <= 3 ? 1 : 0, h;\n}\n");
    EXPECT_EQ(p.memberNames(p.cls("p", "Bound")), (Texts{"friend", "f", "g", "h"}));
}

TEST(CppFileLibraryDeclarationsTest, AMacroBodyGoesOnPastItsCommentOnlyWhenContinued) {
    ParsedSource p;
    p.parse("twice.h",
            "#define WIDTH 4 /** The width,\n    in pixels. */\nint after();\n"
            "#define TWICE(X) \\\n    /** Twice X.\n     */ \\\n    int X##_twice() const; \\\n"
            "    /** Half X. */ \\\n    int X##_half() const;\n"
            "class Scale {\npublic:\n    TWICE(w)\n    int tail;\n};\n");
    EXPECT_EQ(p.memberTexts(p.cls("proj", "(proj  globals)")), Texts{"after: int after();"});
    EXPECT_EQ(p.memberNames(p.cls("proj", "Scale")), (Texts{"w_twice", "w_half", "tail"}));
    EXPECT_EQ(p.macros.at("WIDTH").getComment(), "The width, in pixels.");
}
