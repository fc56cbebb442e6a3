// Java and C# declarations met in real libraries that were read as
// something else or lost with what followed them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reader/CppFile.h"
#include "reader/ParserTestSupport.h"

using ::testing::ElementsAre;

namespace {

// What a member of the class says, "(none)" when the class has no such member.
std::string declarationOf(const CppClass* c, const std::string& name) {
    // ParsedSource::member gives null when the class has no member of that name. The text is
    // returned in place of dereferencing null, so a missing member shows up as a readable mismatch
    // in EXPECT_EQ instead of ending the run.
    const CppClassMember* m = ParsedSource::member(c, name);
    return m ? m->getDeclaration() : "(none)";
}
// Uses the same lookup as declarationOf, but returns the member's comment. Expected values
// throughout end each comment line with "<BR>\n" as getComment gives it.
std::string commentOf(const CppClass* c, const std::string& name) {
    const CppClassMember* m = ParsedSource::member(c, name);
    return m ? m->getComment() : "(none)";
}
// On a missing member this returns a one-element list, so ElementsAre reports the absence as a
// mismatch, not as an empty argument list.
std::vector<std::string> argumentsOf(const CppClass* c, const std::string& name) {
    const CppClassMember* m = ParsedSource::member(c, name);
    return m ? m->getArguments() : std::vector<std::string>{"(none)"};
}

// An enum with an implements clause, nested in a class, must be read as a class of its own. The
// field after it must still land in Outer, which shows that the enum's braces were closed where
// they end.
TEST(CppFileJavaCSharpTest, JavaEnumImplementingInterfacesIsAClass) {
    ParsedSource p;
    p.parse("Outer.java", R"(package p;
public class Outer {
    /** How it runs. */
    enum Mode implements Runnable, java.io.Serializable { ON; public void run() { } }
    int after;
}
)");
    // Class names are written as package, "/", then the nesting path joined by ".".
    EXPECT_THAT(p.classNames(), ElementsAre("p/Outer", "p/Outer.Mode"));
    // Only "after" is a member of Outer. The nested enum is reported as a class, not as a member.
    EXPECT_THAT(p.memberNames(p.cls("p", "Outer")), ElementsAre("after"));
    CppClass* mode = p.cls("p", "Outer.Mode");
    ASSERT_NE(mode, nullptr);
    // The documentation comment before the enum goes to the nested class.
    EXPECT_EQ(mode->getComment(), "How it runs.<BR>\n");
    // Every name in the implements list is recorded as a base marked as an interface, the
    // qualified name included whole.
    EXPECT_TRUE(mode->getBases().at("Runnable")->isInterface());
    EXPECT_TRUE(mode->getBases().at("java.io.Serializable")->isInterface());
    // The constant ON and the method declared after the constant list's ";" both become members of
    // Mode, in source order.
    EXPECT_THAT(p.memberNames(mode), ElementsAre("ON", "run"));
}

// A constant with a class body of its own is declared by its name and
// arguments; the body, comments in it included, belongs to no constant.
TEST(CppFileJavaCSharpTest, JavaEnumConstantBodiesAreNotTheirDeclarations) {
    ParsedSource p;
    p.parse("Planet.java", R"(package p;
public enum Planet {
    /** Small and hot. */
    MERCURY(3.3e23) {
        /** Nearest the sun. */
        @Override double tilt() { return 0.03; }
    },
    /** Ours. */
    EARTH(5.97e24) { @Override double tilt() { return 23.4; } },
    /** Far away. */
    NEPTUNE(1.02e26);
    private final double mass;
    Planet(double mass) { this.mass = mass; }
    /** The axial tilt. */
    double tilt() { return 0; }
}
)");
    CppClass* planet = p.cls("p", "Planet");
    ASSERT_NE(planet, nullptr);
    // "tilt" is listed once: the tilt methods inside the constant bodies add no members. The field
    // and constructor follow the constants in source order.
    EXPECT_THAT(p.memberNames(planet), ElementsAre("MERCURY", "EARTH", "NEPTUNE", "mass", "Planet", "tilt"));
    // The declaration ends at the argument list with ";" added, so the whole body after it is left
    // out.
    EXPECT_EQ(declarationOf(planet, "MERCURY"), "MERCURY(3.3e23);");
    EXPECT_EQ(declarationOf(planet, "EARTH"), "EARTH(5.97e24);");
    // The "Nearest the sun." comment inside MERCURY's body does not replace the comment written
    // before the constant.
    EXPECT_EQ(commentOf(planet, "MERCURY"), "Small and hot.<BR>\n");
    EXPECT_EQ(commentOf(planet, "EARTH"), "Ours.<BR>\n");
    EXPECT_EQ(commentOf(planet, "NEPTUNE"), "Far away.<BR>\n");
    // Nor do the body comments reach the enum's own tilt, which keeps the comment written just
    // above it.
    EXPECT_EQ(commentOf(planet, "tilt"), "The axial tilt.<BR>\n");
}

// A module declaration with its annotation, "open", "exports" and "provides ... with" must produce
// neither a class nor a warning.
TEST(CppFileJavaCSharpTest, JavaModuleDeclarationDeclaresNothing) {
    ParsedSource p;
    p.parse("module-info.java", "@Deprecated\nopen module java.base {\n    exports java.io;\n"
                                "    provides p.S with p.Impl;\n}\n");
    // gtest streams the message only when the expectation fails, so front() is called only when
    // warnings is not empty.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    EXPECT_THAT(p.classNames(), ElementsAre());
}

// Editors indent with a no-break space and other blanks beyond ASCII.
TEST(CppFileJavaCSharpTest, UnicodeBlanksAreBlanks) {
    // Each string holds the UTF-8 bytes of one blank named by its variable. They are placed below
    // where an ASCII space or indent would go.
    const std::string nbsp = "\xC2\xA0", thin = "\xE2\x80\x89", ideographic = "\xE3\x80\x80";
    ParsedSource p;
    // The blanks stand before the comment, between "public" and "class", after the ":", before
    // "#region" and inside a string default. Only the last must survive, as the expectation at the
    // end of the test checks.
    p.parse("Nb.cs", "namespace N\n{\n" + nbsp + "/** A class. */\n" + nbsp + "public" + thin +
                         "class Nb :" + ideographic + "Base\n" + nbsp + "{\n" + ideographic +
                         "#region Fields\n" + nbsp + "public void Say(string s = \"a" + nbsp +
                         "b\") { }\n" + nbsp + "}\n}\n");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The C# namespace takes the place of a Java package in the lookup.
    CppClass* nb = p.cls("N", "Nb");
    ASSERT_NE(nb, nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_EQ(nb->getComment(), "A class.<BR>\n");
    // The base after the ideographic blank must be named exactly "Base", with none of the blank's
    // bytes stuck to it.
    EXPECT_TRUE(nb->getBases().count("Base"));
    // Inside a literal the characters stay as written.
    EXPECT_THAT(argumentsOf(nb, "Say"), ElementsAre("string s = \"a" + nbsp + "b\""));
}

TEST(CppFileJavaCSharpTest, ExplicitInterfaceImplementationsAreMembersOfTheirOwn) {
    ParsedSource p;
    p.parse("Bag.cs", R"(public class Bag : IEnumerable<string>, IList<string>
{
    /** The public one. */
    public Enumerator GetEnumerator() => new Enumerator();
    IEnumerator<string> IEnumerable<string>.GetEnumerator() => GetEnumerator();
    IEnumerator IEnumerable.GetEnumerator() => GetEnumerator();
    int ICollection.Count => 1;
    public string this[int i] { get => ""; set { } }
    string IList<string>.this[int index] { get => ""; set { } }
}
)");
    // A C# type outside any namespace is looked up under the package "(default)".
    CppClass* bag = p.cls("(default)", "Bag");
    ASSERT_NE(bag, nullptr) << ::testing::PrintToString(p.classNames());
    // Each explicit implementation is named with its interface prefix, generic arguments included.
    // This keeps the three GetEnumerator members apart. Both indexers are named "this", the second
    // with its interface prefix.
    EXPECT_THAT(p.memberNames(bag),
                ElementsAre("GetEnumerator", "IEnumerable<string>.GetEnumerator", "IEnumerable.GetEnumerator",
                            "ICollection.Count", "this", "IList<string>.this"));
    // The expression body is not part of the declaration.
    EXPECT_EQ(declarationOf(bag, "GetEnumerator"), "Enumerator GetEnumerator();");
    EXPECT_EQ(commentOf(bag, "GetEnumerator"), "The public one.<BR>\n");
    // The prefix stays in the declaration as written, before the member name.
    EXPECT_EQ(declarationOf(bag, "IEnumerable<string>.GetEnumerator"),
              "IEnumerator<string> IEnumerable<string>.GetEnumerator();");
    // An expression-bodied property ("=> 1") is declared as having only a getter.
    EXPECT_EQ(declarationOf(bag, "ICollection.Count"), "int ICollection.Count { get; }");
    // Indexer accessors with bodies shrink to "{ get; set; }", and the bracketed parameter list
    // stays in the declaration.
    EXPECT_EQ(declarationOf(bag, "this"), "string this[int i] { get; set; }");
    // An indexer's arguments come from its square brackets.
    EXPECT_THAT(argumentsOf(bag, "IList<string>.this"), ElementsAre("int index"));
}

TEST(CppFileJavaCSharpTest, OperatorsAreNamedWhole) {
    ParsedSource p;
    p.parse("Money.cs", R"(public readonly struct Money
{
    public static Money operator checked +(Money a, Money b) => a;
    public static implicit operator Pair<Money, System.Decimal>(Money m) => default;
    public static explicit operator decimal?(Money m) => null;
}
)");
    CppClass* money = p.cls("(default)", "Money");
    ASSERT_NE(money, nullptr) << ::testing::PrintToString(p.classNames());
    // "checked" joins the operator name with a space, while the symbol follows with none. A
    // conversion operator is named by its whole target type, with the comma, space and "?" kept.
    EXPECT_THAT(p.memberNames(money),
                ElementsAre("operator checked+", "operator Pair<Money, System.Decimal>", "operator decimal?"));
    // The arguments are those in parentheses after the symbol; the "+" does not begin them.
    EXPECT_THAT(argumentsOf(money, "operator checked+"), ElementsAre("Money a", "Money b"));
}

TEST(CppFileJavaCSharpTest, DirectivesAndTypesWithoutABody) {
    ParsedSource p;
    p.parse("Clocks.cs", R"(extern alias Legacy;
global using System.Text;
global using Alias = System.Collections.Generic.List<int>;
namespace N;
/** The system's clock. */
sealed class SystemClock : Clock, IClock;
public class Empty;
public struct Pair<T> where T : struct;
)");
    // extern alias, global using (alias form too) and a file-scoped "namespace N;" must all pass
    // without a warning. The file-scoped namespace applies to every type after it.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The classes come out in name order, not source order. A type ending in ";" with no body is
    // still a class. "Pair<T>" keeps its type parameter, and the where clause does not enter the
    // name.
    EXPECT_THAT(p.classNames(), ElementsAre("N/Empty", "N/Pair<T>", "N/SystemClock"));
    CppClass* clock = p.cls("N", "SystemClock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getComment(), "The system's clock.<BR>\n");
    // Both names after the ":" of a bodiless type are recorded as bases.
    EXPECT_TRUE(clock->getBases().count("Clock"));
    EXPECT_TRUE(clock->getBases().count("IClock"));
}

}  // namespace

// Words that only C++ reserves are ordinary names in Java: parameters,
// fields and methods so named keep their own declarations.
TEST(CppFileJavaCSharpTest, CppOnlyKeywordsAreNamesInJava) {
    ParsedSource p;
    p.parse("Words.java", R"(package p;
public class Words {
    Words(String name, Operator operator, int size) { }
    void replace(UnaryOperator<E> operator, int from) { }
    int template = 1;
    int typedef, struct;
    String namespace() { return ""; }
    void using(Object friend, int delete, long typename, int noexcept, int decltype) { }
    boolean inline(int union, int signed, int unsigned, int auto, int register) { return true; }
    int virtual(int explicit, int mutable, int constexpr, int sizeof, int extern) { return 0; }
    int after;
}
)");
    // None of these C++ words may raise a warning.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* words = p.cls("p", "Words");
    ASSERT_NE(words, nullptr) << ::testing::PrintToString(p.classNames());
    // "int typedef, struct;" yields two members. Each method named by a C++ keyword is one member,
    // and "after" shows that parsing went on past them.
    EXPECT_THAT(p.memberNames(words), ElementsAre("Words", "replace", "template", "typedef", "struct",
                                                  "namespace", "using", "inline", "virtual", "after"));
    // "operator" as a parameter name must not open an operator declaration.
    EXPECT_THAT(argumentsOf(words, "Words"), ElementsAre("String name", "Operator operator", "int size"));
    EXPECT_THAT(argumentsOf(words, "replace"), ElementsAre("UnaryOperator<E> operator", "int from"));
    EXPECT_THAT(argumentsOf(words, "using"), ElementsAre("Object friend", "int delete", "long typename",
                                                         "int noexcept", "int decltype"));
    EXPECT_THAT(argumentsOf(words, "inline"), ElementsAre("int union", "int signed", "int unsigned",
                                                          "int auto", "int register"));
    EXPECT_THAT(argumentsOf(words, "virtual"), ElementsAre("int explicit", "int mutable",
                                                           "int constexpr", "int sizeof", "int extern"));
    // The field's initialiser "= 1" is dropped from its declaration.
    EXPECT_EQ(declarationOf(words, "template"), "int template;");
}

TEST(CppFileJavaCSharpTest, CppOnlyKeywordsAreNamesInCSharp) {
    ParsedSource p;
    p.parse("Words.cs", R"(namespace N {
public class Words {
    public int template;
    public int typedef, union;
    public void Using(object friend, int delete, long typename, int noexcept, int decltype) { }
    public bool Inline(int signed, int unsigned, int auto, int register, int template) { return true; }
    public int after;
}
}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* words = p.cls("N", "Words");
    ASSERT_NE(words, nullptr) << ::testing::PrintToString(p.classNames());
    // "template" names a field here and a parameter below. The field list "typedef, union" gives
    // two members.
    EXPECT_THAT(p.memberNames(words), ElementsAre("template", "typedef", "union", "Using", "Inline", "after"));
    EXPECT_THAT(argumentsOf(words, "Using"), ElementsAre("object friend", "int delete", "long typename",
                                                         "int noexcept", "int decltype"));
    EXPECT_THAT(argumentsOf(words, "Inline"), ElementsAre("int signed", "int unsigned", "int auto",
                                                          "int register", "int template"));
}

// "record" opens a type only where a type can begin; elsewhere it is a name
// like any other ("public final Name record;" of a compiler's name table).
TEST(CppFileJavaCSharpTest, RecordIsANameWhereNoTypeBegins) {
    ParsedSource java;
    java.parse("Names.java", R"(package p;
public class Names {
    public final Name record;
    Name record(Name record, int size) { return record; }
    record Point(int x, int y) { }
    public Name after;
}
)");
    EXPECT_TRUE(java.warnings.empty()) << java.warnings.front();
    CppClass* names = java.cls("p", "Names");
    ASSERT_NE(names, nullptr) << ::testing::PrintToString(java.classNames());
    // Both the field and the method named "record" are members. "record Point(...)" becomes a
    // nested class, not a member.
    EXPECT_THAT(java.memberNames(names), ElementsAre("record", "record", "after"));
    // Of the two members named "record", this lookup yields the field. Java drops "public" from it
    // but keeps "final".
    EXPECT_EQ(declarationOf(names, "record"), "final Name record;");
    EXPECT_NE(java.cls("p", "Names.Point"), nullptr) << ::testing::PrintToString(java.classNames());

    ParsedSource cs;
    cs.parse("Names.cs", R"(namespace N {
public class Names {
    public Name record;
    public record Point(int X, int Y);
    public Name after;
}
}
)");
    EXPECT_TRUE(cs.warnings.empty()) << cs.warnings.front();
    CppClass* csNames = cs.cls("N", "Names");
    ASSERT_NE(csNames, nullptr) << ::testing::PrintToString(cs.classNames());
    // The C# positional record ending in ";" opens a type without a body and adds no member.
    EXPECT_THAT(cs.memberNames(csNames), ElementsAre("record", "after"));
    // C# keeps the access words out of the declaration, as for any field.
    EXPECT_EQ(declarationOf(csNames, "record"), "Name record;");
    EXPECT_EQ(declarationOf(csNames, "after"), "Name after;");
    // The bodiless record is still reported as the nested class "Names.Point".
    EXPECT_NE(cs.cls("N", "Names.Point"), nullptr) << ::testing::PrintToString(cs.classNames());
}

// Java and C# names may hold any letter: the bytes of a character beyond
// ASCII are part of the name they stand in.
TEST(CppFileJavaCSharpTest, NamesBeyondAsciiAreNames) {
    // The same member text is parsed as Java and as C#. Its names hold Latin letters beyond ASCII
    // and CJK characters, both as member names and as a parameter name.
    const std::string body = "    int länge;\n    public void 計算(int größe) { }\n    Größe ändern() { return this; }\n";
    ParsedSource java;
    java.parse("Größe.java", "package maße;\n/** Eine Größe. */\npublic class Größe extends Maß {\n" + body +
                                 "    class Innen {}\n}\n");
    EXPECT_TRUE(java.warnings.empty()) << java.warnings.front();
    // The package is looked up by its own non-ASCII name.
    CppClass* size = java.cls("maße", "Größe");
    ASSERT_NE(size, nullptr) << ::testing::PrintToString(java.classNames());
    EXPECT_EQ(size->getComment(), "Eine Größe.<BR>\n");
    EXPECT_TRUE(size->getBases().count("Maß"));
    // The inner class Innen is not a member. The Java run checks it below as the class
    // "Größe.Innen".
    EXPECT_THAT(java.memberNames(size), ElementsAre("länge", "計算", "ändern"));
    EXPECT_EQ(declarationOf(size, "länge"), "int länge;");
    EXPECT_EQ(declarationOf(size, "計算"), "void 計算(int größe);");
    EXPECT_THAT(argumentsOf(size, "計算"), ElementsAre("int größe"));
    EXPECT_EQ(declarationOf(size, "ändern"), "Größe ändern();");
    EXPECT_NE(java.cls("maße", "Größe.Innen"), nullptr);

    ParsedSource cs;
    // The C# run names its base after ":" where Java uses "extends".
    cs.parse("Größe.cs", "namespace Maße {\n/** Eine Größe. */\npublic class Größe : Maß {\n" + body + "}\n}\n");
    EXPECT_TRUE(cs.warnings.empty()) << cs.warnings.front();
    size = cs.cls("Maße", "Größe");
    ASSERT_NE(size, nullptr) << ::testing::PrintToString(cs.classNames());
    EXPECT_TRUE(size->getBases().count("Maß"));
    EXPECT_THAT(cs.memberNames(size), ElementsAre("länge", "計算", "ändern"));
    EXPECT_EQ(declarationOf(size, "計算"), "void 計算(int größe);");
}

// C++ names may hold letters beyond ASCII as Java and C# names do, and a
// Java name "$": each is one name, never cut at such a character.
TEST(CppFileJavaCSharpTest, NamesHoldWhatTheirLanguageAllows) {
    ParsedSource cpp;
    cpp.parse("maße.h", "namespace Maße {\n/** Eine Größe. */\nstruct Größe : Maß { int breite; Größe ändern(); };\n"
                        "/** Lambda. */\ndouble λ(double x);\n}\nint Maße::Größe::ändern() { return 0; }\n");
    EXPECT_TRUE(cpp.warnings.empty()) << cpp.warnings.front();
    // C++ classes are looked up under the package "proj", with nested names joined by "::".
    CppClass* size = cpp.cls("proj", "Maße::Größe");
    ASSERT_NE(size, nullptr) << ::testing::PrintToString(cpp.classNames());
    EXPECT_EQ(size->getComment(), "Eine Größe.<BR>\n");
    EXPECT_TRUE(size->getBases().count("Maß"));
    // memberTexts gives "name: declaration". The out-of-line definition after the namespace adds
    // no member, so ändern keeps its in-class declaration.
    EXPECT_THAT(cpp.memberTexts(size), ElementsAre("breite: int breite;", "ändern: Größe ändern();"));
    // The namespace itself is reported as a class whose members are its free functions, here λ.
    EXPECT_THAT(cpp.memberTexts(cpp.cls("proj", "Maße")), ElementsAre("λ: double λ(double x);"));

    ParsedSource java;
    // "$" stands inside the package, class, base, field and type names, and alone as a method
    // name.
    java.parse("Mark$.java", "package p$q;\n/** Marks. */\npublic class Mark$ extends Base$ {\n"
                             "    /** Dollar. */\n    public void $() {}\n    int a$b, $c;\n"
                             "    $Type make$(In$ner in) { return null; }\n    class In$ner {}\n}\n");
    EXPECT_TRUE(java.warnings.empty()) << java.warnings.front();
    CppClass* mark = java.cls("p$q", "Mark$");
    ASSERT_NE(mark, nullptr) << ::testing::PrintToString(java.classNames());
    EXPECT_TRUE(mark->getBases().count("Base$"));
    // "int a$b, $c;" splits only at the comma, giving two members.
    EXPECT_THAT(java.memberTexts(mark), ElementsAre("$: void $();", "a$b: int a$b;", "$c: int $c;",
                                                    "make$: $Type make$(In$ner in);"));
    EXPECT_EQ(commentOf(mark, "$"), "Dollar.<BR>\n");
    // The nested class is named with "." after the outer class, its "$" kept.
    EXPECT_NE(java.cls("p$q", "Mark$.In$ner"), nullptr);
}

// "get", "set" and "value" are C# keywords only in a property's accessors:
// anywhere else they name fields, methods and parameters.
TEST(CppFileJavaCSharpTest, CSharpAccessorWordsAreNamesElsewhere) {
    ParsedSource cs;
    cs.parse("Tally.cs", "namespace N {\npublic class Tally {\n"
                         "    /** The value. */\n    private readonly Tally value;\n"
                         "    /** Gets. */\n    public int get(int value) { return value; }\n"
                         "    /** Sets. */\n    public void set(string get, int set) { }\n"
                         "    public int Count { get { return 1; } set { value = null; } }\n"
                         "    public int after;\n}\n}\n");
    EXPECT_TRUE(cs.warnings.empty()) << cs.warnings.front();
    CppClass* tally = cs.cls("N", "Tally");
    // "readonly" stays in a field's declaration while "private" and "public" are dropped. "value =
    // null" inside the setter adds no member. Count's accessor bodies shrink to "{ get; set; }".
    EXPECT_THAT(cs.memberTexts(tally),
                ElementsAre("value: readonly Tally value;", "get: int get(int value);",
                            "set: void set(string get, int set);", "Count: int Count { get; set; }",
                            "after: int after;"));
    EXPECT_EQ(commentOf(tally, "value"), "The value.<BR>\n");
}

// A "," between type arguments in an initialiser starts no declarator,
// whatever the arguments are.
TEST(CppFileJavaCSharpTest, TypeArgumentsOfAnInitialiserDeclareNothing) {
    ParsedSource cs;
    cs.parse("Book.cs", "namespace N {\npublic class Book {\n"
                        "    Dictionary<string, Entry> words = new Dictionary<string, Entry>(), spare;\n"
                        "    Pair<A, B> pair = Make<A, B>(1), other = Pair<A, B>.Empty;\n"
                        "    bool less = a < b, more = c > d;\n}\n}\n");
    // "spare" is a declarator of its own after the constructed initialiser. The comma in "Make<A,
    // B>(1)" starts none. In "a < b, more = c > d" the comma does start one, because "<" there is
    // a comparison.
    EXPECT_THAT(cs.memberNames(cs.cls("N", "Book")), ElementsAre("words", "spare", "pair", "other", "less", "more"));
    // The initialiser is dropped from the declaration.
    EXPECT_EQ(declarationOf(cs.cls("N", "Book"), "words"), "Dictionary<string, Entry> words;");

    ParsedSource java;
    java.parse("C.java", "package p;\npublic class C {\n"
                         "    Map<String, Cache> caches = new HashMap<String, Cache>();\n"
                         "    static final Object JOIN = Tally.<String, Integer, String>pick(), NEXT = null;\n}\n");
    // The commas in the explicit type arguments "<String, Integer, String>" start no declarator.
    // NEXT repeats the modifiers and type shared with JOIN.
    EXPECT_THAT(java.memberTexts(java.cls("p", "C")),
                ElementsAre("caches: Map<String, Cache> caches;", "JOIN: static final Object JOIN;",
                            "NEXT: static final Object NEXT;"));

    ParsedSource cpp;
    cpp.parse("c.h", "struct C { std::map<int, Entry> m = std::map<int, Entry>(), n; };\n");
    // The same holds in C++: the comma inside the initialiser's template arguments starts no
    // declarator.
    EXPECT_THAT(cpp.memberNames(cpp.cls("proj", "C")), ElementsAre("m", "n"));
}

// A generic method's type parameters stand apart from its modifiers, and
// a variable-arity parameter's name from its "...", as authors write them.
TEST(CppFileJavaCSharpTest, SignaturesKeepTheAuthorsSpacing) {
    ParsedSource java;
    java.parse("U.java", "package p;\npublic class U {\n"
                         "    static <T> boolean addAll(Collection<? super T> c, T... elements) { return true; }\n"
                         "    public final <T> T[] toArray(T[] a) { return a; }\n"
                         "    synchronized <K, V> Map<K, V> copy(Map<? extends K, ? extends V> m) { return null; }\n}\n"
                         "interface I { default <V> V m(V v) { return v; } }\n");
    // "public" is dropped, while "static", "final" and "synchronized" stay. A space separates the
    // type parameters from both the modifiers and the return type, and "..." stays against the
    // type.
    EXPECT_THAT(java.memberTexts(java.cls("p", "U")),
                ElementsAre("addAll: static <T> boolean addAll(Collection<? super T> c, T... elements);",
                            "toArray: final <T> T[] toArray(T[] a);",
                            "copy: synchronized <K, V> Map<K, V> copy(Map<? extends K, ? extends V> m);"));
    EXPECT_THAT(argumentsOf(java.cls("p", "U"), "addAll"), ElementsAre("Collection<? super T> c", "T... elements"));
    // The top-level interface in the same file is its own class, and "default" stays in its
    // method's declaration.
    EXPECT_THAT(java.memberTexts(java.cls("p", "I")), ElementsAre("m: default <V> V m(V v);"));
}
