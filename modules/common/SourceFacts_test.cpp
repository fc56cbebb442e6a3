#include "modules/common/SourceFacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using Names = std::vector<std::string>;

// Each directive as a line: its kind, its name, an alias's own name, and
// where it holds ("in Acme.Shop", "everywhere").
Names written(const SourceImports& imports) {
    Names lines;
    for (const ImportDirective& d : imports.directives) {
        std::string line;
        switch (d.kind) {
        case ImportDirective::Kind::type: line = "type "; break;
        case ImportDirective::Kind::package: line = "package "; break;
        case ImportDirective::Kind::members: line = "members of "; break;
        case ImportDirective::Kind::member: line = "member "; break;
        case ImportDirective::Kind::alias: line = "alias " + d.alias + " = "; break;
        }
        line += d.name;
        if (!d.scope.empty()) line += " in " + d.scope;
        if (d.global) line += " everywhere";
        lines.push_back(line);
    }
    return lines;
}

// A Java file's imports as written: single classes, whole packages, a
// static import's member and a type's members; what comments and text in
// quotes hold is no import.
TEST(SourceFacts, JavaImportsAsWritten) {
    const SourceImports imports = readSourceImports(
        "/*\n * Copyright (c) the authors. import not.This;\n */\n"
        "package org.acme.app;\n\n"
        "import java.util.List;\n"
        "import java.util.Map.Entry;  // a nested class\n"
        "import static java.util.Objects.requireNonNull;\n"
        "import static org.acme.net.Limits.*;\n"
        "import org.acme.net.*;\n"
        "import   org.acme . util.Helper ;\n"
        "import module java.base;\n\n"
        "/** Uses them; import not.That; */\n"
        "@SuppressWarnings(\"import x.Y;\")\n"
        "public class Client {\n    String s = \"import not.Either;\";\n}\n"
        "import after.TheClass;\n",
        2);
    EXPECT_EQ(written(imports),
              (Names{"type java.util.List", "type java.util.Map.Entry",
                     "member java.util.Objects.requireNonNull", "members of org.acme.net.Limits",
                     "package org.acme.net", "type org.acme.util.Helper"}));
    EXPECT_TRUE(imports.complete);
    // A text that ends among the imports may hold more further on.
    EXPECT_FALSE(readSourceImports("package a;\nimport b.C;\nimport d.", 2).complete);
    EXPECT_EQ(written(readSourceImports("import b.C;", 0)), Names{});
}

// A C# file's using directives, at its start and in its namespaces' heads
// (a block after a declaration too), each with the namespace whose block
// holds it; a using statement names nothing.
TEST(SourceFacts, CSharpUsingDirectivesAsWritten) {
    const SourceImports imports = readSourceImports(
        "// using Not.This;\n"
        "global using System.Numerics;\n"
        "using System;\n"
        "#if DEBUG\nusing System.Diagnostics;\n#endif\n"
        "using static System.Math;\n"
        "using Legacy = Acme.Legacy.Tariff;\n"
        "using Pairs = System.Collections.Generic.Dictionary<string, int>;\n"
        "using global::Acme.Common;\n"
        "[assembly: InternalsVisibleTo(\"Acme.Tests\")]\n"
        "extern alias Old;\n\n"
        "namespace Acme\n{\n    using Acme.Pricing;\n\n"
        "    namespace Shop.Cart\n    {\n        using Core = Acme.Core;\n    }\n"
        "    using After.Block;\n\n"
        "    /// <summary>A cart.</summary>\n"
        "    public class Cart\n    {\n        void F() { using (var x = Open()) {} }\n    }\n}\n"
        "namespace Acme.Later\n{\n    using Later.Tools;\n    enum Kind { A, B }\n}\n",
        1);
    EXPECT_EQ(written(imports),
              (Names{"package System.Numerics everywhere", "package System",
                     "package System.Diagnostics", "members of System.Math",
                     "alias Legacy = Acme.Legacy.Tariff",
                     "alias Pairs = System.Collections.Generic.Dictionary<string,int>",
                     "package Acme.Common", "package Acme.Pricing in Acme",
                     "alias Core = Acme.Core in Acme.Shop.Cart", "package After.Block in Acme",
                     "package Later.Tools in Acme.Later"}));
    // Each directive holds in its own block, and each block lies in the
    // one around it: Acme (1), Acme.Shop.Cart within it (2), Acme.Later (3).
    std::vector<int> blocks;
    for (const ImportDirective& d : imports.directives) blocks.push_back(d.block);
    EXPECT_EQ(blocks, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 3}));
    EXPECT_EQ(imports.blockParents, (std::vector<int>{-1, 0, 1, 0}));
    EXPECT_EQ((std::map<std::string, int>(imports.typeBlocks.begin(), imports.typeBlocks.end())),
              (std::map<std::string, int>{{"Acme.Cart", 1}, {"Acme.Later.Kind", 3}}));
    // A type declared in two blocks (a partial class, twins) lies in no
    // one of them.
    const SourceImports twice = readSourceImports(
        "namespace A { using X; public partial class P {} }\n"
        "namespace A { public partial class P {} public record struct R(int V); }\n", 1);
    EXPECT_EQ((std::map<std::string, int>(twice.typeBlocks.begin(), twice.typeBlocks.end())),
              (std::map<std::string, int>{{"A.P", -1}, {"A.R", 2}}));
    // Each type's number of type parameters, the least where a name has
    // several.
    const SourceImports generic = readSourceImports(
        "namespace Lib\n{\n"
        "    public interface IResolver<TSource, TDestination, TMember> where TSource : class {}\n"
        "    public class Map<TKey, TValue> : Base<Dictionary<TKey, TValue>> {}\n"
        "    public record Pair<[Marked(1, 2)] T>(T First, T Second);\n"
        "    public class Box {}\n    public class Box<T> {}\n"
        "    public sealed class Clock;\n    public class Plain : List<int> {}\n}\n",
        1);
    EXPECT_EQ((std::map<std::string, int>(generic.typeParameterCounts.begin(),
                                          generic.typeParameterCounts.end())),
              (std::map<std::string, int>{{"Lib.IResolver", 3},
                                          {"Lib.Map", 2},
                                          {"Lib.Pair", 1},
                                          {"Lib.Box", 0},
                                          {"Lib.Clock", 0},
                                          {"Lib.Plain", 0}}));
    EXPECT_EQ(written(readSourceImports("using static Acme.Store<int, List<string>>;\n", 1)),
              Names{"members of Acme.Store<int,List<string>>"});
    EXPECT_EQ(written(readSourceImports("namespace Acme.Shop;\nusing Acme.Pricing;\nclass Cart {}\n", 1)),
              Names{"package Acme.Pricing in Acme.Shop"});
}

// The literal that initialises a constant, as written; nothing when the
// initialiser is no literal, or when the name is assigned more than once.
TEST(SourceFacts, TheLiteralThatInitialisesAConstant) {
    const std::string source =
        "public class Limits {\n"
        "    // LIMIT = 5 was too low.\n"
        "    public static final int LIMIT = 100, STEP = 0x10;\n"
        "    public static final long FLOOR = -1L;\n"
        "    public static final double RATE = 1.5e-3;\n"
        "    public static final String AGENT = \"acme/1.0 \\\"beta\\\"\";\n"
        "    public static final char SEPARATOR = ';';\n"
        "    public static final boolean STRICT = true;\n"
        "    public static final int TWICE = LIMIT * 2;\n"
        "    private int count = 0;\n"
        "    void reset() { if (count == 3) count = 0; String s = \"STRICT = false\"; }\n"
        "    int Size => LIMIT;\n"
        "    static int low, high;\n"
        "    static { low = high = 7; }\n"
        "}\n";
    const std::map<std::string, std::string> literals{
        {"LIMIT", "100"},     {"STEP", "0x10"},    {"FLOOR", "-1L"},
        {"RATE", "1.5e-3"},   {"AGENT", "\"acme/1.0 \\\"beta\\\"\""},
        {"SEPARATOR", "';'"}, {"STRICT", "true"},    {"high", "7"},
        {"s", "\"STRICT = false\""}};
    const ConstantLiterals table = initialisingLiterals(source);
    for (const char* name : {"TWICE", "count", "Size", "MISSING", "low"})
        EXPECT_FALSE(table.contains(name)) << name;
    EXPECT_EQ(table, ConstantLiterals(literals.begin(), literals.end()));
}

}  // namespace

namespace {

// Each declared type as a line: its name, its type parameters, "own" when
// the outer types' parameters are out of its scope, and the functions it
// gives a body.
Names declared(const DeclaredTypes& types) {
    Names lines;
    for (const auto& [name, type] : types) {
        std::string line = name;
        for (const std::string& parameter : type.typeParameters) line += " <" + parameter + ">";
        if (type.ownScope) line += " own";
        for (const std::string& function : type.bodiedMembers) line += " {" + function + "}";
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Java types as their heads write them: a nested class sees its outer
// class's type parameters unless it is static, or a kind that always is;
// a class inside a method, and "X.class", declare nothing.
TEST(SourceFacts, JavaTypesAndTheirTypeParameters) {
    const DeclaredTypes types = readDeclaredTypes(
        "package a.b;\nimport java.util.List;\n"
        "/** class Fake<Q> {} */\n"
        "public class Box<@NonNull Item extends Comparable<? super Item>, K2> extends Base<Item> {\n"
        "    class Inner<E> { Object o = Box.class; }\n"
        "    static class Nested {}\n"
        "    @Deprecated(since = \"9\") private static final class Sealed {}\n"
        "    interface Visitor<R> { class Helper {} }\n"
        "    enum Mode { ON { void f() {} }, OFF }\n"
        "    record Pair<A, B>(A a, B b) {}\n"
        "    @interface Note {}\n"
        "    <Elem> Elem first(List<Elem> l) { class Local<Z> {} return null; }\n"
        "    String text = \"class Quoted<Y> {\";\n"
        "}\n"
        "interface Top<T> { default T get() { return null; } }\n",
        2);
    EXPECT_EQ(declared(types),
              (Names{"a.b.Box <Item> <K2>", "a.b.Box.Inner <E>", "a.b.Box.Mode own",
                     "a.b.Box.Nested own", "a.b.Box.Note own", "a.b.Box.Pair <A> <B> own",
                     "a.b.Box.Sealed own", "a.b.Box.Visitor <R> own",
                     "a.b.Box.Visitor.Helper own", "a.b.Top <T>"}));
}

// C# types in their namespaces: nested types see their outer types' type
// parameters; an interface's functions with a body (default members) are
// told from those without.
TEST(SourceFacts, CSharpTypesTypeParametersAndDefaultMembers) {
    const DeclaredTypes types = readDeclaredTypes(
        "using System;\nnamespace Acme.Core\n{\n"
        "    [Serializable] public class Bag<in TKey, out TValue> where TValue : class\n"
        "    {\n        public class Inner { }\n"
        "        public T Get<T>(T x) where T : struct { return x; }\n    }\n"
        "    public interface ILog\n    {\n"
        "        void Log(string text);\n"
        "        void Warn(string text, int level) { Log(text); }\n"
        "        string Name => \"log\";\n"
        "        int Level { get; set; }\n"
        "        int Size { get { return 1; } }\n"
        "        int Depth { get => 2; }\n"
        "        event Action Changed;\n"
        "        T Pick<T>(Func<T, bool> test) where T : class => default;\n"
        "        void Clear();\n"
        "        static void Reset() { }\n"
        "    }\n"
        "    namespace Inside { record struct Point<P>(P X); }\n"
        "}\n"
        "namespace Other;\npublic interface IEmpty { }\n",
        1);
    EXPECT_EQ(declared(types),
              (Names{"Acme.Core.Bag`2 <TKey> <TValue>", "Acme.Core.Bag`2.Inner",
                     "Acme.Core.ILog {Warn/2} {Name} {Size} {Depth} {Pick/1} {Reset/0}", "Acme.Core.Inside.Point`1 <P>",
                     "Other.IEmpty"}));
    EXPECT_EQ(declared(readDeclaredTypes("class A<T> {}", 0)), Names{});
}

}  // namespace

namespace {

// Each class head as a line: its whole name and its template parameters.
Names heads(const SourceImports& facts) {
    Names lines;
    for (const auto& [name, head] : facts.classHeads) {
        std::string line = name;
        for (const std::string& parameter : head.parameters) line += " " + parameter;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A C++ text's using directives and declarations at a namespace's level,
// its inline namespaces and its class heads, as written; what comments,
// text in quotes, a body other than a namespace's or a class's, a later
// branch of a conditional and "#if 0" hold counts for nothing.
TEST(SourceFacts, CppScopesAsWritten) {
    const std::string text =
        "// using namespace not::This;\n"
        "#define OPEN(x) namespace x { using namespace not::Either;\n"
        "#if 0\nnamespace hidden { class Gone {}; }\n#else\n"
        "namespace wire {\n#endif\n"
        "using namespace lib::io;\n"
        "inline namespace v2 { class Packet {}; }\n"
        "const char* s = R\"x(namespace raw { class Fake {}; })x\";\n"
        "int n = 1'000;\n"
        "namespace deep::inline v3 { using lib::Buf; }\n"
        "void f() { using namespace not::InABody; struct Local {}; }\n"
        "#ifdef A\nclass Frame : public A {\n#else\nclass Frame {\n#endif\n"
        "public:\n    class Part {};\n"
        "Q_SIGNALS:\n    template <typename T, int N = 3> struct Slot : Base<T> { T held; };\n"
        "};\n"
        "template <class K, class... Vs>\nclass EXPORT_API Map final : public Frame::Part {};\n"
        "template <>\nclass Map<int> {};\n"
        "namespace {\nclass Hidden {};\n}\n"
        "enum class Colour { red };\n"
        "}\n"
        "using ::top::Thing;\n";
    const SourceImports facts = readSourceImports(text, 0);
    EXPECT_EQ(written(facts), (Names{"package lib::io in wire", "type lib::Buf in wire::deep::v3",
                                     "type top::Thing"}));
    EXPECT_EQ(facts.inlineNamespaces, (Names{"wire::v2", "wire::deep::v3"}));
    EXPECT_EQ(heads(facts), (Names{"wire::Frame", "wire::Frame::Part", "wire::Frame::Slot T N",
                                   "wire::Map K Vs", "wire::Map<int>", "wire::v2::Packet"}));
    // Each directive holds from its end on.
    ASSERT_EQ(facts.directives.size(), 3u);
    EXPECT_EQ(facts.directives[0].at, text.find("lib::io;") + 7);
    EXPECT_LT(facts.classHeads.at("wire::Frame").at, text.find("class Frame {"));
}

}  // namespace
