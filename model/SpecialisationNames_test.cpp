/*
 * Checks the name helpers in SpecialisationNames.h against small literal names. Each test fixes
 * the expected output for one helper family: spelling, argument stripping, page names, and base
 * lookup. The base and specialisation tests build a ClassList whose classes all lie in package
 * "lib".
 */
#include "model/SpecialisationNames.h"

#include <gtest/gtest.h>

#include <set>

#include "model/ClassList.h"
#include "model/DocGenCppClass.h"

namespace {

// Blanks inside the list go, a "," gains one blank, and a blank between two words stays. So "Foo<
// T *,int >" and "Foo<T*, int>" read as one name.
TEST(SpecialisationNames, EverySpellingOfTheArgumentsIsOne) {
    EXPECT_EQ(normalizedTemplateName("Foo< T *,int >"), "Foo<T*, int>");
    EXPECT_EQ(normalizedTemplateName("Foo<T*, int>"), "Foo<T*, int>");
    EXPECT_EQ(normalizedTemplateName("hash< std::vector< int > const & >"), "hash<std::vector<int> const&>");
    // The double blank between "unsigned" and "long" collapses to one, because it parts two words.
    EXPECT_EQ(normalizedTemplateName("Width<unsigned  long,0>"), "Width<unsigned long, 0>");
}

TEST(SpecialisationNames, TheTemplatesNameIsTheNameWithoutItsLists) {
    EXPECT_EQ(withoutTemplateArguments("Utf<8>"), "Utf");
    EXPECT_EQ(withoutTemplateArguments("Outer<int>::Inner<T*>"), "Outer::Inner");
    // Parentheses are paired, so the "<" in "(sizeof(T) < 4)" opens no list, and the list ends at
    // the final ">".
    EXPECT_EQ(withoutTemplateArguments("std::conditional<(sizeof(T) < 4), A, B>::type"), "std::conditional::type");
    EXPECT_EQ(withoutTemplateArguments("Plain"), "Plain");
    // A comparison opens no list.
    EXPECT_EQ(withoutTemplateArguments("Fits<N<=8>"), "Fits");
    EXPECT_EQ(withoutTemplateArguments("Order<(A <=> B)>::type"), "Order::type");
}

TEST(SpecialisationNames, SpecialisationsOfOneTemplateHavePagesOfTheirOwn) {
    const std::set<std::string> pages{
        specialisationPageName("Foo"),        specialisationPageName("Foo<T*>"),
        specialisationPageName("Foo<T&>"),    specialisationPageName("Foo<T&&>"),
        specialisationPageName("Foo<const T&>"), specialisationPageName("Foo<T, 0>"),
        specialisationPageName("Foo<T, -1>"), specialisationPageName("Foo<T<0>>"),
        specialisationPageName("Foo<>")};
    // Nine distinct names must give nine distinct pages; a collision would shrink the set.
    EXPECT_EQ(pages.size(), 9u);
    for (const std::string& page : pages)
        EXPECT_EQ(page.find_first_of("<>*&?\"|\\/ "), std::string::npos) << page;
    EXPECT_EQ(specialisationPageName("Foo"), "Foo");
    EXPECT_EQ(specialisationPageName("Utf<8>"), "Utf-8");
    // A list in an inner part of the name is encoded too, not just one in the last part.
    EXPECT_EQ(specialisationPageName("Outer<int>::Inner"), "Outer-int::Inner");
}

TEST(SpecialisationNames, ABaseKeepsItsArgumentsWhereTheyNameASpecialisation) {
    ClassList list;
    auto add = [&](const std::string& name) {
        auto* cls = new DocGenCppClass(nullptr, DocOptions(), 0, false, false);
        cls->setName(name);
        cls->setPackage("lib");
        return list.addClass(cls);
    };
    add("text::Utf<8>");
    CppClass* reader = add("text::Reader");
    // Searching from reader's scope "text" finds "text::Utf<8>", so the arguments are kept as
    // written.
    EXPECT_EQ(sentSpecialisationBase(list, *reader, "Utf<8>"), "Utf<8>");
    EXPECT_EQ(sentSpecialisationBase(list, *reader, "text::Utf<8>"), "text::Utf<8>");
    // No class "Utf<16>" exists, so the base goes under its template's name.
    EXPECT_EQ(sentSpecialisationBase(list, *reader, "Utf<16>"), "Utf");
    // "std::vector<int>" is not in the list, so its arguments are dropped from that part.
    EXPECT_EQ(sentSpecialisationBase(list, *reader, "std::vector<int>::iterator"), "std::vector::iterator");
}

TEST(SpecialisationNames, ATemplatesArgumentsFindItsSpecialisationBesideIt) {
    EXPECT_EQ(trailingTemplateArguments("txt::Codec<8>"), "<8>");
    EXPECT_EQ(trailingTemplateArguments("Outer<T>::Slot<std::pair<int, int>>"), "<std::pair<int, int>>");
    EXPECT_EQ(trailingTemplateArguments("Outer<int>::Inner"), "");
    EXPECT_EQ(trailingTemplateArguments("operator>"), "");

    ClassList list;
    auto add = [&](const std::string& name) {
        auto* cls = new DocGenCppClass(nullptr, DocOptions(), 0, false, false);
        cls->setName(name);
        cls->setPackage("lib");
        return list.addClass(cls);
    };
    CppClass* codec = add("txt::Codec");
    CppClass* bytes = add("txt::Codec<T*, 8>");
    // The blank spelling is normalised before lookup, so this finds "txt::Codec<T*, 8>".
    EXPECT_EQ(specialisationOf(list, codec, "< T *,8 >"), bytes);
    EXPECT_EQ(specialisationOf(list, codec, "<16>"), nullptr);
    EXPECT_EQ(specialisationOf(list, codec, ""), nullptr);
    // bytes is itself a specialisation, so it has none of its own.
    EXPECT_EQ(specialisationOf(list, bytes, "<T*, 8>"), nullptr);
    EXPECT_EQ(specialisationOf(list, nullptr, "<8>"), nullptr);
}

}  // namespace
