/*
 * Exercises DocClassList through a fixture that owns a fresh list with no status receiver and
 * registers DocCppClass objects from short texts: a package, a name, a base list, a kind, a
 * language number and a container name. Most tests add classes between questions, so they also
 * check that what the list remembers is dropped by addClass and clear and built again on the next
 * question. Expected orders are worked out by hand from the header's rules, or, for the random
 * names, by stably sorting the key order with compareClassNames.
 */
#include "modules/standard/DocClassList.h"

#include "model/CppClassMember.h"
#include "modules/standard/DocCppClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

class DocClassListTest : public ::testing::Test {
protected:
    // The header allows a null receiver; gtest builds a new fixture, and so an empty list, for
    // each test.
    DocClassList list{nullptr};

    // Registers a class; bases as a base-list text ("A,f|I,t").
    CppClass* add(const std::string& package, const std::string& name,
                  const std::string& bases = "", const std::string& kind = "class",
                  int language = 2, const std::string& container = "") {
        // Tests pass 2 as the language by default and 0 for classes written with "::" scopes.
        auto* cls = new DocCppClass(&list, DocOptions(), language);
        cls->setName(name);
        cls->setPackage(package);
        cls->setKind(kind);
        // The text is the enclosing class's name, which nestedClasses and the outer-scope lookup
        // of resolveLinkTarget read.
        cls->setText(container);
        // Entries are separated by "|", each a base name, a comma and a t or f flag; the tests
        // mark interface bases with t.
        setBasesFromText(*cls, bases);
        // Returns what addClass returns, the pointer the tests then hand to the list's questions.
        return list.addClass(cls);
    }
    static std::vector<std::string> names(const std::vector<CppClass*>& classes) {
        std::vector<std::string> result;
        for (const CppClass* c : classes) result.push_back(c->getName());
        return result;
    }
};

using Names = std::vector<std::string>;

TEST_F(DocClassListTest, ProjectsAndSortedListings) {
    EXPECT_TRUE(list.projectNames().empty());
    add("b", "zebra");
    add("a", "Apple");
    add("b", "apple");
    add("B", "x");
    // Byte order, not case folding: "B" (0x42) sorts before "a" (0x61), and "b" appears once
    // though it holds two classes.
    EXPECT_EQ(list.projectNames(), (Names{"B", "a", "b"}));
    EXPECT_EQ(names(list.classesInProject("b")), (Names{"apple", "zebra"}));
    // An empty filter lists every package; folded, "zebra" comes after apple, Apple and x.
    Names all = names(list.classesInProject(""));
    EXPECT_EQ(all.back(), "zebra");
    EXPECT_EQ(all.size(), 4u);
}

// The listings' order is compareClassNames with ties in key order, however
// the names mix case, share prefixes or hold bytes above 127.
TEST_F(DocClassListTest, SortingByNameKeepsTheComparisonsOrder) {
    // Mixed case, shared prefixes, "_" and "~" beside the letters, and a piece with bytes above
    // 127, so folding must touch only 'A'..'Z'.
    const char* const parts[] = {"a", "A", "b", "Ab", "ab", "_", "z", "Z9", "\xc3\xa9", "~"};
    // A linear congruential step from a fixed seed gives the same 400 name pairs on every run, so
    // a failure repeats.
    std::uint32_t state = 7;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        // Each name joins one to three pieces, the count taken from the state before it advances.
        for (int n = 1 + static_cast<int>((state >> 3) % 3); n > 0; --n) {
            state = state * 1664525u + 1013904223u;
            name += parts[(state >> 8) % 10];
        }
        // The "#" suffix over three packages mixes equal prefixes; package q gets the bare names,
        // which meet the suffixed ones only in the "" listing.
        add("p" + std::to_string(i % 3), name + "#" + std::to_string(i % 7));
        add("q", name);
    }
    for (const char* project : {"", "q", "p1"}) {
        std::vector<CppClass*> expected;
        for (const auto& [key, cls] : list.getClasses())
            if (!*project || key.first == project) expected.push_back(cls);
        // A stable sort of key order is the contract: names comparing equal keep key order.
        std::stable_sort(expected.begin(), expected.end(), [](const CppClass* a, const CppClass* b) {
            return DocClassList::compareClassNames(a, b) < 0;
        });
        EXPECT_EQ(names(list.classesInProject(project)), names(expected)) << project;
    }
}

TEST_F(DocClassListTest, HeldListingsFollowAddsAndClear) {
    add("q", "b");
    add("p", "B");
    add("p", "a");
    add("q", "A");
    // Names equal but for case keep key order: package p before q.
    EXPECT_EQ(names(list.sortedClasses("")), (Names{"a", "A", "B", "b"}));
    EXPECT_EQ(list.sortedClasses("")[0]->getPackage(), "p");
    EXPECT_EQ(names(list.sortedClasses("q")), (Names{"A", "b"}));
    // A package that holds no class gives an empty held listing.
    EXPECT_TRUE(list.sortedClasses("none").empty());
    add("q", "0");
    // The add dropped the held "q" listing; "0" sorts before the letters because '0' is below 'a'.
    EXPECT_EQ(names(list.sortedClasses("q")), (Names{"0", "A", "b"}));
    EXPECT_EQ(list.sortedClasses("").size(), 5u);
    add("r", "x");
    EXPECT_EQ(list.projectNames(), (Names{"p", "q", "r"}));
    // The held listings must not outlive the cleared classes; the next add builds them again.
    list.clear();
    EXPECT_TRUE(list.sortedClasses("").empty());
    EXPECT_TRUE(list.sortedClasses("q").empty());
    add("q", "z");
    EXPECT_EQ(names(list.sortedClasses("q")), (Names{"z"}));
}

TEST_F(DocClassListTest, NestedSiblingIsResolvedUnderTheOuterScopeFirst) {
    CppClass* inner = add("p", "Outer.Inner", "", "class", 2, "Outer");
    CppClass* sibling = add("p", "Outer.Other");
    CppClass* top = add("p", "Other");
    // inner's container is "Outer", so "Other" is first tried as "Outer.Other" and finds the
    // sibling before the top-level class.
    EXPECT_EQ(list.resolveLinkTarget("p", inner, "Other", true), sibling);
    EXPECT_EQ(list.resolveLinkTarget("p", top, "Other", true), top);
    // No such class in package q and no fall back: null.
    EXPECT_EQ(list.resolveLinkTarget("q", nullptr, "Other", false), nullptr);
    CppClass* ns = add("p", "ns::Shape", "", "class", 0);
    // A name carrying its own "::" scope is found as written, with no context.
    EXPECT_EQ(list.resolveLinkTarget("p", nullptr, "ns::Shape", false), ns);

    // The scope is cut at the last whole separator: a lone ":" is no
    // scope, and the joined name may be longer than any stack buffer.
    CppClass* cppInner = add("p", "a:b::In", "", "class", 0, "a:b");
    CppClass* cppSibling = add("p", "a:b::Sib", "", "class", 0);
    EXPECT_EQ(list.resolveLinkTarget("p", cppInner, "Sib", false), cppSibling);
    const std::string longScope(300, 'L');
    CppClass* longInner = add("p", longScope + "::In", "", "class", 0, longScope);
    CppClass* longSibling = add("p", longScope + "::" + longScope, "", "class", 0);
    EXPECT_EQ(list.resolveLinkTarget("p", longInner, longScope, false), longSibling);
}

TEST_F(DocClassListTest, AncestorChainFollowsClassBasesAndPrefersTheLongest) {
    add("p", "Root");
    add("p", "Mid", "Root,f");
    add("p", "I1", "", "interface");
    add("p", "I2", "I1,t", "interface");
    CppClass* leaf = add("p", "Leaf", "I2,t|Mid,f|Zed,f");
    // Leaf follows only its f entries: Mid, whose chain is Root; Zed is unregistered and I2 is a t
    // entry.
    EXPECT_EQ(names(list.longestAncestorChain(*leaf)), (Names{"Root", "Mid"}));
    CppClass* onlyInterfaces = add("p", "Impl", "I2,t");
    // Impl's only base is a t entry, so a class's chain stays empty.
    EXPECT_TRUE(list.longestAncestorChain(*onlyInterfaces).empty());
    CppClass* iface = add("p", "I3", "I1,t|I2,t", "interface");
    // An interface follows all bases: via I1 the chain has length 1, via I2 it is I1, I2 of length
    // 2, so I2's wins.
    EXPECT_EQ(names(list.longestAncestorChain(*iface)), (Names{"I1", "I2"}));
    // Unresolved bases stay as placeholders in the walks.
    ClassLevels levels = list.resolveInClassHierarchy(*leaf);
    ASSERT_EQ(levels.size(), 2u);
    // The first level keeps base-list order and Zed's placeholder; the second holds the bases of
    // I2 and Mid.
    EXPECT_EQ(names(levels[0]), (Names{"I2", "Mid", "Zed"}));
    EXPECT_EQ(names(levels[1]), (Names{"I1", "Root"}));
    EXPECT_TRUE(levels[0][2]->isUnresolved());
    EXPECT_EQ(names(list.resolvedBases(*leaf)), (Names{"I2", "Mid"}));
}

TEST_F(DocClassListTest, CyclesTerminateAndDiamondsAreListedOnce) {
    CppClass* a = add("p", "A", "B,f");
    CppClass* b = add("p", "B", "A,f");
    // A's chain stops at B instead of going on round to A.
    EXPECT_EQ(names(list.longestAncestorChain(*a)), (Names{"B"}));
    // Asked for the other class of the cycle afterwards, the remembered
    // chains must not chase each other round the cycle.
    EXPECT_LE(list.longestAncestorChain(*b).size(), 1u);
    // Above B lies only A; B is not listed again as A's base.
    EXPECT_EQ(list.resolveInClassHierarchy(*b).size(), 1u);
    EXPECT_EQ(list.collectHierarchyLinks(*a).size(), 1u);

    CppClass* top = add("q", "Top");
    add("q", "L", "Top,f");
    add("q", "R", "Top,f");
    CppClass* bottom = add("q", "Bottom", "L,f|R,f");
    ClassLevels up = list.resolveInClassHierarchy(*bottom);
    ASSERT_EQ(up.size(), 2u);
    // Bottom reaches Top through both L and R, yet Top appears once.
    EXPECT_EQ(names(up[0]), (Names{"L", "R"}));
    EXPECT_EQ(names(up[1]), (Names{"Top"}));
    ClassLevels down = list.collectHierarchyLinks(*top);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(names(down[0]), (Names{"L", "R"}));
    EXPECT_EQ(names(down[1]), (Names{"Bottom"}));
}

TEST_F(DocClassListTest, DeepHierarchiesNeedNoDeepRecursion) {
    // Twenty thousand levels check that the chain and level walks do not recurse once per level.
    const int depth = 20000;
    add("p", "C0");
    for (int i = 1; i < depth; ++i) add("p", "C" + std::to_string(i), "C" + std::to_string(i - 1) + ",f");
    CppClass* last = list.findClass("p", "C" + std::to_string(depth - 1), false);
    EXPECT_EQ(list.longestAncestorChain(*last).size(), size_t(depth - 1));
    EXPECT_EQ(list.resolveInClassHierarchy(*last).size(), size_t(depth - 1));
}

// The levels of resolveInClassHierarchy up to the one that holds the
// (documented + 1)-th documented ancestor: what a page draws of them.
ClassLevels cutAfter(ClassLevels levels, size_t documented) {
    // Counts documented classes level by level, skipping placeholders. Example: documented 1 and
    // levels {Zed placeholder, A}, {B}, {C}: A makes 1, B makes 2 > 1, so two levels are kept.
    size_t counted = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        for (const CppClass* cls : levels[i])
            if (!cls->isUnresolved() && ++counted > documented) {
                // The whole level where the count passed the bound stays, including classes after
                // the one that passed it.
                levels.resize(i + 1);
                return levels;
            }
    return levels;
}

// Names per level, so a failed comparison prints readable lists.
std::vector<Names> levelNames(const ClassLevels& levels) {
    std::vector<Names> result;
    for (const auto& level : levels) {
        result.emplace_back();
        for (const CppClass* cls : level) result.back().push_back(cls->getName());
    }
    return result;
}

TEST_F(DocClassListTest, NearestAncestorsOfALongChainAreItsNearestClasses) {
    // Object is not registered, so the chain ends in a placeholder.
    add("p", "C0", "Object,f");
    for (int i = 1; i < 1000; ++i) add("p", "C" + std::to_string(i), "C" + std::to_string(i - 1) + ",f");
    CppClass* last = list.findClass("p", "C999", false);
    // Three documented ancestors plus one more level, C995, which shows there are more.
    EXPECT_EQ(levelNames(list.nearestAncestorLevels(*last, 3)),
              (std::vector<Names>{{"C998"}, {"C997"}, {"C996"}, {"C995"}}));
    // Nearer the root than the bound: every ancestor, down to the
    // placeholder of the undocumented root.
    CppClass* third = list.findClass("p", "C2", false);
    // C2 has only two documented ancestors, so the whole walk comes back, placeholder included.
    EXPECT_EQ(levelNames(list.nearestAncestorLevels(*third, 3)),
              (std::vector<Names>{{"C1"}, {"C0"}, {"Object"}}));
    // The tree at the top of the page: the nearest classes, root first.
    EXPECT_EQ(names(list.longestAncestorChain(*last, 3)), (Names{"C996", "C997", "C998"}));
    EXPECT_EQ(names(list.longestAncestorChain(*third, 3)), (Names{"Object", "C0", "C1"}));
}

// Chains that end in classes of several bases, in cycles, in placeholders
// and in diamonds: the nearest levels are always the whole walk's, cut.
TEST_F(DocClassListTest, NearestAncestorsAgreeWithTheWholeWalk) {
    // The ends cover a diamond over Top with an interface and the placeholder Gone, a three-class
    // cycle that also reaches I1, and Self, whose base names itself by package and name.
    add("p", "I1", "", "interface");
    add("p", "I2", "I1,t", "interface");
    add("p", "Top");
    add("p", "L", "Top,f|I2,t");
    add("p", "R", "Top,f|Gone,f");
    add("p", "Bottom", "L,f|R,f");
    add("p", "CycA", "CycB,f");
    add("p", "CycB", "CycC,f");
    add("p", "CycC", "CycA,f|I1,t");
    add("p", "Self", "p.Self,f");
    const char* ends[] = {"Bottom", "CycA", "CycC", "Gone", "I2", "Self", "Top"};
    for (const char* end : ends) {
        std::string below = end;
        // Six classes go below each end, end_0 derived from it and end_5 farthest, so the nearest
        // levels must cross into the end's structure.
        for (int i = 0; i < 6; ++i) {
            const std::string name = std::string(end) + "_" + std::to_string(i);
            add("p", name, below + ",f");
            below = name;
        }
    }
    // Bounds from 0 to 100, past any depth here, are checked for every class against cutAfter of
    // the whole walk.
    for (const auto& [key, cls] : list.getClasses())
        for (size_t documented : {0, 1, 2, 4, 7, 100})
            EXPECT_EQ(levelNames(list.nearestAncestorLevels(*cls, documented)),
                      levelNames(cutAfter(list.resolveInClassHierarchy(*cls), documented)))
                << key.second << " " << documented;
    CppClass* top = list.findClass("p", "CycA_5", false);
    // Past CycC the walk does not return to CycA; it ends with CycC's interface I1.
    EXPECT_EQ(levelNames(list.nearestAncestorLevels(*top, 100)),
              (std::vector<Names>{{"CycA_4"}, {"CycA_3"}, {"CycA_2"}, {"CycA_1"}, {"CycA_0"},
                                  {"CycA"}, {"CycB"}, {"CycC"}, {"I1"}}));
}

// A member named in a comment is documented on the nearest class that
// declares it, however far along the chain, also past a cycle.
TEST_F(DocClassListTest, MemberDeclarerSearchesTheWholeChainNearestFirst) {
    // Adds a member whose declaration is "void member();"; memberDeclarer is asked by its name.
    auto declare = [](CppClass* cls, const std::string& member) {
        cls->addMember(member, "void " + member + "();", "public", "", true, "", {},
                       new DocCppClassMember(cls), false);
    };
    CppClass* root = add("p", "C0");
    declare(root, "far");
    declare(root, "twice");
    for (int i = 1; i < 500; ++i) {
        CppClass* cls = add("p", "C" + std::to_string(i), "C" + std::to_string(i - 1) + ",f");
        if (i == 250) declare(cls, "twice");
    }
    CppClass* last = list.findClass("p", "C499", false);
    ASSERT_NE(list.memberDeclarer(*last, "far", false), nullptr);
    EXPECT_EQ(list.memberDeclarer(*last, "far", false)->getName(), "C0");
    EXPECT_EQ(list.memberDeclarer(*last, "twice", false)->getName(), "C250");
    // C250 is not among C100's ancestors, so C0 is the nearest declarer.
    EXPECT_EQ(list.memberDeclarer(*list.findClass("p", "C100", false), "twice", false)->getName(), "C0");
    EXPECT_EQ(list.memberDeclarer(*last, "none", false), nullptr);

    CppClass* a = add("q", "A", "B,f");
    CppClass* b = add("q", "B", "A,f");
    declare(a, "inA");
    declare(b, "inB");
    CppClass* d = add("q", "D", "A,f");
    // The A–B cycle is walked without looping: B's base A declares inA.
    EXPECT_EQ(list.memberDeclarer(*b, "inA", false), a);
    EXPECT_EQ(list.memberDeclarer(*a, "inB", false), b);
    // D derives from A, which derives from B, so inB is found two steps up.
    EXPECT_EQ(list.memberDeclarer(*d, "inB", false), b);
}

TEST_F(DocClassListTest, SubclassesAndNestedClasses) {
    CppClass* shape = add("geo", "Shape");
    add("geo", "Circle", "Shape,f");
    add("geo", "Square", "geo.Shape,f");
    // gfx::Shape ends in "Shape" but is not listed; neither is Other, whose base Shapes is another
    // name.
    add("geo", "Blob", "gfx::Shape,f", "class", 0);  // another Shape
    add("geo", "Other", "Shapes,f");
    EXPECT_EQ(names(list.directSubclasses(*shape)), (Names{"Circle", "Square"}));
    CppClass* outer = add("geo", "Outer");
    add("geo", "Outer.In", "", "class", 2, "Outer");
    // In2 names Outer as its container but lies in package other, so it is not nested in geo's
    // Outer.
    add("other", "Outer.In2", "", "class", 2, "Outer");
    EXPECT_EQ(names(list.nestedClasses(*outer)), (Names{"Outer.In"}));
    // A class added later is seen by the next question; classes found
    // under different spellings of the base come in key order.
    add("geo", "Late", "Shape,f");
    add("geo", "Arc", "geo.Shape,f");
    add("geo", "Both", "Shape,f|geo.Shape,f");
    // Both is listed once though it names Shape twice; the rest follow key order.
    EXPECT_EQ(names(list.directSubclasses(*shape)), (Names{"Arc", "Both", "Circle", "Late", "Square"}));
    CppClass* nameless = add("geo", "", "");
    EXPECT_TRUE(list.directSubclasses(*nameless).empty());
}

TEST_F(DocClassListTest, SubclassesOfAnotherClassOfTheSameNameAreNotListed) {
    // Two projects, each with its own Shape: each Circle derives only from
    // the Shape that its base resolves to.
    CppClass* cppShape = add("cpp", "geo::Shape", "", "class", 0, "geo");
    // Seen from container geo, the base "Shape" resolves to geo::Shape.
    add("cpp", "geo::Circle", "Shape,f", "class", 0, "geo");
    CppClass* javaShape = add("shapes", "Shape", "", "interface", 2);
    add("shapes", "Circle", "Shape,t", "class", 2);
    add("shapes", "Loose", "Missing,f", "class", 2);
    // Each Shape lists only the Circle whose base resolves to it; Loose's Missing adds nothing.
    EXPECT_EQ(names(list.directSubclasses(*cppShape)), (Names{"geo::Circle"}));
    EXPECT_EQ(names(list.directSubclasses(*javaShape)), (Names{"Circle"}));
}

TEST_F(DocClassListTest, ClearAsksForMemberEntriesAgain) {
    // One run: the member's declaration becomes linked HTML once.
    auto fill = [&] {
        CppClass* a = add("p", "A");
        add("p", "B");
        // B is registered in p, so preparing turns the declaration's B into a link.
        return a->addMember("b", "B b;", "public", "", false, "", {},
                            new DocCppClassMember(a), false);
    };
    const std::string linked = "<a href=\"../p/B.html\">B</a> b;";
    CppClassMember* first = fill();
    list.prepareMemberEntries();
    ASSERT_EQ(first->getDeclaration(), linked);

    // The next run's classes, received after clear, are linked again.
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    CppClassMember* second = fill();
    // Until prepareMemberEntries runs, a declaration stays as written.
    ASSERT_EQ(second->getDeclaration(), "B b;");
    // prepareMemberEntries runs once per filled list; only because clear asked again does this
    // call link the new member.
    list.prepareMemberEntries();
    EXPECT_EQ(second->getDeclaration(), linked);
}

}  // namespace
