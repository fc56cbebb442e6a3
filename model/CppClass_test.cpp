/*
 * Checks with GoogleTest how a CppClass, built as a DocGenCppClass, keeps its members, bases and
 * page names. Each member is handed to addMember as a fresh DocGenCppClassMember. The returned
 * pointer shows the outcome: the same object back means a new member, and an earlier pointer means
 * the input merged into an existing namesake. Most tests count getMembers() after a mix of
 * declarations and definitions to prove nothing was listed twice. Other tests cover package and
 * page-file naming, base lists and placeholders, clone, mergeFrom, remakeMembers and member
 * deletion.
 */
#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "model/DocGenCppClass.h"
#include "model/DocGenCppClassMember.h"
#include "model/UnresolvedClass.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a stand-alone class with a null first argument, default options and the given language
// code; kind defaults to "class", and tests pass "", "interface" or "namespace" to reach other
// paths.
std::unique_ptr<DocGenCppClass> makeClass(const std::string& name, int language,
                                          const std::string& kind = "class") {
    auto c = std::make_unique<DocGenCppClass>(nullptr, DocOptions(), language, false, false);
    c->setName(name);
    c->setKind(kind);
    return c;
}

// hasArgumentList is taken from whether args is non-empty, so a parameterless function added here
// counts as having no argument list; addFunction below forces it to true. The new member object is
// never freed by the tests, whether addMember keeps it or merges it.
CppClassMember* add(CppClass& c, const std::string& name, const std::string& decl,
                    const std::string& access, std::vector<std::string> args = {},
                    const std::string& comment = "", const std::string& file = "f.h") {
    // The last false is the flag that, when true, rewrites "::" in the declaration to "." (see
    // DotFlagAndLongerDeclarationWins).
    return c.addMember(name, decl, access, comment, !args.empty(), file, args,
                       new DocGenCppClassMember(&c), false);
}

CppClassMember* addFunction(CppClass& c, const std::string& name, const std::string& decl,
                            std::vector<std::string> args, const std::string& comment = "") {
    return c.addMember(name, decl, "public", comment, true, "f.h", args,
                       new DocGenCppClassMember(&c), false);
}

}  // namespace

TEST(CppClassMerge, OverloadsStayApartAndKeepTheirComments) {
    // Members added: two ArrayList, two set, two put, field size and method size, eight in all.
    auto c = makeClass("ArrayList", 2);
    CppClassMember* none = addFunction(*c, "ArrayList", "public ArrayList();", {}, "Empty.");
    CppClassMember* sized = addFunction(*c, "ArrayList", "public ArrayList(int n);", {"int n"}, "Sized.");
    EXPECT_NE(none, sized);
    EXPECT_EQ(none->getComment(), "Empty.");
    EXPECT_TRUE(none->getArguments().empty());
    // One-word types after a qualifier are types, not parameter names.
    CppClassMember* point = addFunction(*c, "set", "void set(const Point);", {"const Point"}, "P.");
    CppClassMember* size = addFunction(*c, "set", "void set(const Size);", {"const Size"}, "S.");
    CppClassMember* alpha = addFunction(*c, "put", "void put(struct Alpha);", {"struct Alpha"}, "A.");
    CppClassMember* beta = addFunction(*c, "put", "void put(struct Beta);", {"struct Beta"}, "B.");
    EXPECT_NE(point, size);
    EXPECT_NE(alpha, beta);
    EXPECT_EQ(size->getComment(), "S.");
    EXPECT_EQ(beta->getComment(), "B.");
    // A field and a method of one name are two members.
    CppClassMember* field = add(*c, "size", "int size;", "private");
    // The field is added through add with no args and the method through addFunction, so only the
    // argument-list flag and declaration tell them apart.
    EXPECT_NE(addFunction(*c, "size", "public int size();", {}), field);
    EXPECT_EQ(c->getMembers().size(), 8u);

    // The definition outside the class still joins its declaration.
    EXPECT_EQ(addFunction(*c, "set", "void A::set(const Point p)", {"const Point p"}), point);
    // A default value, "= {}", and a parameter name do not stop the match with "struct Beta".
    EXPECT_EQ(addFunction(*c, "put", "void A::put(struct Beta b = {})", {"struct Beta b = {}"}), beta);
    EXPECT_EQ(addFunction(*c, "ArrayList", "ArrayList::ArrayList()", {}), none);
    // The three definitions merged, so the count stays at eight.
    EXPECT_EQ(c->getMembers().size(), 8u);
}

TEST(CppClassMerge, ConstOverloadsStayApart) {
    auto c = makeClass("Menu", 0);
    // The module receives no qualifiers of their own: they are read from
    // the declaration, on either side of the interface.
    auto first = [&](const std::string& decl, const std::string& comment) {
        // Every overload passes the same argument list {"int at"}, so only the declaration text
        // (const, & or && after the parentheses) can tell them apart.
        return c->addMember("first", decl, "public", comment, true, "f.h", {"int at"},
                            new DocGenCppClassMember(c.get()), false);
    };
    CppClassMember* plain = first("Item* first(int at);", "Mutable.");
    CppClassMember* constant = first("const Item* first(int at) const;", "Constant.");
    CppClassMember* moved = first("Item&& first(int at) &&;", "Moved.");
    CppClassMember* constRef = first("const Item& first(int at) const &;", "Lvalue.");
    EXPECT_NE(plain, constant);
    EXPECT_NE(plain, moved);
    EXPECT_NE(constant, constRef);
    EXPECT_EQ(plain->getComment(), "Mutable.");
    EXPECT_EQ(constant->getComment(), "Constant.");
    EXPECT_EQ(moved->getComment(), "Moved.");
    EXPECT_EQ(constRef->getComment(), "Lvalue.");
    // Each definition outside the class joins its own declaration.
    EXPECT_EQ(first("const Item* Menu::first(int i) const {", ""), constant);
    EXPECT_EQ(first("Item* Menu::first(int i) {", ""), plain);
    EXPECT_EQ(first("const Item& Menu::first(int i) const& {", ""), constRef);
    EXPECT_EQ(c->getMembers().size(), 4u);
}

// A declaration and its definition outside the class are one member: the
// definition adds no second, public, uncommented copy of a private helper.
TEST(CppClassMerge, DefinitionsMeetTheirDeclarationsWhateverTheParametersAreCalled) {
    struct Pair {
        const char* name;
        std::vector<std::string> declared, defined;
    };
    // Each pair differs only in parameter names, spacing such as "char* argv[]" against "char
    // *v[]", or a "Clock::" prefix on the type.
    const std::vector<Pair> pairs = {
        {"fill", {"int values[]"}, {"int v[]"}},
        {"run", {"int argc", "char* argv[]"}, {"int c", "char *v[]"}},
        {"setCallback", {"void (*cb)(int)"}, {"void(*fn)(int)"}},
        {"set", {"char* const buf"}, {"char* const b"}},
        {"isElapsed", {"TimeDiff d"}, {"Clock::TimeDiff d"}},
    };
    auto c = makeClass("Clock", 0);
    for (const Pair& p : pairs) {
        const std::string name = p.name;
        CppClassMember* declared = c->addMember(name, "void " + name + "(...);", "private",
                                                "Helper " + name + ".", true, "clock.h", p.declared,
                                                new DocGenCppClassMember(c.get()), false);
        // The definition brings no access and no comment and comes from another file, so every
        // expectation below must come from the private declaration.
        CppClassMember* defined = c->addMember(name, "inline void " + name + "(...) {", "", "", true,
                                               "clock.cpp", p.defined,
                                               new DocGenCppClassMember(c.get()), false);
        EXPECT_EQ(defined, declared) << name;
        EXPECT_EQ(declared->getAccess(), "private") << name;
        EXPECT_EQ(declared->getComment(), "Helper " + name + ".") << name;
        EXPECT_EQ(declared->getArguments(), p.declared) << name;
        // File names are joined in arrival order, each followed by "|", including the last.
        EXPECT_EQ(declared->getFileNameList(), "clock.h|clock.cpp|") << name;
    }
    EXPECT_EQ(c->getMembers().size(), pairs.size());
}

// Overloads that differ only in their own template parameters are members
// of their own, each with its comment.
TEST(CppClassMerge, TemplatesAndGenericMethodsStayApartFromTheirNamesakes) {
    auto vec = makeClass("Vec", 0);
    auto value = [&](const std::string& decl, const std::string& comment) {
        // All three overloads share {"size_t n"}; only the template header in the declaration
        // separates them.
        return vec->addMember("value", decl, "public", comment, true, "vec.h", {"size_t n"},
                              new DocGenCppClassMember(vec.get()), false);
    };
    CppClassMember* generic = value("template<class T> const T& value(size_t n) const;", "Any.");
    CppClassMember* plain = value("int value(size_t n) const;", "Int.");
    CppClassMember* sized = value("template<int N> int value(size_t n) const;", "Sized.");
    EXPECT_NE(generic, plain);
    EXPECT_NE(generic, sized);
    EXPECT_NE(plain, sized);
    EXPECT_EQ(generic->getComment(), "Any.");
    EXPECT_EQ(plain->getComment(), "Int.");
    // The definition may call its template parameter otherwise.
    EXPECT_EQ(value("template<typename U> const U& value(size_t n) const {", ""), generic);
    EXPECT_EQ(value("int Vec::value(size_t n) const {", ""), plain);
    EXPECT_EQ(vec->getMembers().size(), 3u);

    auto checks = makeClass("Checks", 2);
    auto notEmpty = [&](const std::string& decl, const std::string& argument,
                        const std::string& comment) {
        // Here the template parameter bounds are the only difference, since every overload is
        // written with a lone "T" argument.
        return checks->addMember("notEmpty", decl, "public", comment, true, "Checks.java",
                                 {argument}, new DocGenCppClassMember(checks.get()), false);
    };
    CppClassMember* collection =
        notEmpty("public static<T extends Collection<?>> T notEmpty(T c);", "T c", "Collection.");
    CppClassMember* map = notEmpty("public static<T extends Map<?, ?>> T notEmpty(T m);", "T m", "Map.");
    CppClassMember* chars =
        notEmpty("public static<T extends CharSequence> T notEmpty(T s);", "T s", "Chars.");
    EXPECT_NE(collection, map);
    EXPECT_NE(collection, chars);
    EXPECT_NE(map, chars);
    EXPECT_EQ(map->getComment(), "Map.");
    EXPECT_EQ(chars->getComment(), "Chars.");
    // The same class read from a second copy of its file adds nothing.
    EXPECT_EQ(notEmpty("public static<T extends Map<?,?>> T notEmpty(T m);", "T m", ""), map);
    EXPECT_EQ(checks->getMembers().size(), 3u);
}

// However many members a class holds, a declaration finds every namesake
// added before it: a large class (a namespace, a macro-made class) must not
// list a member twice because its index grew in between.
TEST(CppClassMerge, EveryNamesakeIsFoundWhateverTheClassSize) {
    // Names m0 to m6 repeat every seven members, so at 300 members each name has about 43
    // namesakes told apart only by their parameter type T<i>.
    for (int total : {17, 33, 34, 65, 66, 129, 300}) {
        auto c = makeClass("Big", 0);
        std::vector<CppClassMember*> first;
        for (int i = 0; i < total; ++i) {
            const std::string name = "m" + std::to_string(i % 7);
            const std::string type = "T" + std::to_string(i);
            // first[i] records the member made by the i-th declaration, for the definitions below
            // to be matched against by index.
            first.push_back(c->addMember(name, "void " + name + "(" + type + " a);", "public", "", true,
                                         "big.h", {type + " a"}, new DocGenCppClassMember(c.get()),
                                         false));
        }
        for (int i = 0; i < total; ++i) {
            const std::string name = "m" + std::to_string(i % 7);
            const std::string type = "T" + std::to_string(i);
            // Definitions rename the parameter to b and add the "Big::" prefix, so a match must
            // come from the type alone.
            EXPECT_EQ(c->addMember(name, "void Big::" + name + "(" + type + " b) {", "", "", true,
                                   "big.cpp", {type + " b"}, new DocGenCppClassMember(c.get()), false),
                      first[i])
                << total << " members, member " << i;
        }
        EXPECT_EQ(c->getMembers().size(), static_cast<std::size_t>(total));
    }
}

// A macro defined again in another file, with another body or comment,
// is a macro of its own; defined alike, it is one that names both files.
TEST(CppClassMerge, MacrosDefinedAgainElsewhereStayApartUnlessAlike) {
    // A globals class with an empty kind; macros take no argument list here because add gets no
    // args.
    auto globals = makeClass("(p  globals)", 0, "");
    CppClassMember* page = add(*globals, "PAGE", "#define PAGE 4096", "", {}, "A page.", "page.h");
    CppClassMember* board = add(*globals, "PAGE", "#define PAGE 8192", "", {}, "A board's page.", "board.h");
    // Same body as the first PAGE but another comment and file, so it stays a third member.
    CppClassMember* again = add(*globals, "PAGE", "#define PAGE 4096", "", {}, "Another page.", "again.h");
    EXPECT_NE(page, board);
    EXPECT_NE(page, again);
    EXPECT_EQ(board->getComment(), "A board's page.");
    EXPECT_EQ(again->getComment(), "Another page.");
    // Same body as board's and an empty comment, so it joins board and adds only copy.h to its
    // files.
    EXPECT_EQ(add(*globals, "PAGE", "#define PAGE 8192", "", {}, "", "copy.h"), board);
    EXPECT_EQ(board->getFileNameList(), "board.h|copy.h|");
    EXPECT_EQ(globals->getMembers().size(), 3u);
}

TEST(CppClass, PackageAndPageFile) {
    auto c = makeClass("A::B", 0);
    // Both an empty package and "src/" read back as "(default)".
    c->setPackage("");
    EXPECT_EQ(c->getPackage(), "(default)");
    c->setPackage("src/");
    EXPECT_EQ(c->getPackage(), "(default)");
    // "::" in the class name becomes ".." in the page file, placed under the package folder after
    // the given prefix.
    EXPECT_EQ(c->getPageFile("../"), "../(default)/A..B.html");
    // Only the last path segment is kept as the package, and the qualified name joins it with a
    // dot: "acme.A::B".
    c->setPackage("com/acme");
    EXPECT_EQ(c->getPackage(), "acme");
    EXPECT_EQ(c->getQualifiedName(), "acme.A::B");
    // Backslash paths keep their last segment too, and its space becomes "_" in the folder:
    // "my_lib".
    c->setPackage("C:\\src\\my lib");
    EXPECT_EQ(c->getPageFile(""), "my_lib/A..B.html");

    auto map = makeClass("Map[]", 0);
    // Each bracket in "Map[]" becomes "_" in the file name, while the link text keeps the name as
    // written and the anchor follows "#".
    EXPECT_EQ(map->getPageFile(""), "Map__.html");
    EXPECT_EQ(map->getLink("", "", "top", true), "<a href=\"Map__.html#top\">Map[]</a>");

    auto globals = makeClass("(geo  globals)", 0);
    globals->setPackage("geo");
    // Spaces in "(geo  globals)" become underscores and the parentheses stay.
    EXPECT_EQ(globals->getPageFile(""), "geo/(geo__globals).html");
}

TEST(CppClass, MemberMergingStaticAccessAndComments) {
    auto c = makeClass("C", 0);
    CppClassMember* first = add(*c, "count", "static int count;", "");
    // The second, non-static copy from c.cpp joins the first, which keeps its "static"
    // declaration.
    CppClassMember* again = add(*c, "count", "int count;", "", {}, "", "c.cpp");
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->getDeclaration(), "static int count;");
    EXPECT_EQ(first->getFileNameList(), "f.h|c.cpp|");
    // The class's own file list grows with its members' files.
    EXPECT_EQ(c->getFileNameList(), "f.h|c.cpp|");
    CppClassMember* total = add(*c, "total", "int total;", "");
    // In the reverse order, the later "static" declaration replaces the plain one.
    EXPECT_EQ(add(*c, "total", "static int total;", ""), total);
    EXPECT_EQ(total->getDeclaration(), "static int total;");
    // The member handed back earlier may come in again without being freed.
    EXPECT_EQ(c->addMember("total", "int total;", "", "", false, "", {}, total, false), total);

    add(*c, "g", "void g();", "public", {"int"});
    // A private, commented entry after a public, uncommented one takes over both access and
    // comment.
    CppClassMember* g = add(*c, "g", "void g();", "private", {"int"}, "doc");
    EXPECT_EQ(g->getAccess(), "private");
    EXPECT_EQ(g->getComment(), "doc");
    // A later public entry with another comment changes neither; the first comment holds.
    add(*c, "g", "void g();", "public", {"int"}, "later");
    EXPECT_EQ(g->getAccess(), "private");
    EXPECT_EQ(g->getComment(), "doc");

    CppClassMember* h = add(*c, "h", "void h();", "");
    // An empty access is filled by the later "protected".
    EXPECT_EQ(add(*c, "h", "void h();", "protected")->getAccess(), "protected");
    EXPECT_EQ(h->getAccess(), "protected");

    // An overload with other arguments is a member of its own.
    CppClassMember* g2 = add(*c, "g", "void g(long);", "public", {"long"});
    EXPECT_NE(g2, g);
    // Five members: count, total, g, h and g2, with g2 appended last.
    ASSERT_EQ(c->getMembers().size(), 5u);
    EXPECT_EQ(c->getMembers()[4], g2);
    EXPECT_EQ(g2->getOwner(), c.get());
}

TEST(CppClass, DotFlagAndLongerDeclarationWins) {
    auto c = makeClass("C", 1);
    // With the last flag true, "A::f" is stored as "A.f".
    CppClassMember* m = c->addMember("f", "void A::f();", "", "", false, "", {},
                                     new DocGenCppClassMember(c.get()), true);
    EXPECT_EQ(m->getDeclaration(), "void A.f();");
    // The longer declaration, with "virtual", replaces the shorter one.
    add(*c, "f", "virtual void A.f();", "");
    EXPECT_EQ(m->getDeclaration(), "virtual void A.f();");
}

TEST(CppClass, BaseListsAndRoots) {
    auto java = makeClass("J", 2);
    java->addBase("Runnable", true);
    java->addBase("Comparable", true);
    // Entries read "name,t" or "name,f" by the interface flag, sorted by name; with no
    // non-interface base, "Object,f" is appended for this language code.
    EXPECT_EQ(java->getBaseList("|", true), "Comparable,t|Runnable,t|Object,f");
    // Without the verbose flag only the names are joined by the separator.
    EXPECT_EQ(java->getBaseList(", ", false), "Comparable, Runnable, Object");
    java->addBase("Base", false);
    // Once a non-interface base exists, the implicit "Object" entry is gone.
    EXPECT_EQ(java->getBaseList("|", true), "Base,f|Comparable,t|Runnable,t");
    // A base written with type arguments is sent with its text too, the
    // list's separators in it escaped; the first text noted holds.
    java->setWrittenBase("Comparable", "Comparable<Map<K, V|W>>");
    java->setWrittenBase("Comparable", "Comparable<Other>");
    java->setWrittenBase("Runnable", "Runnable");
    // The written text follows ",=", with "," and "|" escaped by a backslash so the list can still
    // be split; "Runnable" written as its own name adds nothing.
    EXPECT_EQ(java->getBaseList("|", true),
              "Base,f|Comparable,t,=Comparable<Map<K\\, V\\|W>>|Runnable,t");
    EXPECT_EQ(java->getBaseList(", ", false), "Base, Comparable, Runnable");
    EXPECT_EQ(java->writtenBase("Runnable"), "Runnable");

    // An interface, a class with language code 0, or the other cases below each yield their own
    // fixed list.
    EXPECT_EQ(makeClass("I", 2, "interface")->getBaseList("|", true), "");
    auto cpp = makeClass("K", 0);
    EXPECT_EQ(cpp->getBaseList("|", true), "");
    EXPECT_EQ(makeClass("S", 1)->getBaseList("|", true), "System.Object,f");
    EXPECT_EQ(makeClass("N", 1, "namespace")->getBaseList("|", true), ",f");
    EXPECT_EQ(makeClass("( globals)", 1)->getBaseList("|", true), ",f");
}

TEST(CppClass, BaseTableAndUnresolvedPlaceholders) {
    auto c = makeClass("C", 0);
    // An empty name matches only while the base table is empty.
    EXPECT_TRUE(c->hasBase("", "", false));
    c->addBase("std::Base", false);
    c->addBase("q.Iface", true);
    EXPECT_FALSE(c->hasBase("", "", false));
    // The second argument is the package: "q" with "Iface" matches the base stored as "q.Iface",
    // while no package does not.
    EXPECT_TRUE(c->hasBase("Iface", "q", false));
    EXPECT_FALSE(c->hasBase("Iface", "", false));
    c->addBase("Base", true);
    // With the last flag true, "other::Base" matches the stored "Base"; without it, it does not.
    EXPECT_TRUE(c->hasBase("other::Base", "", true));
    EXPECT_FALSE(c->hasBase("other::Base", "", false));
    c->addBase("std::Base", true);  // first mention decides
    // Bases not yet resolved are unresolved placeholder classes owned by the table.
    const CppClass* base = c->getBases().at("std::Base");
    ASSERT_TRUE(base->isUnresolved());
    EXPECT_FALSE(base->isInterface());
    // A placeholder links as plain <code> text, since it has no page of its own, though
    // getPageFile still names one.
    EXPECT_EQ(base->getLink("../", "b", "x", true), "<code>std::Base</code>");
    EXPECT_EQ(base->getPageFile("../"), "../std..Base.html");

    auto real = makeClass("Real", 0);
    // After this the table holds four entries, with "Real" pointing to the real class.
    c->resolveBase("Real", real.get());
    EXPECT_EQ(c->getBases().at("Real"), real.get());

    // A copy owns placeholders of its own and shares resolved bases.
    std::unique_ptr<CppClass> copy(c->clone());
    // The original is destroyed before the copy is read, so the copy's placeholders must not point
    // into it.
    c.reset();
    ASSERT_EQ(copy->getBases().size(), 4u);
    EXPECT_EQ(copy->getBases().at("Real"), real.get());
    EXPECT_TRUE(copy->getBases().at("std::Base")->isUnresolved());
    EXPECT_TRUE(copy->getBases().at("Base")->isInterface());
    EXPECT_EQ(copy->getBases().at("Base")->getName(), "Base");
}

TEST(CppClass, MergeTakesMissingPartsAndKeepsOwnMembers) {
    // a has language 3, no kind and one member; b has language 2, kind interface, comment,
    // directory, file, base and member y in f.h.
    auto a = makeClass("C", 3, "");
    add(*a, "x", "int x;", "", {}, "", "a.h");
    auto b = makeClass("C", 2, "interface");
    b->setComment("doc");
    b->setSourceDirectory("src");
    b->addFileName("b.java");
    b->addBase("Base", false);
    add(*b, "y", "int y;", "");
    a->mergeFrom(*b);
    // Merging a class into itself must change nothing, not even duplicate file names.
    a->mergeFrom(*a);
    EXPECT_EQ(a->getComment(), "doc");
    EXPECT_EQ(a->getSourceDirectory(), "src");
    // b's member file f.h is taken into a's file list after b.java.
    EXPECT_EQ(a->getFileNameList(), "a.h|b.java|f.h|");
    EXPECT_EQ(a->getLanguage(), 2);
    EXPECT_TRUE(a->isInterface());
    // a already had members, so b's member y is not taken.
    ASSERT_EQ(a->getMembers().size(), 1u);
    EXPECT_EQ(a->getMembers()[0]->getName(), "x");
    b.reset();  // the merged placeholder must be a's own
    EXPECT_EQ(a->getBases().at("Base")->getName(), "Base");

    auto empty = makeClass("C", 0);
    auto full = makeClass("C", 0);
    add(*full, "y", "int y;", "");
    // A class with no members takes those of the other and becomes their owner, so they outlive
    // full.
    empty->mergeFrom(*full);
    full.reset();
    ASSERT_EQ(empty->getMembers().size(), 1u);
    EXPECT_EQ(empty->getMembers()[0]->getOwner(), empty.get());
}

TEST(CppClassMerge, DefinitionWithOtherParameterNamesMergesWithItsDeclaration) {
    // "explicit Circle(double radius);" in the class, "Circle(double r)" in
    // the source file: one constructor, not two. Other types stay apart.
    auto cls = makeClass("Circle", 0);
    CppClassMember* decl =
        add(*cls, "Circle", "explicit Circle(double radius);", "public", {"double radius"}, "Makes one.");
    // Here a declaration without a parameter name and a definition with another name are the same
    // constructor.
    EXPECT_EQ(add(*cls, "Circle", "Circle(double r)", "", {"double r"}, "", "c.cpp"), decl);
    EXPECT_EQ(decl->getComment(), "Makes one.");
    CppClassMember* move =
        add(*cls, "move", "void move(const Point &p, int n = 1);", "public", {"const Point &p", "int n = 1"});
    // A default value and an unnamed int still match "int n = 1".
    EXPECT_EQ(add(*cls, "move", "void move(const Point& to, int)", "", {"const Point& to", "int"}), move);
    EXPECT_NE(add(*cls, "Circle", "Circle(float r)", "", {"float r"}), decl);
    CppClassMember* sizeInt = add(*cls, "size", "void size(unsigned int);", "", {"unsigned int"});
    // "unsigned" and "unsigned int" are not treated as one type.
    EXPECT_NE(add(*cls, "size", "void size(unsigned);", "", {"unsigned"}), sizeInt);
    EXPECT_EQ(add(*cls, "size", "void size(std::size_t n);", "", {"std::size_t n"}),
              add(*cls, "size", "void size(std::size_t);", "", {"std::size_t"}));
    // Six members: Circle(double), move, Circle(float), and size for unsigned int, unsigned and
    // std::size_t.
    EXPECT_EQ(cls->getMembers().size(), 6u);
}

// Large classes find namesakes through a hash table built once the class
// outgrows a plain walk; the merges must not depend on which one is used,
// nor on the table having been regrown between two declarations.
TEST(CppClass, NamesakesMergeAlikeInSmallAndLargeClasses) {
    for (int fill : {0, 5, 40, 300}) {
        auto c = makeClass("Big", 0);
        // The first draw is added before any filler and the second after fill more members, so the
        // two overloads lie far apart in large classes.
        CppClassMember* first = add(*c, "draw", "void draw(int);", "public", {"int"});
        for (int i = 0; i < fill; ++i)
            add(*c, "m" + std::to_string(i), "int m" + std::to_string(i) + ";", "public");
        CppClassMember* second = add(*c, "draw", "void draw(char);", "public", {"char"});
        for (int i = 0; i < fill; ++i) add(*c, "n" + std::to_string(i), "int n;", "public");
        // Both fillers are counted: 2 + 2 * fill.
        ASSERT_EQ(c->getMembers().size(), 2 + 2 * static_cast<std::size_t>(fill));

        // Each overload merges with its own earlier declaration.
        EXPECT_EQ(add(*c, "draw", "void draw(char);", "private", {"char"}, "", "g.h"), second);
        EXPECT_EQ(add(*c, "draw", "void draw(int);", "", {"int"}), first);
        EXPECT_EQ(second->getAccess(), "private");
        EXPECT_EQ(second->getFileNameList(), "f.h|g.h|");
        // A member held already is neither taken twice nor deleted.
        EXPECT_EQ(c->addMember("m0x", "", "", "", false, "", {}, first, false), first);
        // "static " is reconciled with the namesake met first.
        CppClassMember* x = add(*c, "x", "int x;", "public");
        for (int i = 0; i < fill; ++i) add(*c, "p" + std::to_string(i), "int p;", "public");
        EXPECT_EQ(add(*c, "x", "static int x;", "public"), x);
        EXPECT_EQ(x->getDeclaration(), "static int x;");
        // x and the p filler add 1 + fill to the 2 + 2 * fill before, giving 3 + 3 * fill.
        EXPECT_EQ(c->getMembers().size(), 3 + 3 * static_cast<std::size_t>(fill));

        // After the members go, the class starts over with an empty index.
        c->deleteMembers();
        CppClassMember* again = add(*c, "draw", "void draw(char);", "public", {"char"});
        EXPECT_EQ(add(*c, "draw", "void draw(char);", "public", {"char"}), again);
        EXPECT_EQ(c->getMembers().size(), 1u);
    }
}

// Members made again on another thread's behalf are the same members in the
// same order, still held by their class: a later declaration merges into
// them as before.
TEST(CppClass, RemadeMembersAreTheSameAndStillMerge) {
    auto c = makeClass("Shape", 2);
    add(*c, "area", "double area(int scale)", "public", {"int scale"}, "the area", "a.java");
    add(*c, "name", "String name", "private", {}, "", "b.java");
    const CppClassMember* before = c->getMembers()[0];
    // Serialises every visible field of every member in order, so any change made by remaking
    // shows up as a text difference.
    auto describe = [](const CppClass& cls) {
        std::string text;
        for (const CppClassMember* m : cls.getMembers()) {
            text += m->getName() + "|" + m->getDeclaration() + "|" + m->getAccess() + "|" +
                    m->getComment() + "|" + m->getFileNameList() + "|" +
                    (m->hasArgumentList() ? "(" : "-");
            for (const std::string& a : m->getArguments()) text += a + ",";
            text += "\n";
        }
        return text;
    };
    const std::string made = describe(*c);
    c->remakeMembers();
    EXPECT_EQ(describe(*c), made);
    // Same text but a new object: remaking really replaced the member.
    EXPECT_NE(c->getMembers()[0], before);
    EXPECT_EQ(c->getMembers()[0]->getClass(), c.get());

    // Another parameter name and file still join the remade area member.
    CppClassMember* merged = add(*c, "area", "double area(int factor)", "public", {"int factor"},
                                 "", "c.java");
    EXPECT_EQ(merged, c->getMembers()[0]);
    EXPECT_EQ(c->getMembers().size(), 2u);
    EXPECT_EQ(merged->getFileNameList(), "a.java|c.java|");
    // Handed in again, a held member is recognised as the class's own.
    EXPECT_EQ(c->addMember("name", "String name", "private", "", false, "", {},
                           c->getMembers()[1], false),
              c->getMembers()[1]);
    EXPECT_EQ(c->getMembers().size(), 2u);
}

// A header declares, a source defines: in whichever order they come, the
// declaration's text, parameters and comment stand, and the definition
// gives only a comment the declaration lacks.
TEST(CppClassMerge, TheDeclarationStandsForItsDefinitionInEitherOrder) {
    for (const bool definitionFirst : {false, true}) {
        auto c = makeClass("View", 0);
        auto call = [&](const std::string& name, const std::string& declaration, const std::string& access,
                        const std::string& comment, std::vector<std::string> args, bool definition) {
            // The two trailing arguments are given the definition flag; definitions come from
            // view.cpp with no access.
            c->addMember(name, declaration, access, comment, true, definition ? "view.cpp" : "view.h", args,
                         new DocGenCppClassMember(c.get()), false, definition, definition);
        };
        auto declare = [&] {
            call("~View", "virtual ~View();", "public", "", {}, false);
            call("resize", "void resize(int width, int height = 0);", "public", "Gives it a new size.",
                 {"int width", "int height = 0"}, false);
        };
        auto define = [&] {
            call("~View", "~View() = default;", "", "Takes it off the screen.", {}, true);
            call("resize", "inline void resize(int w, int h);", "", "Not the header's words.", {"int w", "int h"},
                 true);
        };
        if (definitionFirst) {
            define();
            declare();
        } else {
            declare();
            define();
        }
        // Whatever order was used, ~View is the first member and resize the second, since both
        // orders handle ~View before resize.
        ASSERT_EQ(c->getMembers().size(), 2u) << definitionFirst;
        const CppClassMember* destructor = c->getMembers()[0];
        EXPECT_EQ(destructor->getDeclaration(), "virtual ~View();") << definitionFirst;
        // The header gave the destructor no comment, so the definition's comment fills it.
        EXPECT_EQ(destructor->getComment(), "Takes it off the screen.") << definitionFirst;
        EXPECT_EQ(destructor->getAccess(), "public");
        const CppClassMember* resize = c->getMembers()[1];
        EXPECT_EQ(resize->getDeclaration(), "void resize(int width, int height = 0);") << definitionFirst;
        EXPECT_EQ(resize->getArguments(), (std::vector<std::string>{"int width", "int height = 0"}));
        // resize already had a comment, so "Not the header's words." is dropped.
        EXPECT_EQ(resize->getComment(), "Gives it a new size.") << definitionFirst;
        EXPECT_EQ(c->getFileNames().size(), 2u);
    }
}

// C# lets a type have a static constructor beside the instance one: two
// members. C++ writes "static" only where a member is declared.
TEST(CppClassMerge, ACSharpStaticConstructorIsAMemberOfItsOwn) {
    auto cs = makeClass("Cache", 1);
    // With language code 1, "static" in the declaration keeps the two constructors apart.
    CppClassMember* once = addFunction(*cs, "Cache", "static Cache();", {}, "Reads the limits once.");
    CppClassMember* each = addFunction(*cs, "Cache", "Cache();", {}, "Makes an empty cache.");
    EXPECT_NE(once, each);
    EXPECT_EQ(once->getDeclaration(), "static Cache();");
    EXPECT_EQ(each->getDeclaration(), "Cache();");
    EXPECT_EQ(each->getComment(), "Makes an empty cache.");
    EXPECT_EQ(addFunction(*cs, "Cache", "static Cache();", {}), once);
    EXPECT_EQ(addFunction(*cs, "Cache", "Cache();", {}), each);

    auto cpp = makeClass("Counter", 0);
    CppClassMember* next = addFunction(*cpp, "next", "static int next();", {}, "The next number.");
    // With language code 0 the non-static copy joins the static one, whose declaration is kept.
    EXPECT_EQ(addFunction(*cpp, "next", "int next();", {}), next);
    EXPECT_EQ(next->getDeclaration(), "static int next();");
}

// A member taken out leaves the others where they were, found by name as
// before, in small classes and in large ones.
TEST(CppClass, AMemberDeletedLeavesTheOthersFoundByName) {
    for (int fill : {0, 6, 40}) {
        auto c = makeClass("Shape", 0);
        CppClassMember* drawInt = add(*c, "draw", "void draw(int);", "public", {"int"});
        CppClassMember* drawChar = add(*c, "draw", "void draw(char);", "public", {"char"});
        for (int i = 0; i < fill; ++i) add(*c, "m" + std::to_string(i), "int m;", "public");
        // area is added with args {"int"}, so it carries an argument list though its declaration
        // shows none.
        CppClassMember* area = add(*c, "area", "double area();", "public", {"int"});
        // Deleting the first member shifts the rest down: drawChar becomes index 0 and m3 sits at
        // index 4.
        c->deleteMember(drawInt);
        ASSERT_EQ(c->getMembers().size(), 2 + static_cast<std::size_t>(fill)) << fill;
        EXPECT_EQ(c->getMembers().front(), drawChar);
        EXPECT_EQ(c->findMemberLike(*drawChar), drawChar) << fill;
        // After the deletion the remaining draw overload is still found by name and signature.
        EXPECT_EQ(add(*c, "draw", "void draw(char);", "private", {"char"}), drawChar) << fill;
        EXPECT_EQ(add(*c, "area", "double area();", "public", {"int"}), area) << fill;
        if (fill > 0) {
            EXPECT_EQ(add(*c, "m3", "int m;", "public"), c->getMembers()[4]) << fill;
        }
        // The one deleted is declared anew.
        CppClassMember* again = add(*c, "draw", "void draw(int);", "public", {"int"});
        EXPECT_EQ(c->getMembers().back(), again) << fill;
        EXPECT_EQ(c->getMembers().size(), 3 + static_cast<std::size_t>(fill)) << fill;
    }
}
