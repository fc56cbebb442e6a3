#include "bench/ReferenceComparison.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

Reference parse(const std::string& text) {
    std::istringstream in(text);
    return readReference(in);
}

std::vector<std::string> linesOf(const std::vector<ListEntry>& entries) {
    std::vector<std::string> lines;
    for (const ListEntry& entry : entries) lines.push_back(entry.line + " [" + entry.kind + "]");
    return lines;
}

// What a header declares, as a reference maker lists it.
const char* const kTableReference =
    "type\tcorpus\tTable\tclass\t/src/table.h\n"
    "member\tcorpus.Table\tTable\t0\tconstructor\t/src/table.h\n"
    "member\tcorpus.Table\tsize\t0\tmethod\t/src/table.h\n"
    "member\tcorpus.Table\tentries\t-1\tfield\t/src/table.h\n"
    "member\tcorpus.Table\tput\t1\tmethod\t/src/table.h\n"
    "member\tcorpus.Table\tput\t1\tmethod\t/src/table.h\n"
    "file\t/src/table.h\n";

// What a reader made of it: besides what is declared, a friend read
// through its export prefix ("TABLE_API friend void swap(Table&, Table&);"),
// a field named after the last template argument of its initialiser
// ("std::map<int, Entry> entries = std::map<int, Entry>();"), and the
// function a macro's body writes ("#define GETTER(NAME) int NAME() const;").
std::vector<ListEntry> tableRead() {
    return {
        {"type\tcorpus\tTable", "class", {"/src/table.h"}},
        {"member\tcorpus.Table\tTable\t0", "constructor", {"/src/table.h"}},
        {"member\tcorpus.Table\tsize\t0", "method", {"/src/table.h"}},
        {"member\tcorpus.Table\tswap\t2", "method", {"/src/table.h"}},
        {"member\tcorpus.Table\tentries\t-1", "field", {"/src/table.h"}},
        {"member\tcorpus.Table\tEntry>\t-1", "field", {"/src/table.h"}},
        {"member\tcorpus.Table\tNAME\t0", "method", {"/src/table.h"}},
        {"member\tcorpus.Table\tput\t1", "method", {"/src/table.h"}},
    };
}

TEST(ReferenceComparisonTest, WhatWasReadAndIsNotDeclaredIsCountedByKindAndNamed) {
    const Comparison result = compareWithReference(tableRead(), parse(kTableReference));

    EXPECT_THAT(linesOf(result.invented),
                ElementsAre("member\tcorpus.Table\tswap\t2 [method]",
                            "member\tcorpus.Table\tEntry>\t-1 [field]",
                            "member\tcorpus.Table\tNAME\t0 [method]"));
    // put is declared twice (two overloads of one argument) and read once.
    EXPECT_THAT(linesOf(result.missed), ElementsAre("member\tcorpus.Table\tput\t1 [method]"));
    const KindCounts& methods = result.kinds.at("member").at("method");
    EXPECT_EQ(methods.read, 4);
    EXPECT_EQ(methods.declared, 2);
    EXPECT_EQ(methods.expected, 3);
    EXPECT_EQ(methods.found, 2);
    const KindCounts& fields = result.kinds.at("member").at("field");
    EXPECT_EQ(fields.read, 2);
    EXPECT_EQ(fields.declared, 1);

    const std::string report = comparisonReport(result, true);
    EXPECT_THAT(report, HasSubstr("not declared: member\tcorpus.Table\tswap\t2\tmethod\t/src/table.h\n"));
    EXPECT_THAT(report, HasSubstr("not declared: member\tcorpus.Table\tEntry>\t-1\tfield\t/src/table.h\n"));
    EXPECT_THAT(report, HasSubstr("not declared: member\tcorpus.Table\tNAME\t0\tmethod\t/src/table.h\n"));
    EXPECT_THAT(report, HasSubstr("not read: member\tcorpus.Table\tput\t1\tmethod\t/src/table.h\n"));
    // 5 of 6 members in the reference were read; 4 of the 7 read declared.
    EXPECT_THAT(report, HasSubstr("reference: types 1 / 1 = 100.00%, members 4 / 5 = 80.00%\n"));
    EXPECT_THAT(report, HasSubstr("declared: types 1 / 1 = 100.00%, members 4 / 7 = 57.14%"));
    EXPECT_THAT(comparisonReport(result, false), Not(HasSubstr("not declared:")));
}

TEST(ReferenceComparisonTest, AMemberReadTwiceWhereItIsDeclaredOnceIsReadOnceTooOften) {
    // The declaration in the class, and the definition outside it taken
    // for another member ("void Table::size() const {}").
    const std::vector<ListEntry> read = {
        {"type\tcorpus\tTable", "class", {"/src/table.h"}},
        {"member\tcorpus.Table\tsize\t0", "method", {"/src/table.h"}},
        {"member\tcorpus.Table\tsize\t0", "method", {"/src/table.cpp"}},
    };
    const Comparison result = compareWithReference(
        read, parse("type\tcorpus\tTable\tclass\nmember\tcorpus.Table\tsize\t0\tmethod\n"));
    EXPECT_THAT(result.missed, IsEmpty());
    ASSERT_EQ(result.invented.size(), 1u);
    EXPECT_THAT(result.invented[0].files, ElementsAre("/src/table.cpp"));
}

TEST(ReferenceComparisonTest, OfEntriesReadOfOneLineThoseOfTheDeclaringFilesMatch) {
    // Overloads of one argument count in two headers, and one more read
    // where neither declares it.
    const std::vector<ListEntry> read = {
        {"member\tcorpus.boost\toperator<\t2", "function", {"/src/view.h"}},
        {"member\tcorpus.boost\toperator<\t2", "function", {"/src/ptr.h"}},
        {"member\tcorpus.boost\toperator<\t2", "function", {"/src/ref.h"}},
    };
    const Comparison result = compareWithReference(
        read, parse("member\tcorpus.boost\toperator<\t2\tfunction\t/src/ref.h\n"
                    "member\tcorpus.boost\toperator<\t2\tfunction\t/src/ptr.h\n"));
    EXPECT_THAT(result.missed, IsEmpty());
    ASSERT_EQ(result.invented.size(), 1u);
    EXPECT_THAT(result.invented[0].files, ElementsAre("/src/view.h"));
}

TEST(ReferenceComparisonTest, WhatFilesTheReferenceDoesNotCoverGiveIsLeftOut) {
    std::vector<ListEntry> read = tableRead();
    // From a header the reference maker could not compile.
    read.push_back({"type\tcorpus\tMacWindow", "class", {"/src/mac.h"}});
    // A globals record gathers file after file; one covered file is enough.
    read.push_back({"type\tcorpus\t(corpus  globals)", "globals", {"/src/mac.h", "/src/table.h"}});
    const Comparison result = compareWithReference(read, parse(kTableReference));
    EXPECT_EQ(result.uncovered, 1);
    EXPECT_THAT(linesOf(result.invented), Not(::testing::Contains("type\tcorpus\tMacWindow [class]")));
    EXPECT_THAT(linesOf(result.invented),
                ::testing::Contains("type\tcorpus\t(corpus  globals) [globals]"));
    EXPECT_THAT(comparisonReport(result, false),
                HasSubstr("(1 entries of files the reference does not cover left out)"));
}

TEST(ReferenceComparisonTest, AReferenceWithoutKindsOrFilesCoversEverything) {
    // The hand-written C# list: no kinds, no files.
    const Reference reference = parse(
        "# written by hand\n"
        "type\tAcme\tSku\n"
        "member\tAcme.Sku\tSku\t2\n"
        "member\tAcme.Sku\tUpper\t-1\n");
    EXPECT_THAT(linesOf(reference.entries),
                ElementsAre("type\tAcme\tSku [type]", "member\tAcme.Sku\tSku\t2 [function]",
                            "member\tAcme.Sku\tUpper\t-1 [variable]"));
    EXPECT_THAT(reference.files, IsEmpty());
    const Comparison result = compareWithReference(
        {{"type\tAcme\tSku", "struct", {"/cs/Sku.cs"}}, {"member\tAcme.Sku\tSku\t2", "constructor", {}}},
        reference);
    EXPECT_EQ(result.uncovered, 0);
    EXPECT_THAT(result.invented, IsEmpty());
    EXPECT_THAT(linesOf(result.missed), ElementsAre("member\tAcme.Sku\tUpper\t-1 [variable]"));
    EXPECT_EQ(result.kinds.at("type").at("struct").declared, 1);
    EXPECT_EQ(result.kinds.at("type").at("type").found, 1);
}

TEST(ReferenceComparisonTest, AListThatIsNoReferenceIsRefused) {
    auto message = [](const std::string& text) {
        try {
            parse(text);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message("type\tcorpus\tA\n\nmember\tcorpus.A\tf\tmany\n"),
              "line 3 is no type, member or file line: member\tcorpus.A\tf\tmany");
    EXPECT_EQ(message("type\tcorpus\tA\nclass A\n"), "line 2 is no type, member or file line: class A");
    EXPECT_EQ(message("type\tcorpus\n"), "line 1 is no type, member or file line: type\tcorpus");
    EXPECT_EQ(message("# nothing\nfile\t/src/a.h\n"), "holds no type or member line");
    EXPECT_EQ(message(""), "holds no type or member line");
}

}  // namespace
