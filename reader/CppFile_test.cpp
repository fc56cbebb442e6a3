/*
 * Checks what the source reader makes of C++, Java and C# text by parsing small sources through
 * ParsedSource and inspecting the model it fills. Each test sets any settings first, then calls
 * parse with a file name and the text. The file name's extension decides the language code the
 * tests check. Classes land in a package: "proj" with two arguments, "(default)" when the third
 * argument is empty, or the one a Java package line or C# namespace names. cls looks classes up by
 * package and qualified name and member looks members up by name, both giving null where nothing
 * was recorded; variables and free functions gather in a per-package "(<package>  globals)"
 * record, and several parse calls on one ParsedSource share its classes.
 */
#include "reader/CppFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "VelkLib/VelkError.h"
#include "model/ClassList.h"
#include "model/SpecialisationNames.h"
#include "reader/ParserTestSupport.h"

#include <set>

using ::testing::ElementsAre;

namespace {

// The class's base names as they stand without template arguments: a C++
// base keeps its arguments ("Base<T>"), which a specialisation may need.
std::set<std::string> plainBases(const CppClass* cls) {
    std::set<std::string> names;
    // Keys of getBases are the base names as recorded. Stripping their arguments lets a test match
    // a base whatever its arguments were, so "std::conditional<(sizeof(T) < 4), Small, Big>::type"
    // is expected to come out as "std::conditional::type". The set also folds two bases that
    // differ only in their arguments into one name.
    for (const auto& base : cls->getBases()) names.insert(withoutTemplateArguments(base.first));
    return names;
}

// Shared by the first two tests: one header mixing doc comments, a pure virtual function with a
// default argument, operators, a declarator list with a pointer and an array, a nested struct, a
// friend, a bit-field, two bases with access and virtual words, definitions outside the class, a
// forward declaration, a global variable and a free function.
const char* const kCppSource = R"(// Shapes of the drawing library.
#include <vector>

/** Something that can be drawn. */
class Shape {
public:
    /** Creates an empty shape. */
    Shape();
    virtual ~Shape();
    /** Draws onto the canvas.
     * Returns false on failure. */
    virtual bool draw(Canvas& canvas, int layer = 0) const = 0;
    bool operator==(const Shape& other) const;
    Shape& operator()(int a, int b);
protected:
    int x, *y, z[4];
private:
    struct Cache {
        int hits;
    };
    friend class Renderer;
    unsigned flags : 3;
};

/** A circle. */
class Circle : public Shape, private virtual Counted {
public:
    Circle(double r) : radius(r), area{0} { }
    double radius;
};

/** Draws with the default canvas. */
bool Shape::draw(Canvas& canvas, int layer = 0) const { return true; }
Shape::Shape() : x(0) {}
Shape::~Shape() {}

class Forward;
int globalCount = 3;
void freeFunction(int a, const std::vector<int>& v);
)";

TEST(CppFileTest, ReadsARealisticCppFile) {
    // A fresh ParsedSource per test keeps classes, warnings and packages from leaking between
    // cases; parse with two arguments puts the classes into the "proj" package.
    ParsedSource p;
    p.parse("shapes.h", kCppSource);
    // The streamed message is built only when the expectation fails, that is when warnings holds
    // something, so front() is not called on an empty vector; the same pattern recurs in the tests
    // below.
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();

    CppClass* shape = p.cls("proj", "Shape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getComment(), "Something that can be drawn.<BR>\n");
    EXPECT_EQ(shape->getKind(), "class");
    // Members keep source order. Constructors and destructors are named after the class, operators
    // carry no blank before their symbols, and "int x, *y, z[4]" yields three members; the nested
    // struct, the friend and the access labels add none.
    EXPECT_THAT(p.memberNames(shape), ElementsAre("Shape", "~Shape", "draw", "operator==",
                                                  "operator()", "x", "y", "z", "flags"));
    CppClassMember* draw = p.member(shape, "draw");
    // A two-line comment gives two "<BR>\n" breaks, and the leading "*" of its second line is
    // dropped.
    EXPECT_EQ(draw->getComment(), "Draws onto the canvas.<BR>\nReturns false on failure.<BR>\n");
    EXPECT_EQ(draw->getAccess(), "public");
    EXPECT_TRUE(draw->hasArgumentList());
    EXPECT_THAT(draw->getArguments(), ElementsAre("Canvas& canvas", "int layer = 0"));
    // The stored declaration keeps "virtual", the default argument and the pure specifier "= 0",
    // as written in the class.
    EXPECT_EQ(draw->getDeclaration(), "virtual bool draw(Canvas& canvas, int layer = 0) const = 0;");
    EXPECT_EQ(p.member(shape, "Shape")->getComment(), "Creates an empty shape.<BR>\n");
    EXPECT_EQ(p.member(shape, "~Shape")->getDeclaration(), "virtual ~Shape();");
    EXPECT_EQ(p.member(shape, "x")->getAccess(), "protected");
    // Each declarator gets its own declaration with the shared type "int" and only its own marks:
    // the "*" stays with y and the "[4]" with z.
    EXPECT_EQ(p.member(shape, "y")->getDeclaration(), "int *y;");
    EXPECT_EQ(p.member(shape, "z")->getDeclaration(), "int z[4];");
    EXPECT_FALSE(p.member(shape, "z")->hasArgumentList());
    // The bit-field width stays in the declaration, and flags, written after "private:", reports
    // that access.
    EXPECT_EQ(p.member(shape, "flags")->getDeclaration(), "unsigned flags : 3;");
    EXPECT_EQ(p.member(shape, "flags")->getAccess(), "private");

    // Nested classes are named with "::" after their holder; getText gives the holder's name.
    CppClass* cache = p.cls("proj", "Shape::Cache");
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->getText(), "Shape");
    // A struct's members default to public access.
    EXPECT_EQ(p.member(cache, "hits")->getAccess(), "public");
    // A friend declaration names a class but creates no record for it.
    EXPECT_EQ(p.cls("proj", "Renderer"), nullptr);

    CppClass* circle = p.cls("proj", "Circle");
    ASSERT_NE(circle, nullptr);
    // The base map is keyed by the bare name: "public", "private" and "virtual" are not part of
    // the key, so two bases give two entries.
    EXPECT_EQ(circle->getBases().size(), 2u);
    EXPECT_TRUE(circle->getBases().count("Shape"));
    EXPECT_TRUE(circle->getBases().count("Counted"));
    EXPECT_THAT(p.memberNames(circle), ElementsAre("Circle", "radius"));
    EXPECT_THAT(p.member(circle, "Circle")->getArguments(), ElementsAre("double r"));

    // Package-level variables and functions gather in one record per package, named "(" + package
    // + "  globals)" with two blanks, as the lookups spell it.
    CppClass* globals = p.cls("proj", "(proj  globals)");
    ASSERT_NE(globals, nullptr);
    EXPECT_THAT(p.memberNames(globals), ElementsAre("globalCount", "freeFunction"));
    EXPECT_EQ(p.member(globals, "globalCount")->getAccess(), "");
    // Globals carry no access word, and the initialiser "= 3" is left out of the stored
    // declaration.
    EXPECT_EQ(p.member(globals, "globalCount")->getDeclaration(), "int globalCount;");
    // A forward declaration alone creates no class.
    EXPECT_EQ(p.cls("proj", "Forward"), nullptr);
    EXPECT_TRUE(p.packages.at("proj"));
    // File names are stored with the package in front, here "proj/" before the parsed name.
    EXPECT_EQ(shape->getFileNames().front(), "proj/shapes.h");
}

TEST(CppFileTest, OutOfClassDefinitionsMergeWithDeclarations) {
    ParsedSource p;
    p.parse("shapes.h", kCppSource);
    CppClass* shape = p.cls("proj", "Shape");
    // The definition adds no second draw, keeps the longer declaration and
    // the first comment, and the destructor stays apart from the constructor.
    EXPECT_EQ(p.memberNames(shape).size(), 9u);
    EXPECT_EQ(p.member(shape, "draw")->getComment(),
              "Draws onto the canvas.<BR>\nReturns false on failure.<BR>\n");
    // The nine names counted match the nine listed in the previous test, so the definitions of
    // draw, the constructor and the destructor joined existing entries; the destructor's argument
    // list stays empty.
    EXPECT_EQ(p.member(shape, "~Shape")->getArguments().size(), 0u);
}

// A Java class with a package line, an import, an annotation, a bounded type parameter, one
// superclass and two interfaces, a static initialiser, a method with a throws clause and a body, a
// nested enum whose constants take arguments, a nested interface and a member with no access word.
const char* const kJavaSource = R"(package com.acme.util;

import java.util.List;

/** A list that remembers its maximum. */
@SuppressWarnings("unchecked")
public final class MaxList<T extends Comparable<T>> extends BaseList<T> implements Iterable<T>, Sized {
    /** The largest element so far. */
    private T max;
    protected static int count = 0;
    static { count = 1; }

    /** Adds one element. */
    @Override
    public boolean add(T item) throws IllegalStateException {
        if (max == null || item.compareTo(max) > 0) { max = item; }
        return true;
    }

    /** Colours. */
    public enum Colour {
        /** The first. */
        RED(1), GREEN(2);
        private final int code;
        Colour(int c) { code = c; }
    }

    interface Listener { void changed(MaxList<?> list); }

    int size() { return 0; }
}
)";

TEST(CppFileTest, ReadsARealisticJavaFile) {
    ParsedSource p;
    p.parse("MaxList.java", kJavaSource);
    // A ".java" file name gives language 2; the C# test below expects 1 and a name without
    // extension 0.
    EXPECT_EQ(p.language, 2);
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The package comes from the package line rather than the parse call, so the class is looked
    // up under "com.acme.util".
    CppClass* list = p.cls("com.acme.util", "MaxList");
    // On failure the assertion prints every class name recorded, which shows under what name the
    // class ended up.
    ASSERT_NE(list, nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_EQ(list->getComment(), "A list that remembers its maximum.<BR>\n");
    EXPECT_TRUE(list->getBases().count("BaseList"));
    // Names after "implements" are marked as interfaces in the base map and the one after
    // "extends" is not; bases are keyed without type arguments, so "BaseList<T>" is found as
    // "BaseList".
    EXPECT_TRUE(list->getBases().at("Iterable")->isInterface());
    EXPECT_TRUE(list->getBases().at("Sized")->isInterface());
    EXPECT_FALSE(list->getBases().at("BaseList")->isInterface());
    // The static initialiser, the nested enum and the nested interface are not members, and the
    // method body is skipped, so nothing inside it is read as a member.
    EXPECT_THAT(p.memberNames(list), ElementsAre("max", "count", "add", "size"));
    EXPECT_EQ(p.member(list, "max")->getAccess(), "private");
    EXPECT_EQ(p.member(list, "max")->getComment(), "The largest element so far.<BR>\n");
    EXPECT_EQ(p.member(list, "count")->getAccess(), "protected");
    EXPECT_EQ(p.member(list, "add")->getComment(), "Adds one element.<BR>\n");
    EXPECT_EQ(p.member(list, "add")->getAccess(), "public");
    // A Java member without an access word keeps an empty access string rather than a default.
    EXPECT_EQ(p.member(list, "size")->getAccess(), "");

    // Java nested types are named with "." after their holder where C++ ones use "::"; the enum's
    // kind is "enum".
    CppClass* colour = p.cls("com.acme.util", "MaxList.Colour");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getKind(), "enum");
    EXPECT_EQ(colour->getText(), "MaxList");
    // The members after the constants are the enum's too.
    EXPECT_THAT(p.memberNames(colour), ElementsAre("RED", "GREEN", "code", "Colour"));
    // The doc comment before the first constant belongs to that constant.
    EXPECT_EQ(p.member(colour, "RED")->getComment(), "The first.<BR>\n");

    CppClass* listener = p.cls("com.acme.util", "MaxList.Listener");
    ASSERT_NE(listener, nullptr);
    // A nested interface is recorded as a class flagged as an interface, and its single method is
    // its member.
    EXPECT_TRUE(listener->isInterface());
    EXPECT_THAT(p.memberNames(listener), ElementsAre("changed"));
    EXPECT_TRUE(p.packages.at("com.acme.util"));
}

// A C# file with using lines, two block namespaces, XML and block doc comments, attributes, a
// sealed class with a base class and an interface, an auto-property, a readonly field with an
// initialiser, an event, a method with a string default, an operator, a generic method with a
// where clause, a nested enum with an underlying type, an interface and a struct.
const char* const kCSharpSource = R"(using System;
using System.Collections.Generic;

namespace Acme.Billing
{
    /// <summary>An invoice.</summary>
    [Serializable]
    public sealed class Invoice : DocumentBase, IPrintable
    {
        /** Number of lines. */
        [Obsolete("use Lines")]
        public int Count { get; set; }
        private readonly List<Line> lines = new List<Line>();
        public event EventHandler Changed;

        /** Prints the invoice. */
        public void Print(int copies, string printer = "default") { }

        internal static Invoice operator +(Invoice a, Invoice b) { return a; }

        public T Find<T>(Func<T, bool> test) where T : Line, new() { return null; }

        public enum State : byte { Open = 1, Paid }
    }

    public interface IPrintable { void Print(int copies, string printer); }
}

namespace Acme.Other
{
    struct Point { public int X; }
}
)";

TEST(CppFileTest, ReadsARealisticCSharpFile) {
    ParsedSource p;
    p.parse("Invoice.cs", kCSharpSource);
    // A ".cs" file name gives language 1.
    EXPECT_EQ(p.language, 1);
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The block namespace "Acme.Billing" serves as the package for the classes inside it.
    CppClass* invoice = p.cls("Acme.Billing", "Invoice");
    ASSERT_NE(invoice, nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_TRUE(invoice->getBases().count("DocumentBase"));
    EXPECT_TRUE(invoice->getBases().count("IPrintable"));
    // Property, field, event, method, operator and generic method become members in source order;
    // the operator is named "operator+" with no blank, the where clause leaves "Find" as the name,
    // and the nested enum is not a member.
    EXPECT_THAT(p.memberNames(invoice),
                ElementsAre("Count", "lines", "Changed", "Print", "operator+", "Find"));
    // The attribute between a comment and its member does not lose the comment.
    EXPECT_EQ(p.member(invoice, "Count")->getComment(), "Number of lines.<BR>\n");
    EXPECT_EQ(p.member(invoice, "lines")->getAccess(), "private");
    // The access word moves out of the declaration into getAccess, while "readonly" stays and the
    // "= new List<Line>()" initialiser is dropped.
    EXPECT_EQ(p.member(invoice, "lines")->getDeclaration(), "readonly List<Line> lines;");
    // A string default keeps its quotes inside the argument text.
    EXPECT_THAT(p.member(invoice, "Print")->getArguments(),
                ElementsAre("int copies", "string printer = \"default\""));
    EXPECT_EQ(p.member(invoice, "Print")->getComment(), "Prints the invoice.<BR>\n");

    // A C# nested type is named with "." as a Java one is; its enum values become members and ":
    // byte" adds none.
    CppClass* state = p.cls("Acme.Billing", "Invoice.State");
    ASSERT_NE(state, nullptr);
    EXPECT_THAT(p.memberNames(state), ElementsAre("Open", "Paid"));
    EXPECT_TRUE(p.cls("Acme.Billing", "IPrintable")->isInterface());
    // The package ends with its namespace.
    ASSERT_NE(p.cls("Acme.Other", "Point"), nullptr);
    // A struct member written "public" reports that access; each namespace read gives its own
    // entry in packages.
    EXPECT_EQ(p.member(p.cls("Acme.Other", "Point"), "X")->getAccess(), "public");
    EXPECT_TRUE(p.packages.at("Acme.Billing"));
    EXPECT_TRUE(p.packages.at("Acme.Other"));
}

TEST(CppFileTest, FilesLanguagesAndPackages) {
    {
        ParsedSource p;
        p.parse("a.h", "/**NODOCUMENT**/\nclass A { int x; };\n");
        EXPECT_EQ(p.classes.size(), 0u);
        EXPECT_TRUE(p.packages.empty());
    }
    {
        ParsedSource p;
        // The extension is matched without regard to case, and an empty third argument places the
        // class in the "(default)" package.
        p.parse("Upper.JAVA", "class A { int x; }\n", "");
        EXPECT_EQ(p.language, 2);
        EXPECT_NE(p.cls("(default)", "A"), nullptr);
    }
    {
        ParsedSource p;
        p.parse("noext", "class A { int x; };\nint g;\n", "");
        // A file name without an extension gives language 0, and the C++ forms in it are still
        // read.
        EXPECT_EQ(p.language, 0);
        EXPECT_NE(p.cls("(default)", "A"), nullptr);
        // The globals record puts the package's own name inside it, so for "(default)" it reads
        // "((default)  globals)".
        EXPECT_NE(p.cls("(default)", "((default)  globals)"), nullptr) << "the package's record";
    }
}

TEST(CppFileTest, TypedefsAndEnums) {
    ParsedSource p;
    // Typedefs of many shapes: a tagged struct with two names, function pointers with and without
    // a calling convention, a plain alias, a pointer to an incomplete struct, an enum with a
    // variable, an anonymous enum, an enum alias, and function pointer types whose return type or
    // name is wrapped in unexpanded macros.
    p.parse("t.h", R"(
/** A tagged struct. */
typedef struct tag { int a; } A, *PA;
typedef void (*Callback)(int);
typedef int (__stdcall *StdCallback)(void*);
typedef unsigned long ulong;
typedef struct other *POTHER;
enum Mode {
    /** Reading. */
    READ = 1,
    WRITE
} currentMode;
enum { HIDDEN_A, HIDDEN_B };
typedef enum Unused Unused_t;
typedef EGLBoolean (EGLAPIENTRYP PFNINITPROC) (EGLDisplay dpy, EGLint *major);
typedef const char *(EGLAPIENTRYP PFNQUERYPROC) (EGLDisplay dpy, EGLint name);
typedef void *(ALLOC_SIZE(1) XMLCALL *xmlMallocFunc)(size_t size);
typedef BOOST_TYPEOF(f) (*Deduced)(int);
typedef components<SYNTAX(CC, EMPTY) (T0, T1 ELL) CV, L> Components;
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The tagged struct is recorded under its tag with its own members, apart from the typedef
    // names.
    ASSERT_NE(p.cls("proj", "tag"), nullptr);
    EXPECT_THAT(p.memberNames(p.cls("proj", "tag")), ElementsAre("a"));
    ASSERT_NE(p.cls("proj", "A"), nullptr);
    // A typedef name becomes a class of kind "typedef" and takes the doc comment written before
    // the typedef.
    EXPECT_EQ(p.cls("proj", "A")->getKind(), "typedef");
    EXPECT_EQ(p.cls("proj", "A")->getComment(), "A tagged struct.<BR>\n");
    // A typedef's class holds one member named like it; for PA the declaration names the struct by
    // its tag and drops "struct" and the body: "typedef tag *PA;".
    EXPECT_EQ(p.member(p.cls("proj", "PA"), "PA")->getDeclaration(), "typedef tag *PA;");
    // Each typedef name must be recorded, including those whose declarations hide the name behind
    // calling conventions or unexpanded macro words in parentheses.
    for (const char* name : {"Callback", "StdCallback", "ulong", "POTHER", "Unused_t", "PFNINITPROC",
                             "PFNQUERYPROC", "xmlMallocFunc", "Deduced", "Components"})
        EXPECT_NE(p.cls("proj", name), nullptr) << name;
    // Spacing is normalised: the blank between "void" and "(*Callback)" in the source is gone in
    // the stored declaration.
    EXPECT_EQ(p.member(p.cls("proj", "Callback"), "Callback")->getDeclaration(),
              "typedef void(*Callback)(int);");
    // The word before the parenthesised name is the return type and must not become a typedef of
    // its own.
    EXPECT_EQ(p.cls("proj", "EGLBoolean"), nullptr) << "the return type names no typedef";
    CppClass* mode = p.cls("proj", "Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_THAT(p.memberNames(mode), ElementsAre("READ", "WRITE"));
    EXPECT_EQ(p.member(mode, "READ")->getComment(), "Reading.<BR>\n");
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // A variable declared after an enum's closing brace is a global whose declaration names the
    // enum by its tag: "Mode currentMode;".
    EXPECT_EQ(p.member(globals, "currentMode")->getDeclaration(), "Mode currentMode;");
    // Unnamed types are left out unless includeAnonymous is set, as the next test does.
    EXPECT_EQ(p.cls("proj", "anonymous_enum_1"), nullptr) << "anonymous types are skipped by default";
}

TEST(CppFileTest, AnonymousTypesAreNamedPerHolder) {
    ParsedSource p;
    // Set before parse, so unnamed types are kept under generated names.
    p.settings.includeAnonymous = true;
    p.parse("anon.h", R"(
class Outer {
    struct { int a; } first;
    struct { int b; } second;
    union { int c; float d; };
};
enum { ONE, TWO };
)");
    // Generated names count per holder and per kind: Outer gets anonymous_struct_1,
    // anonymous_struct_2 and anonymous_union_1, while the top-level enum starts again at
    // anonymous_enum_1.
    EXPECT_NE(p.cls("proj", "Outer::anonymous_struct_1"), nullptr);
    EXPECT_NE(p.cls("proj", "Outer::anonymous_struct_2"), nullptr);
    EXPECT_NE(p.cls("proj", "Outer::anonymous_union_1"), nullptr);
    ASSERT_NE(p.cls("proj", "anonymous_enum_1"), nullptr);
    // The variables of the anonymous structs are members of Outer; the union declares no variable,
    // and its fields c and d are not listed here.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Outer")), ElementsAre("first", "second"));
    // The member's declaration names its type by the generated name, qualified by the holder.
    EXPECT_EQ(p.member(p.cls("proj", "Outer"), "first")->getDeclaration(),
              "Outer::anonymous_struct_1 first;");
}

TEST(CppFileTest, DocumentMarkersAndNamespaces) {
    ParsedSource p;
    // The marker is a setting applied at parse time; a class whose name is preceded by it is
    // dropped.
    p.settings.noDocumentMarker = "NODOC";
    p.parse("m.h", R"(
class NODOC Hidden { public: void f(); };
namespace lib {
    class Visible { void g(); };
}
extern "C" {
    int cfunc(int);
}
int after;
)");
    EXPECT_EQ(p.cls("proj", "Hidden"), nullptr);
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // Dropping the marked class drops its body too: its function f does not spill into the
    // globals.
    EXPECT_EQ(p.member(globals, "f"), nullptr) << "members of a skipped class are not globals";
    // The extern "C" block is read through, so its function is a global, and reading goes on after
    // its closing brace.
    EXPECT_NE(p.member(globals, "cfunc"), nullptr);
    EXPECT_NE(p.member(globals, "after"), nullptr);
    // A named namespace is recorded as a class flagged as a namespace, and classes inside it are
    // named with its name and "::" in front.
    ASSERT_NE(p.cls("proj", "lib"), nullptr);
    EXPECT_TRUE(p.cls("proj", "lib")->isNamespace());
    EXPECT_NE(p.cls("proj", "lib::Visible"), nullptr);

    ParsedSource only;
    // With onlyDocumentMarker set, only classes marked with it are read, together with their
    // nested classes; a marked class inside an unmarked namespace still counts.
    only.settings.onlyDocumentMarker = "DOC";
    only.parse("o.h", "class DOC Kept { class Inner {}; };\nclass Dropped { int x; };\n"
                      "namespace n { class DOC InSpace {}; }\n");
    EXPECT_NE(only.cls("proj", "Kept"), nullptr);
    EXPECT_NE(only.cls("proj", "Kept::Inner"), nullptr);
    EXPECT_EQ(only.cls("proj", "Dropped"), nullptr);
    EXPECT_NE(only.cls("proj", "n::InSpace"), nullptr);

    ParsedSource global;
    // With namespacesGlobal set, namespace names do not qualify the classes inside, and the
    // anonymous namespace's variable lands among the globals.
    global.settings.namespacesGlobal = true;
    global.parse("g.h", "namespace a { class First {}; }\nnamespace { int hidden; }\nclass Second {};\n");
    // The class right after the namespace's opening brace must still be read, and without an "a::"
    // prefix.
    EXPECT_NE(global.cls("proj", "First"), nullptr) << "the body's first token is kept";
    EXPECT_NE(global.cls("proj", "Second"), nullptr);
    EXPECT_NE(global.member(global.cls("proj", "(proj  globals)"), "hidden"), nullptr);

    // A namespace named like a class of another file still ends at its "}".
    ParsedSource shared;
    // The same ParsedSource reads two files in turn; after the first, "lib::result_of" exists as a
    // struct.
    shared.parse("a.h", "namespace lib { struct result_of { int r; }; }\n");
    // Here result_of is reopened as a namespace; it must close at its own "}" so that aux stays
    // inside lib and X is named "lib::aux::X", with no warning.
    shared.parse("b.h", "namespace lib { namespace result_of { }\nnamespace aux { struct X { }; } }\n");
    EXPECT_TRUE(shared.warnings.empty()) << shared.warnings.front();
    EXPECT_NE(shared.cls("proj", "lib::aux::X"), nullptr);
}

TEST(CppFileTest, FrameworkMacrosLeaveNoTrace) {
    ParsedSource p;
    // Message-map blocks, dynamic-creation macros, interface maps and method-declaring macro
    // calls, none of them defined in the text.
    p.parse("mfc.cpp", R"(
BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
    ON_COMMAND(ID_OPEN, OnOpen)
END_MESSAGE_MAP()

class CView : public CWnd {
    /** Lost with the macro. */
    DECLARE_DYNCREATE(CView)
    void plain();
    BEGIN_COM_MAP(CView)
        COM_INTERFACE_ENTRY(IView)
    END_COM_MAP_STATIC()
    STDMETHOD(Open)(LPCSTR name) PURE;
    STDMETHOD_(ULONG, AddRef)();
};
STDMETHODIMP_(ULONG) CView::Release() { return 0; }
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* view = p.cls("proj", "CView");
    ASSERT_NE(view, nullptr);
    // The map blocks and DECLARE_DYNCREATE leave no members; the STDMETHOD forms become the
    // methods they name, and the definition of CView::Release outside the class adds Release to it
    // although the class never declared it.
    EXPECT_THAT(p.memberNames(view), ElementsAre("plain", "Open", "AddRef", "Release"));
    // The doc comment before the dropped macro is lost with it instead of passing to the next
    // member.
    EXPECT_EQ(p.member(view, "plain")->getComment(), "");
    // STDMETHOD(Open) is rewritten with STDMETHODIMP as its return word, and the trailing PURE
    // stays.
    EXPECT_EQ(p.member(view, "Open")->getDeclaration(), "STDMETHODIMP Open(LPCSTR name) PURE;");
    EXPECT_EQ(p.member(view, "AddRef")->getDeclaration(), "ULONG AddRef();");
    // The macro's first argument becomes the return type, both in the class for AddRef and in the
    // definition outside for Release, whose body is dropped.
    EXPECT_EQ(p.member(view, "Release")->getDeclaration(), "ULONG Release();");
    // The message map at file level leaves no globals, so no globals record exists at all.
    EXPECT_EQ(p.cls("proj", "(proj  globals)"), nullptr);

    ParsedSource open;
    // A begin-map block with no end macro before the text runs out throws VelkFileError rather
    // than leaving a warning.
    EXPECT_THROW(open.parse("m.cpp", "BEGIN_MESSAGE_MAP(A, B)\nON_X()\n"), VelkFileError);
}

TEST(CppFileTest, ModernCodeAndMendedCases) {
    ParsedSource p;
    // A template default with ">" inside parentheses, an attribute, "final", a trailing return
    // type, operator>, a ">>" closing nested arguments, a lambda initialiser with braces and ">",
    // a conditional in a declarator list, and a constructor with brace initialisers.
    p.parse("modern.h", R"(
template <typename T, typename = std::enable_if_t<(sizeof(T) > 4)>>
class [[nodiscard]] Box final : public Base<T> {
public:
    auto get() const -> const T& { return value; }
    bool operator>(const Box& other) const;
    std::vector<std::pair<int, int>> pairs;
    std::function<void(int)> callback = [](int x) { if (x > 1) {} };
    int a = b > c ? 1 : 2, d;
    Box() : value{}, pairs{{1, 2}} {}
private:
    T value;
};
typedef void (*Fn)(int);
namespace { int hidden; }
)");
    CppClass* box = p.cls("proj", "Box");
    ASSERT_NE(box, nullptr) << ::testing::PrintToString(p.classNames());
    // The base keeps its arguments, "Base<T>", so it is looked up through plainBases.
    EXPECT_TRUE(plainBases(box).count("Base"));
    // No ">" ends the class or a member early: "a = b > c ? 1 : 2, d" still makes two members, and
    // the lambda's braces open no body.
    EXPECT_THAT(p.memberNames(box),
                ElementsAre("get", "operator>", "pairs", "callback", "a", "d", "Box", "value"));
    EXPECT_EQ(p.member(box, "value")->getAccess(), "private");
    // The typedef and the anonymous namespace after the class are still reached, so the class
    // closed where it should.
    EXPECT_NE(p.cls("proj", "Fn"), nullptr);
}

TEST(CppFileTest, CodeAfterAOneLineCommentIsRead) {
    ParsedSource p;
    p.parse("one.h", R"(/** one-liner */ int x4;
int a /** mid */ , b;
/** T */ class T { int t; };
#define MODE_A 0 /**< first mode */
#define MODE_B 1 ///< second mode
/** A widget. */ class W : public T { int w; };
/** Last. */ int last;
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // Code after a one-line comment is read as usual: four globals, with the two classes kept
    // apart from them.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("x4", "a", "b", "last"));
    EXPECT_EQ(p.member(globals, "x4")->getComment(), "one-liner<BR>\n");
    // The comment between "a" and the comma attaches to b, the declarator after it.
    EXPECT_EQ(p.member(globals, "b")->getComment(), "mid<BR>\n");
    EXPECT_EQ(p.member(globals, "last")->getComment(), "Last.<BR>\n");
    ASSERT_NE(p.cls("proj", "T"), nullptr);
    // A class comment on the same line as its class is taken whole: "T<BR>\n".
    EXPECT_EQ(p.cls("proj", "T")->getComment(), "T<BR>\n");
    CppClass* w = p.cls("proj", "W");
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_EQ(w->getComment(), "A widget.<BR>\n");
    // The class after a same-line comment keeps its base and body.
    EXPECT_TRUE(w->getBases().count("T"));
    EXPECT_THAT(p.memberNames(w), ElementsAre("w"));
    // The comment after a define documents it, and is not part of its body.
    ASSERT_TRUE(p.macros.count("MODE_A"));
    // The trailing comment is not part of the macro body, which keeps only "0".
    EXPECT_EQ(p.macros.at("MODE_A").getBody(), "0");
    // A macro's comment is stored plain, without the "<BR>\n" that member and class comments
    // carry.
    EXPECT_EQ(p.macros.at("MODE_A").getComment(), "first mode");
    // The "///<" form is cut from the body the same way.
    EXPECT_EQ(p.macros.at("MODE_B").getBody(), "1");
}

TEST(CppFileTest, TodaysJavaIsReadWhole) {
    ParsedSource p;
    // Java features: a sealed interface with permits, a record with components, a non-sealed class
    // whose base is a member type of a generic, a text block holding quotes and an escaped triple
    // quote, a lambda field, and an enum whose constant has an annotation, arguments and a body.
    p.parse("Shapes.java", R"(package geo;

/** A shape. */
public sealed interface Shape permits Circle, Square {
    double area();
}

/** A circle. */
public record Circle(double radius) implements Shape {
    public double area() { return Math.PI * radius * radius; }
}

public non-sealed class Square extends Base<Square, String>.Part implements Shape {
    private static final String HELP = """
        Squares "have" four sides; \"""
        """;
    private final Comparator<String> order = (a, b) -> { return a.compareTo(b); };
    public double area() { return 1; }
}

public enum Unit {
    @Deprecated METRE("m") { String show() { return "m"; } },
    FOOT("ft");
    private final String symbol;
    Unit(String symbol) { this.symbol = symbol; }
    /** The symbol. */
    public String symbol() { return symbol; }
}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    ASSERT_NE(p.cls("geo", "Shape"), nullptr);
    // The names after "permits" are subclasses, not bases, so the sealed interface has none.
    EXPECT_TRUE(p.cls("geo", "Shape")->getBases().empty());
    CppClass* circle = p.cls("geo", "Circle");
    ASSERT_NE(circle, nullptr) << ::testing::PrintToString(p.classNames());
    // A record's components give a constructor member named after the record, ahead of the members
    // of its body.
    EXPECT_THAT(p.memberNames(circle), ElementsAre("Circle", "area"));
    EXPECT_THAT(p.member(circle, "Circle")->getArguments(), ElementsAre("double radius"));
    EXPECT_TRUE(circle->getBases().count("Shape"));
    CppClass* square = p.cls("geo", "Square");
    ASSERT_NE(square, nullptr);
    // The type arguments in "Base<Square, String>.Part" are dropped and the parts joined with ".":
    // "Base.Part".
    EXPECT_TRUE(square->getBases().count("Base.Part"));
    // The text block ends only at its closing triple quote, so its inner quotes and the escaped
    // ones end nothing; the lambda's braces add no members.
    EXPECT_THAT(p.memberNames(square), ElementsAre("HELP", "order", "area"));
    CppClass* unit = p.cls("geo", "Unit");
    ASSERT_NE(unit, nullptr);
    // The body of the constant METRE adds no members; the field and the accessor both named symbol
    // are both listed.
    EXPECT_THAT(p.memberNames(unit), ElementsAre("METRE", "FOOT", "symbol", "Unit", "symbol"));
    // The last member is the accessor method, and it keeps its doc comment.
    EXPECT_EQ(unit->getMembers().back()->getComment(), "The symbol.<BR>\n");
}

TEST(CppFileTest, TodaysCSharpIsReadWhole) {
    ParsedSource p;
    // C# directives, a file-scoped namespace, regions, a record struct with a primary constructor,
    // attribute lists, a generic class with a primary constructor, a base call and constraints, an
    // init property with a verbatim string default, an interpolated string holding nested quotes,
    // a raw string literal and an extension method.
    p.parse("Store.cs", R"(#nullable disable
#pragma warning disable CS1591
namespace Acme.Store;

#region Types
/** <summary>A key.</summary> */
public readonly record struct Key(string Name, int Part);

/// <summary>A store.</summary>
[Serializable, Obsolete("use the new one")]
public sealed partial class Store<T>(ILogger log) : Base(log), IStore<T> where T : class, new()
{
    /// <summary>The path.</summary>
    public string Path { get; init; } = @"C:\data\";
    private string Say(int n) => $"{n} {(n > 1 ? "items" : "item")}";
    /** <summary>Loads.</summary> */
    public async Task<T?> LoadAsync(Key key) { var s = """
        raw "text"
        """; return null; }
}
#endregion
public static class Extensions { public static int Twice(this int x) => x * 2; }
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* key = p.cls("Acme.Store", "Key");
    ASSERT_NE(key, nullptr) << ::testing::PrintToString(p.classNames());
    // A record struct has kind "record", and the file-scoped namespace is the package for the rest
    // of the file.
    EXPECT_EQ(key->getKind(), "record");
    // In a block doc comment the XML tags stay as written.
    EXPECT_EQ(key->getComment(), "<summary>A key.</summary><BR>\n");
    // The primary constructor's parameters make a constructor member named after the record.
    EXPECT_THAT(p.member(key, "Key")->getArguments(), ElementsAre("string Name", "int Part"));
    // A C# generic class is named with its type parameters, "Store<T>", while a base's arguments
    // are emptied to "IStore<>" and the base call "Base(log)" is keyed as "Base".
    CppClass* store = p.cls("Acme.Store", "Store<T>");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->getBases().count("Base"));
    EXPECT_TRUE(store->getBases().count("IStore<>"));
    // The verbatim string ends at its closing quote although a backslash stands before it, and the
    // interpolated and raw strings do not swallow the members after them.
    EXPECT_THAT(p.memberNames(store), ElementsAre("Store", "Path", "Say", "LoadAsync"));
    EXPECT_EQ(p.member(store, "LoadAsync")->getComment(), "<summary>Loads.</summary><BR>\n");
    ASSERT_NE(p.cls("Acme.Store", "Extensions"), nullptr);
    // The class after the #endregion line is read with its expression-bodied method.
    EXPECT_THAT(p.memberNames(p.cls("Acme.Store", "Extensions")), ElementsAre("Twice"));
}

TEST(CppFileTest, TodaysCppTemplatesAndLiteralsEndWhereTheyShould) {
    ParsedSource p;
    // A requires clause, a base with "<" inside parentheses, a raw string holding ")" and quotes,
    // digit separators, "<" in template arguments, a lone "#" line, and a class defined under two
    // template heads with a qualified name.
    p.parse("modern2.hpp", R"(
template <class T> requires std::integral<T>
struct Counter : std::conditional<(sizeof(T) < 4), Small, Big>::type {
    static constexpr auto text = R"x(a "quoted" ) text)x";
    long big = 1'000'000;
    int n;
};
template <class T1, class T2>
struct apply : bool_<(T1::value) < (T2::value)> {};
template <int N>
struct pick : if_c<N<limit<T>::value, A, B>::type {};
struct After { int a; };
#
template <class M> template <bool B>
struct adaptor<M>::subrange<B>::item : F::template apply<M> { int i; };
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* counter = p.cls("proj", "Counter");
    ASSERT_NE(counter, nullptr) << ::testing::PrintToString(p.classNames());
    // The comparison "sizeof(T) < 4" in parentheses opens no template arguments, so the base comes
    // out as "std::conditional::type" once stripped.
    EXPECT_TRUE(plainBases(counter).count("std::conditional::type"));
    // The raw string ends only at its own delimiter, and "1'000'000" is one number whose
    // apostrophes open no character literal, so n is still read.
    EXPECT_THAT(p.memberNames(counter), ElementsAre("text", "big", "n"));
    // Both classes are recorded despite the "<" signs inside their base arguments.
    EXPECT_NE(p.cls("proj", "apply"), nullptr);
    EXPECT_NE(p.cls("proj", "pick"), nullptr);
    ASSERT_NE(p.cls("proj", "After"), nullptr);
    // After is read whole, so the classes before it closed at their own braces; the lone "#" after
    // it disturbs nothing.
    EXPECT_THAT(p.memberNames(p.cls("proj", "After")), ElementsAre("a"));
    // The qualified name loses each argument list: "adaptor<M>::subrange<B>::item" becomes
    // "adaptor::subrange::item".
    CppClass* item = p.cls("proj", "adaptor::subrange::item");
    ASSERT_NE(item, nullptr);
    // The base "F::template apply<M>" is expected as "F::apply" once stripped of its arguments.
    EXPECT_TRUE(plainBases(item).count("F::apply"));
    EXPECT_THAT(p.memberNames(item), ElementsAre("i"));
}

// A comparison in a template argument of a return type neither closes the
// list nor reads as an initialiser that swallows the functions after it.
TEST(CppFileTest, GreaterOrEqualInATemplateArgumentIsAComparison) {
    ParsedSource p;
    // With includeConst set, the constexpr variable specialisation "enabled" is expected among the
    // globals.
    p.settings.includeConst = true;
    p.parse("swizzle.hpp", R"(
template <class V>
typename enable_if_c<is_vec<V>::value && vec_traits<V>::dim>=4, int>::type
W111(V const& a) { return a; }
template <class V>
typename enable_if_c<vec_traits<V>::dim >= 3, int>::type Z111(V const& a) { return a; }
struct Cmp { bool operator>=(const Cmp&) const; bool operator>>=(int); };
template <> constexpr bool enabled<int> = true;
)");
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // The ">=" right after "dim" and the spaced ">= 3" are comparisons, not the end of
    // enable_if_c's arguments, so both function templates keep their names and neither swallows
    // the next.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("W111", "Z111", "enabled"));
    // Operator names built from ">" are kept whole: "operator>=" and "operator>>=" each name one
    // member.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Cmp")), ElementsAre("operator>=", "operator>>="));
}

TEST(CppFileTest, MacroGeneratedCodeIsRead) {
    ParsedSource p;
    // A #define with "##" pasting that is called in the file, an anonymous namespace, and bases
    // and class names written with unexpanded macros, decltype, packs, "template" keywords and
    // comparisons.
    p.parse("generated.hpp", R"(#include<vector>
#define PAIR(op, name) struct name ## _left { int op; }; struct call_##name { };
PAIR(x, plus)
namespace { struct Hidden { }; }
template <bool B> struct After : ::base::true_ { int a; };
struct MAKE_NAME(flags, 0) { int bits; };
class Op HANDLER_BASE { int b; };
struct Views : public VIEW_BASE(A, B), decltype(pick<A>(0)), Ts... { };
struct Nested : Outer<T>::template apply<T>, P::NESTED_TEMPLATE inner<T> { };
struct Key : ACCESS_MACRO detail::holder<T> EXTRA_BASES { };
struct Big : bool_<limit<T>::value >= 2u> { };
struct Made : sequence<CAT(vector, N)<T> > { };
typedef void (handler_fn)(int);
constexpr struct extent_t { int e; } extent{};
struct Command { union { int index; double value; } begin{0}; };
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The macro defined in the file is expanded at its call: "name ## _left" and "call_##name"
    // paste into plus_left and call_plus, and op becomes the member x.
    ASSERT_NE(p.cls("proj", "plus_left"), nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_THAT(p.memberNames(p.cls("proj", "plus_left")), ElementsAre("x"));
    EXPECT_NE(p.cls("proj", "call_plus"), nullptr);
    // An anonymous namespace ends where its body does.
    EXPECT_EQ(p.cls("proj", "Hidden"), nullptr);
    CppClass* after = p.cls("proj", "After");
    ASSERT_NE(after, nullptr);
    // A base written with a leading "::" keeps it in its key.
    EXPECT_TRUE(after->getBases().count("::base::true_"));
    EXPECT_THAT(p.memberNames(after), ElementsAre("a"));
    // A macro call in place of the name gives the class the macro's name, MAKE_NAME, without its
    // arguments.
    EXPECT_THAT(p.memberNames(p.cls("proj", "MAKE_NAME")), ElementsAre("bits"));
    // An unexpanded macro word between the name and the body is dropped; the class is Op.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Op")), ElementsAre("b"));
    CppClass* views = p.cls("proj", "Views");
    ASSERT_NE(views, nullptr);
    // Three bases come from the macro call, the decltype and the pack; the macro base is keyed by
    // its name alone.
    EXPECT_EQ(views->getBases().size(), 3u);
    EXPECT_TRUE(views->getBases().count("VIEW_BASE"));
    CppClass* nested = p.cls("proj", "Nested");
    ASSERT_NE(nested, nullptr);
    // The "template" keyword after "::" and the macro word NESTED_TEMPLATE before inner are not
    // part of the base names.
    EXPECT_TRUE(plainBases(nested).count("Outer::apply"));
    EXPECT_TRUE(plainBases(nested).count("P::inner"));
    CppClass* key = p.cls("proj", "Key");
    ASSERT_NE(key, nullptr);
    // ACCESS_MACRO and EXTRA_BASES around the base are no bases: one remains.
    EXPECT_EQ(key->getBases().size(), 1u);
    EXPECT_TRUE(plainBases(key).count("detail::holder"));
    // The ">=" inside the base's arguments, and the macro call before "<T>", do not end the head
    // early.
    EXPECT_NE(p.cls("proj", "Big"), nullptr);
    EXPECT_NE(p.cls("proj", "Made"), nullptr);
    // A typedef whose name is in parentheses without "*" still names a typedef.
    EXPECT_NE(p.cls("proj", "handler_fn"), nullptr);
    // A struct defined inside a constexpr variable declaration is still a class.
    EXPECT_NE(p.cls("proj", "extent_t"), nullptr);
    // The anonymous union with a braced initialiser makes the single member begin; the union's own
    // fields are not listed.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Command")), ElementsAre("begin"));
}

TEST(CppFileTest, HeaderLibraryDeclarationsAreRead) {
    ParsedSource p;
    // Parenthesised typedef names, macro calls in template arguments, static and plain function
    // pointer members, "(void)" parameters, an elaborated enum type, constructors with initialiser
    // lists and exception words, const overloads, a macro line before an operator, alias templates
    // and using-declarations.
    p.parse("widgets.h", R"(
typedef void (Draw_F)(const Label *label, int x);
typedef request<OS_DEF(IPPROTO_IP), OS_DEF(IP_JOIN)> join_group;
class Window {
public:
    static void (*idle)();
    void (*callback_)(Window*, void *);
    int start_page(void);
    enum Device::Format format_;
    Window(int W, int H, const char *l = 0) : Base(W, H, l) { init(); }
    Window(short s) noexcept : Base(s) {}
    Window(long s) NOTHROW : Window(int(s), 0) {}
    const Item *first() const { return next(0); }
    Item *first() { return next(0); }
    DECLTYPE_OF(make<A>() ? make<B>() : make<C>(), result_type)
    result_type operator()(int e) const { return e; }
};
template <class K> class Hash { public: using key_type = K; using Base::find; int n; };
/** A vector. */
template <class T> using Vec = std::vector<T>;
using namespace std;
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    ASSERT_NE(p.cls("proj", "Draw_F"), nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_NE(p.cls("proj", "join_group"), nullptr);
    // The macro calls in join_group's template arguments create no classes.
    EXPECT_EQ(p.cls("proj", "IPPROTO_IP"), nullptr);
    CppClass* window = p.cls("proj", "Window");
    ASSERT_NE(window, nullptr);
    // Function pointer members are named by the word inside the parentheses; the three
    // constructors and the two first overloads each stay a member, and DECLTYPE_OF leaves nothing
    // without swallowing operator().
    EXPECT_THAT(p.memberNames(window),
                ElementsAre("idle", "callback_", "start_page", "format_", "Window", "Window", "Window",
                            "first", "first", "operator()"));
    // A pointer to a function is a variable, not a function, so it has no argument list.
    EXPECT_FALSE(p.member(window, "idle")->hasArgumentList());
    // A "(void)" list is stored as no arguments.
    EXPECT_TRUE(p.member(window, "start_page")->getArguments().empty());
    // member returns the first match by name, here the three-argument constructor, whose default
    // "= 0" stays inside one argument.
    EXPECT_EQ(p.member(window, "Window")->getArguments().size(), 3u);
    // Alias declarations are typedefs; a using-declaration is a member.
    ASSERT_NE(p.cls("proj", "Hash::key_type"), nullptr);
    // key_type is not a member of Hash, and "using Base::find" is listed under its last part,
    // find.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Hash")), ElementsAre("find", "n"));
    CppClass* vec = p.cls("proj", "Vec");
    ASSERT_NE(vec, nullptr);
    // The comment before the alias template goes to the class it becomes.
    EXPECT_EQ(vec->getComment(), "A vector.<BR>\n");
    // The alias template keeps its head, written "template<class T>" with the blank before "<"
    // removed.
    EXPECT_EQ(p.member(vec, "Vec")->getDeclaration(), "template<class T> using Vec = std::vector<T>;");
}

TEST(CppFileTest, DecorationsBeforeAClassNameAreNotItsName) {
    ParsedSource p;
    // Classes whose heads carry export macros, attributes, alignas, declspec and attribute lists,
    // comments between the name and the body or base, qualified names, and forward declarations
    // with macros, all inside a namespace.
    p.parse("net.h", R"(namespace net {
class Net_Export Socket
{
public:
    int port() const;
};
/** A pipe. */
class Net_Export Pipe
/** More about pipes. */
{ public: void close(); };
struct [[nodiscard]] alignas(8) Net_Export Result /** Or an error. */ : public Base { int code; };
class __declspec(dllexport) Win_Api Handle final { void* h; };
struct __attribute__((visibility("default"))) Shared { int s; };
class Net_Export Deprecated_Api Timer : Base { int t; };
class Net_Export ns::Outer::Inner { int i; };
class Net_Export Op HANDLER_BASE OTHER_MACRO { int b; };
class FOO_API BAR { int z; };
class Net_Export IO { int io; };
struct stat st, *pst;
class Net_Export Forward;
class NET_API Ahead;
struct NET_API Struct_Ahead;
}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // classNames gives "package/name" strings in sorted order; each decorated head yields its real
    // name, while neither the struct stat nor the forward declarations create one.
    EXPECT_THAT(p.classNames(),
                ElementsAre("proj/net", "proj/net::BAR", "proj/net::Handle", "proj/net::IO",
                            "proj/net::Op", "proj/net::Pipe", "proj/net::Result", "proj/net::Shared",
                            "proj/net::Socket", "proj/net::Timer", "proj/net::ns::Outer::Inner"));
    CppClass* socket = p.cls("proj", "net::Socket");
    ASSERT_NE(socket, nullptr) << ::testing::PrintToString(p.classNames());
    EXPECT_THAT(p.memberNames(socket), ElementsAre("port"));
    CppClass* pipe = p.cls("proj", "net::Pipe");
    ASSERT_NE(pipe, nullptr);
    // A comment before the head and one between the head and the body are joined in order.
    EXPECT_EQ(pipe->getComment(), "A pipe.<BR>\nMore about pipes.<BR>\n");
    EXPECT_THAT(p.memberNames(pipe), ElementsAre("close"));
    EXPECT_TRUE(p.cls("proj", "net::Result")->getBases().count("Base"));
    // A comment between the name and the base list is the class's comment.
    EXPECT_EQ(p.cls("proj", "net::Result")->getComment(), "Or an error.<BR>\n");
    // With two macro words after it, the name is still the word before them.
    EXPECT_THAT(p.memberNames(p.cls("proj", "net::Op")), ElementsAre("b"));
    // A type and its declarators stay what they are; a decorated class
    // head that ends in ";" declares the class.
    CppClass* space = p.cls("proj", "net");
    // "struct stat st, *pst" is a variable list of type struct stat, held by the namespace's
    // record rather than making a class.
    EXPECT_THAT(p.memberNames(space), ElementsAre("st", "pst"));
    // The elaborated type keeps its "struct" keyword in each variable's declaration.
    EXPECT_EQ(p.member(space, "pst")->getDeclaration(), "struct stat *pst;");

    // The document markers are still the first word after the keyword.
    ParsedSource marked;
    // A marker is checked as the first word after the class keyword, ahead of any export macro.
    marked.settings.noDocumentMarker = "Nodoc";
    marked.parse("m.h", "class Nodoc Net_Export Hidden { int a; };\nclass Net_Export Shown { int b; };\n");
    // Hidden is dropped by the marker, and Shown, carrying only an export macro, is kept.
    EXPECT_THAT(marked.classNames(), ElementsAre("proj/Shown"));
    ParsedSource only;
    only.settings.onlyDocumentMarker = "Doc";
    only.parse("o.h", "class Doc Net_Export Kept { int a; };\nclass Net_Export Dropped { int b; };\n");
    // Only the class whose first word after the keyword is the marker is kept.
    EXPECT_THAT(only.classNames(), ElementsAre("proj/Kept"));
}

// Braces that hold an initialiser after "struct Type name" make a variable;
// a body after decorations still makes the class, also one holding a
// single macro or a function body and no ";".
TEST(CppFileTest, BracedInitialisersAfterATypeDeclareVariables) {
    ParsedSource p;
    // Variables of elaborated types with braced initialisers holding single values, nested braces,
    // calls and qualified names, and decorated classes whose bodies hold a lone macro, a function
    // body or only an access label.
    p.parse("init.h", R"(namespace geo {
struct Point origin{0, 0};
struct Point corners{{0, 0}, {1, 1}};
struct Point centre{std::max(1, 2)};
class Config defaults{"name", ns::Mode::fast};
class Net_Export Widget { Q_OBJECT };
struct Net_Export Runner { void run() { go(); } };
struct Net_Export Labels { public: };
struct Holder {
    struct Point home{1, 2};
    int after;
};
}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // Point and Config are only the types of variables and gain no class; Widget, Runner and
    // Labels are classes although their bodies could look like initialisers.
    EXPECT_THAT(p.classNames(), ElementsAre("proj/geo", "proj/geo::Holder", "proj/geo::Labels",
                                            "proj/geo::Runner", "proj/geo::Widget"));
    CppClass* space = p.cls("proj", "geo");
    ASSERT_NE(space, nullptr);
    EXPECT_THAT(p.memberNames(space), ElementsAre("origin", "corners", "centre", "defaults"));
    std::vector<std::string> declarations;
    for (CppClassMember* m : space->getMembers()) declarations.push_back(m->getDeclaration());
    // Each initialiser stays in the declaration as written, braces and quotes included.
    EXPECT_THAT(declarations, ElementsAre("struct Point origin{0, 0};",
                                          "struct Point corners{{0, 0}, {1, 1}};",
                                          "struct Point centre{std::max(1, 2)};",
                                          "class Config defaults{\"name\", ns::Mode::fast};"));
    // Inside a class the braced variable home does not end the member list: after still follows.
    EXPECT_THAT(p.memberNames(p.cls("proj", "geo::Holder")), ElementsAre("home", "after"));
    // The function body "{ go(); }" is skipped, leaving run as the only member.
    EXPECT_THAT(p.memberNames(p.cls("proj", "geo::Runner")), ElementsAre("run"));
}

TEST(CppFileTest, HeadsAfterSpecifiersAndUnexpandedMacros) {
    ParsedSource p;
    // A macro defined in the text, a macro before an inline namespace, alignas on its own line, an
    // extern variable of a new struct behind an export word, preprocessor branches in a base list,
    // macro calls holding unbalanced namespace braces, and a typedef inside an ignored-macro call.
    p.parse("heads.h", R"(#define WIDE_BASE public wide_base<wchar_t>
NS_BEGIN inline namespace v2 {
class Matcher {
    alignas(16)
    struct Table { int data[256]; } m_table;
protected:
    int after;
};
}
extern FL_EXPORT struct XMap { int rgb; } *current_xmap;
class Traits : public limits<wchar_t>,
#if defined(WCHAR_MIN)
    WIDE_BASE
#else
#error No WCHAR_MIN
#endif
{ int t; };
DOC_ONE_OF(namespace std {, STD_BEGIN)
/** An iterator. */
template <class T> class insert_iterator<list<T> > { int i; };
DOC_ONE_OF( }, STD_END)
class Allocator {
    /** The version. */
    DOC_IGNORED(typedef version_type<Allocator I 1> version;)
    template <class U> struct rebind { typedef Allocator other; };
    int last;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // NS_BEGIN does not hide the inline namespace, which gets its own record v2.
    EXPECT_NE(p.cls("proj", "v2"), nullptr);
    CppClass* matcher = p.cls("proj", "v2::Matcher");
    ASSERT_NE(matcher, nullptr) << ::testing::PrintToString(p.classNames());
    // alignas(16) on the line before the struct leaves the struct nested with m_table as Matcher's
    // variable, and "protected:" after it still applies.
    EXPECT_THAT(p.memberNames(matcher), ElementsAre("m_table", "after"));
    // The variable's type is the nested struct, named fully with namespace and class.
    EXPECT_EQ(p.member(matcher, "m_table")->getDeclaration(), "v2::Matcher::Table m_table;");
    EXPECT_THAT(p.memberNames(p.cls("proj", "v2::Matcher::Table")), ElementsAre("data"));
    EXPECT_THAT(p.memberNames(p.cls("proj", "XMap")), ElementsAre("rgb"));
    // The struct defined in the extern declaration behind FL_EXPORT is a class, and the pointer
    // after its body is a global.
    EXPECT_NE(p.member(p.cls("proj", "(proj  globals)"), "current_xmap"), nullptr);
    CppClass* traits = p.cls("proj", "Traits");
    ASSERT_NE(traits, nullptr);
    // The #if, #else and #error lines inside the base list are passed over without a warning; the
    // base with arguments is found without them.
    EXPECT_TRUE(plainBases(traits).count("limits"));
    EXPECT_THAT(p.memberNames(traits), ElementsAre("t"));
    // A partial specialisation is a class of its own.
    CppClass* iterator = p.cls("proj", "insert_iterator<list<T>>");
    // The "{" inside the DOC_ONE_OF call opens no namespace, so the class is not named under std;
    // its name keeps the specialisation's arguments with "> >" closed up to ">>".
    ASSERT_NE(iterator, nullptr);
    EXPECT_EQ(iterator->getComment(), "An iterator.<BR>\n");
    EXPECT_THAT(p.memberNames(iterator), ElementsAre("i"));
    CppClass* version = p.cls("proj", "Allocator::version");
    ASSERT_NE(version, nullptr);
    // The typedef inside DOC_IGNORED(...) becomes the nested class version and keeps the comment
    // written before the call.
    EXPECT_EQ(version->getComment(), "The version.<BR>\n");
    EXPECT_NE(p.cls("proj", "Allocator::rebind"), nullptr);
    // The nested typedef, the nested template struct and the ignored macro add no members; last
    // does.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Allocator")), ElementsAre("last"));
}

// A macro call written without its ";" ends before the template head that
// follows it: the constrained overloads after it stay apart and whole.
TEST(CppFileTest, TemplateHeadAfterAnUnexpandedMacroCall) {
    ParsedSource p;
    // A class template whose body holds a defaulted constructor, a macro call without ";",
    // constrained constructor templates with bodies, and a member template behind another macro
    // call.
    p.parse("hash.h", R"(template <typename K, typename T> class Hash {
public:
    inline Hash() noexcept = default;
    MOVE_ASSIGN_VIA_SWAP(Hash)
    /** From key and value. */
    template <typename It, IfKeyAndValue<It> = true>
    Hash(It f, It l) : Hash() { insert(f.key()); }
    template <typename It, IfFirstAndSecond<It> = true>
    Hash(It f, It l) : Hash() { insert(f->first); }
    DECLARE_FLAGS(Hash) template <class U> void unite(const U& u);
    void swap(Hash &other) noexcept;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* hash = p.cls("proj", "Hash");
    ASSERT_NE(hash, nullptr) << ::testing::PrintToString(p.classNames());
    std::vector<std::string> declarations;
    for (CppClassMember* m : hash->getMembers()) declarations.push_back(m->getDeclaration());
    // Bodies and initialiser lists are dropped, "= default" is kept, template heads are written
    // "template<...>", and "Hash &other" is stored as "Hash& other".
    EXPECT_THAT(declarations,
                ElementsAre("inline Hash() noexcept = default;",
                            "template<typename It, IfKeyAndValue<It> = true> Hash(It f, It l);",
                            "template<typename It, IfFirstAndSecond<It> = true> Hash(It f, It l);",
                            "template<class U> void unite(const U& u);", "void swap(Hash& other) noexcept;"));
    // Five members exactly: neither macro call became a member or joined the one after it.
    ASSERT_EQ(hash->getMembers().size(), 5u);
    // The comment before the first constructor template stays with that member, not with the macro
    // before it or the second overload.
    EXPECT_EQ(hash->getMembers()[1]->getComment(), "From key and value.<BR>\n");
}

TEST(CppFileTest, FunctionTryBlocksAndUsingDeclarations) {
    ParsedSource p;
    // Function-try-blocks with initialiser lists and handlers, using-declarations of several kinds
    // in a class, a doc-commented one after an access label, a using-enum, and a
    // function-try-block and using lines at file level.
    p.parse("ptr.h", R"(template <class T> class Ptr : public Base {
public:
    /** Takes p. */
    Ptr(T* p) try : p_(p), n_{1} {} catch (const std::bad_alloc&) { throw; } catch (...) {}
    void reset() try { p_ = 0; } catch (...) {}
    using Base::count;
    using typename Base::value_type;
    using Base::operator=;
    using Base::Base;
protected:
    /** The held pointer. */
    using Base::get;
    using enum Color;
    T* p_;
};
int load(int fd) try { return read(fd); } catch (...) { return -1; }
using std::swap;
using namespace std;
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* ptr = p.cls("proj", "Ptr");
    ASSERT_NE(ptr, nullptr);
    // Each using-declaration is named by its last part, operator= and the inherited constructor
    // Base included; "using enum Color" adds none.
    EXPECT_THAT(p.memberNames(ptr), ElementsAre("Ptr", "reset", "count", "value_type", "operator=",
                                                "Base", "get", "p_"));
    CppClassMember* ctor = p.member(ptr, "Ptr");
    // The try, the initialiser list, the body and each catch handler are left out of the stored
    // declaration.
    EXPECT_EQ(ctor->getDeclaration(), "Ptr(T* p);");
    EXPECT_EQ(ctor->getComment(), "Takes p.<BR>\n");
    EXPECT_EQ(p.member(ptr, "reset")->getDeclaration(), "void reset();");
    CppClassMember* count = p.member(ptr, "count");
    // A using-declaration keeps its text but has no argument list.
    EXPECT_EQ(count->getDeclaration(), "using Base::count;");
    EXPECT_FALSE(count->hasArgumentList());
    EXPECT_EQ(p.member(ptr, "value_type")->getDeclaration(), "using typename Base::value_type;");
    EXPECT_EQ(p.member(ptr, "operator=")->getDeclaration(), "using Base::operator=;");
    EXPECT_EQ(p.member(ptr, "Base")->getDeclaration(), "using Base::Base;");
    CppClassMember* get = p.member(ptr, "get");
    // The using-declaration after "protected:" takes that access and the comment written before
    // it.
    EXPECT_EQ(get->getAccess(), "protected");
    EXPECT_EQ(get->getComment(), "The held pointer.<BR>\n");
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // The file-level try-function is the only global; the using-declaration and using-directive at
    // file level add none.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("load"));
    EXPECT_EQ(p.member(globals, "load")->getDeclaration(), "int load(int fd);");

    // A default argument of the template head does not hide the
    // initialiser list, nor does a macro call after the parameters name
    // the function.
    ParsedSource head;
    // A defaulted template parameter "if_char<C> = true" and a macro call after the parameters,
    // followed by an initialiser list and a body.
    head.parse("view.h", "struct View { template <class C, if_char<C> = true>\n"
                         "    View(const C* f, const C* l) NOEXCEPT_IF(ok<C>()) : View(f, l - f) {}\n"
                         "    void swap(View& o) NOEXCEPT_IF(true);\n};\n");
    EXPECT_THAT(head.memberNames(head.cls("proj", "View")), ElementsAre("View", "swap"));
    CppClassMember* view = head.member(head.cls("proj", "View"), "View");
    ASSERT_NE(view, nullptr);
    // The macro call after the parameters stays in the declaration, while the initialiser list and
    // body are gone.
    EXPECT_EQ(view->getDeclaration(),
              "template<class C, if_char<C> = true> View(const C* f, const C* l) NOEXCEPT_IF(ok<C>());");
    // The arguments come from the parameter list, not from the macro's own parentheses.
    EXPECT_THAT(view->getArguments(), ElementsAre("const C* f", "const C* l"));
}

// A function template shows its own template head, which sets it apart
// from a plain namesake of the same parameters; a class template's member
// defined outside the class is defined under the class's head, which is not
// the member's.
TEST(CppFileTest, TemplateHeadsStayWithTheFunctionThatOwnsThem) {
    ParsedSource p;
    // Members of a class template declared inside it, defined outside under "template <class T>"
    // with other parameter names, plus a free function template.
    p.parse("vec.h", R"(template <class T> class Vec {
public:
    /** Any. */
    template <class U> const U& value(size_t n) const;
    /** Int. */
    int value(size_t n) const;
    /** Push. */
    void push(const T& x);
    /** Assign. */
    template <class It> void assign(It first, It last);
};
template <class T> template <class U> const U& Vec<T>::value(size_t i) const { return 0; }
template <class T> int Vec<T>::value(size_t i) const { return 0; }
template <class T> void Vec<T>::push(const T& v) {}
template <class T> template <class It> void Vec<T>::assign(It f, It l) {}
/** Converts. */
template <typename To, typename From> To convert(const From& f);
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* vec = p.cls("proj", "Vec");
    ASSERT_NE(vec, nullptr);
    std::vector<std::string> entries;
    // getFileNameList names the files a member was seen in; here a single file, written
    // "proj/vec.h|".
    for (const CppClassMember* m : vec->getMembers())
        entries.push_back(m->getDeclaration() + " " + m->getComment() + m->getFileNameList());
    // The declarations from the class win over the definitions' parameter names (n over i, x over
    // v, first over f), each member template keeps its own head, the class's "template<class T>"
    // is not added, and the two value overloads stay apart.
    EXPECT_THAT(entries, ElementsAre("template<class U> const U& value(size_t n) const; Any.<BR>\nproj/vec.h|",
                                     "int value(size_t n) const; Int.<BR>\nproj/vec.h|",
                                     "void push(const T& x); Push.<BR>\nproj/vec.h|",
                                     "template<class It> void assign(It first, It last); Assign.<BR>\nproj/vec.h|"));
    // A free function template keeps its own head in its declaration.
    EXPECT_EQ(p.member(p.cls("proj", "(proj  globals)"), "convert")->getDeclaration(),
              "template<typename To, typename From> To convert(const From& f);");
}

TEST(CppFileTest, WarningsNameLineAndFile) {
    ParsedSource p;
    p.parse("w.h", "\n\ntypedef ;\nclass A : public 3 {};\nclass B {};\n");
    ASSERT_GE(p.warnings.size(), 1u);
    // The warning names the line and the file's full path, built from p.directory and the file
    // name.
    EXPECT_EQ(p.warnings[0], "Could not understand line 3 (" + (p.directory / "w.h").string() + ").");
    // A base that is a number leaves the class unread and unrecorded, and reading goes on with B.
    EXPECT_EQ(p.cls("proj", "A"), nullptr);
    EXPECT_NE(p.cls("proj", "B"), nullptr);
    // statuses holds "package/name" entries for classes read, B among them.
    EXPECT_NE(std::find(p.statuses.begin(), p.statuses.end(), "proj/B"), p.statuses.end());
}

TEST(CppFileTest, BraceInitializersAreCut) {
    ParsedSource p;
    std::string text = "int table[] = {";
    // Builds "0, 1, ..., 999, " so the list ends in a trailing comma before "}".
    for (int i = 0; i < 1000; ++i) text += std::to_string(i) + ", ";
    text += "};\nint next;\n";
    p.parse("big.cpp", text);
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // The long initialiser is passed over and the variable after it is still read.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("table", "next"));
}


// A comma between template arguments in an initialiser separates no
// declarators: a variable template declares one variable, and a name
// qualified by a template-id ("is_same<A, B>::value") is one operand.
TEST(CppFileTest, CommasInAnInitialisersTemplateArgumentsDeclareNoVariable) {
    ParsedSource p;
    // A variable template whose initialiser spans lines with trailing comments and holds
    // template-ids with commas, a two-declarator list whose first initialiser has such commas, and
    // a list whose "<" is a comparison.
    p.parse("predicate.hpp", R"(
struct predicate {
    template <class T>
    static constexpr bool enable_value =  //
    enabled                               //
    && !std::is_same<std::decay_t<T>, outcome>::value  // not my type
    && base::template enable_value<T>;
    static const bool plain = std::is_same<A, B>::value && base::template on<A>, other = false;
    int a = x < y, b = z;
};
)");
    CppClass* predicate = p.cls("proj", "predicate");
    ASSERT_NE(predicate, nullptr);
    // "x < y" opens no template arguments, so the comma after it separates a from b.
    EXPECT_THAT(p.memberNames(predicate), ElementsAre("enable_value", "plain", "other", "a", "b"));
    // The initialiser is dropped while the variable's own template head is kept.
    EXPECT_EQ(p.member(predicate, "enable_value")->getDeclaration(),
              "template<class T> static constexpr bool enable_value;");
    // Only the comma after "base::template on<A>" separates declarators, so plain and other share
    // the type.
    EXPECT_EQ(p.member(predicate, "plain")->getDeclaration(), "static const bool plain;");
    EXPECT_EQ(p.member(predicate, "other")->getDeclaration(), "static const bool other;");
}

// An assertion checked while compiling, in a class or outside, is no member.
TEST(CppFileTest, StaticAssertionsAreNoMembers) {
    ParsedSource p;
    p.parse("range.hpp", R"(
template <typename T, T From, T To>
struct range {
    static_assert(From <= To, "make_range(from, to) requires 'from <= to'");
    static constexpr T size = To - From;
};
static_assert(sizeof(int) >= 4, "int too small");
int after;
)");
    // The static_assert in the class adds no member; size does.
    EXPECT_THAT(p.memberNames(p.cls("proj", "range")), ElementsAre("size"));
    // The file-level static_assert is no global either.
    EXPECT_THAT(p.memberNames(p.cls("proj", "(proj  globals)")), ElementsAre("after"));
}

// The later declarators of a list keep their own words apart from the name.
TEST(CppFileTest, ConstPointerDeclaratorsKeepTheirWords) {
    ParsedSource p;
    // A list whose first and last declarators carry "*const".
    p.parse("chunk.hpp", "struct chunk { T *const begin_, *curr_, *const end_; };\n");
    CppClass* chunk = p.cls("proj", "chunk");
    ASSERT_NE(chunk, nullptr);
    EXPECT_THAT(p.memberNames(chunk), ElementsAre("begin_", "curr_", "end_"));
    EXPECT_EQ(p.member(chunk, "begin_")->getDeclaration(), "T *const begin_;");
    // The middle declarator takes only the shared type and its own "*", not the first one's
    // "const".
    EXPECT_EQ(p.member(chunk, "curr_")->getDeclaration(), "T *curr_;");
    EXPECT_EQ(p.member(chunk, "end_")->getDeclaration(), "T *const end_;");
}

// "&&" and "**" bind to the type as "&" and "*" do: the name after them
// stays a word of its own.
TEST(CppFileTest, RunsOfPointerMarksKeepTheNameApart) {
    ParsedSource p;
    p.parse("box.hpp", R"(
struct Box {
    Box(Box&& o);
    template <class T> void put(T&& value, const char** names, int (*fp)(int&&));
};
)");
    CppClass* box = p.cls("proj", "Box");
    ASSERT_NE(box, nullptr);
    // "&&" is written against the type with a blank before the name.
    EXPECT_EQ(p.member(box, "Box")->getDeclaration(), "Box(Box&& o);");
    EXPECT_THAT(p.member(box, "Box")->getArguments(), ElementsAre("Box&& o"));
    // A function pointer parameter keeps its parentheses, stored with no blank before "(*fp)".
    EXPECT_THAT(p.member(box, "put")->getArguments(),
                ElementsAre("T&& value", "const char** names", "int(*fp)(int&&)"));
}

// A comparison in a declaration's text keeps its operator whole.
TEST(CppFileTest, ComparisonOperatorsStayWhole) {
    ParsedSource p;
    // A macro call with "<=" in its arguments, then defaults holding "<=", "==", "||" and "!=",
    // some in parentheses.
    p.parse("indices.hpp", R"(
struct indices {
    CHECK_MSG(Sp <= Ep, "input error");
    void check(bool in = Sp <= Ep, const char* message = "input error");
    void check(bool fits = (bits == 32 || bits != 64));
    void f(int a = 1, int b = (2 <= 3));
};
)");
    CppClass* indices = p.cls("proj", "indices");
    ASSERT_NE(indices, nullptr);
    std::vector<std::string> declarations;
    for (CppClassMember* m : indices->getMembers()) declarations.push_back(m->getDeclaration());
    // Three members, so the CHECK_MSG call is none; "<=" stays whole in both defaults, while
    // inside the parentheses the text is respaced as "32||bits!= 64".
    EXPECT_THAT(declarations,
                ElementsAre("void check(bool in = Sp <= Ep, const char* message = \"input error\");",
                            "void check(bool fits = (bits == 32||bits!= 64));",
                            "void f(int a = 1, int b = (2 <= 3));"));
}

// A brace inside parentheses (a temporary in a trailing return type, an
// empty default argument) opens no function body.
TEST(CppFileTest, BracesInsideParenthesesOpenNoBody) {
    ParsedSource p;
    // A trailing return type holding "make_seq<N>{}" before a body, an empty "{}" default
    // argument, and a macro call in a struct whose arguments contain a body.
    p.parse("apply.hpp", R"(
template <typename Fn, typename Tpl>
auto apply(Fn&& fn, Tpl&& tpl)
    -> decltype(apply_impl(std::forward<Fn>(fn), std::forward<Tpl>(tpl), make_seq<N>{}))
{
    return apply_impl(std::forward<Fn>(fn), std::forward<Tpl>(tpl), make_seq<N>{});
}
void fill(std::vector<int> values = {}, int count = 0);
int after;
struct atomic {
    DEFAULTED_FUNCTION(atomic() NOEXCEPT_DECL, NOEXCEPT_IMPL {})
    explicit atomic(value_type v) NOEXCEPT;
};
)");
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // The braces inside decltype(...) and the default "{}" open no bodies, so apply, fill and
    // after are all globals.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("apply", "fill", "after"));
    // A brace in a macro call's parentheses is a body the macro takes: the
    // call ends there, and the constructor after it is a declaration of
    // its own.
    CppClass* atomic = p.cls("proj", "atomic");
    ASSERT_NE(atomic, nullptr);
    std::vector<std::string> declarations;
    // Only members with arguments are kept, so the count below covers the explicit constructor and
    // anything taken from the macro call.
    for (CppClassMember* m : atomic->getMembers())
        if (!m->getArguments().empty()) declarations.push_back(m->getDeclaration());
    // One member with arguments: the macro call did not yield a second constructor.
    ASSERT_EQ(declarations.size(), 1u);
    EXPECT_THAT(declarations[0], ::testing::EndsWith("explicit atomic(value_type v) NOEXCEPT;"));
    // The macro's text does not prefix the constructor's declaration.
    EXPECT_THAT(declarations[0], ::testing::Not(::testing::HasSubstr("DEFAULTED_FUNCTION")));
    // The empty-brace default stays inside its argument.
    EXPECT_EQ(p.member(globals, "fill")->getArguments(),
              (std::vector<std::string>{"std::vector<int> values = {}", "int count = 0"}));
}

// A word left before the type (a macro without its definition) is not the
// name of a variable whose type begins with "unsigned".
TEST(CppFileTest, UnsignedVariablesAfterAnUnexpandedMacro) {
    ParsedSource p;
    // Unexpanded macro words before "unsigned" and after it, and a bit-field.
    p.parse("expression.hpp", R"(
template <class A, class B>
struct expression {
   static const CXX14_CONSTEXPR unsigned left_depth  = A::depth + 1;
   static const CXX14_CONSTEXPR unsigned right_depth = B::depth + 1;
   unsigned LONG total;
   unsigned flags : 3;
};
)");
    CppClass* expression = p.cls("proj", "expression");
    ASSERT_NE(expression, nullptr);
    // CXX14_CONSTEXPR and LONG are not taken as names: each member is named by the word before
    // "=", ";" or ":".
    EXPECT_THAT(p.memberNames(expression), ElementsAre("left_depth", "right_depth", "total", "flags"));
    // The macro word stays in the declaration text.
    EXPECT_EQ(p.member(expression, "right_depth")->getDeclaration(),
              "static const CXX14_CONSTEXPR unsigned right_depth;");
}


// A brace initialiser closes its declarator, not the declaration: every
// declarator of the list is a variable, each with its own initialiser.
TEST(CppFileTest, BraceInitialisersInADeclaratorList) {
    ParsedSource p;
    // Braced initialisers in declarator lists at file level and in a class, a trailing-return
    // function, and a class named by a macro defined earlier in the text.
    p.parse("list.h", R"(struct A { int v; };
A a{1}, b{2};
std::vector<int> first{1, 2}, *second{nullptr}, third[2]{{3}, {4}};
class Holder {
    A left{1}, right{2};
    int after;
};
auto f() -> int { return 0; }
#define FUTURE unique_future
class FUTURE {
    FUTURE() {}
    int state;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* globals = p.cls("proj", "(proj  globals)");
    ASSERT_NE(globals, nullptr);
    std::vector<std::string> declarations;
    for (CppClassMember* m : globals->getMembers()) declarations.push_back(m->getDeclaration());
    // Each declarator is stored with the shared type and its own initialiser; the trailing return
    // stays with the body dropped, spaced "f()-> int".
    EXPECT_THAT(declarations, ElementsAre("A a{1};", "A b{2};", "std::vector<int> first{1, 2};",
                                          "std::vector<int> *second{nullptr};",
                                          "std::vector<int> third[2]{{3}, {4}};",
                                          "auto f()-> int;"));
    CppClass* holder = p.cls("proj", "Holder");
    // The braced initialisers in the class do not end its member list.
    EXPECT_THAT(p.memberNames(holder), ElementsAre("left", "right", "after"));
    EXPECT_EQ(p.member(holder, "right")->getDeclaration(), "A right{2};");
    // Braces that no "," or ";" follows were a body: the "()" of the
    // constructor went with the macro, as a macro without parameters takes it.
    CppClass* future = p.cls("proj", "unique_future");
    // The class named FUTURE is recorded under the macro's body, unique_future.
    ASSERT_NE(future, nullptr);
    ASSERT_NE(p.member(future, "state"), nullptr);
    // state is read whole after the constructor.
    EXPECT_EQ(p.member(future, "state")->getDeclaration(), "int state;");
}
// Empty braces after a type and a name initialise a variable; after
// decorations spelt like macros they are the body of an empty class.
TEST(CppFileTest, EmptyBracesAfterAnElaboratedTypeInitialiseAVariable) {
    ParsedSource p;
    // Empty braced initialisers after "struct A a", after "struct Point origin, corner" and in a
    // class, next to an empty class body after an export macro.
    p.parse("empty.h", R"(struct A a{};
struct Point origin{}, corner{};
struct NET_EXPORT Empty {};
class Holder {
    struct A inside{};
    int after;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // Only Empty and Holder become classes besides the globals record; A and Point stay the types
    // of variables.
    EXPECT_THAT(p.classNames(), ElementsAre("proj/(proj  globals)", "proj/Empty", "proj/Holder"));
    CppClass* globals = p.cls("proj", "(proj  globals)");
    std::vector<std::string> declarations;
    for (CppClassMember* m : globals->getMembers()) declarations.push_back(m->getDeclaration());
    // Each declarator gets its own entry with its "{}" kept.
    EXPECT_THAT(declarations, ElementsAre("struct A a{};", "struct Point origin{};", "struct Point corner{};"));
    CppClass* holder = p.cls("proj", "Holder");
    EXPECT_THAT(p.memberNames(holder), ElementsAre("inside", "after"));
}
// A macro call whose arguments hold braces is code the macro takes, even
// when they pair up: the declaration after the call begins after its ")".
TEST(CppFileTest, MacroCallsEndingInBracesLeaveTheNextDeclarationWhole) {
    ParsedSource p;
    // Macro calls with brace arguments at file level and in a struct, some followed by a
    // declaration on the same line, some carrying a function in the first argument and its body in
    // the next.
    p.parse("calls.h", R"(FOO(x, {})
int after;
REGISTER_TABLE({1, 2})
int after2;
struct S {
    DEFAULTED_FUNCTION(S() NOEXCEPT_DECL, NOEXCEPT_IMPL {})
    explicit S(int v) NOEXCEPT;
    FOO(x, {}) int m;
    DEFAULTED_FUNCTION(~S(), {})
    DEFAULTED_FUNCTION(S& operator= (S const& that), { v = that.v; return *this; })
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    std::vector<std::string> declarations;
    for (CppClassMember* m : p.cls("proj", "(proj  globals)")->getMembers())
        declarations.push_back(m->getDeclaration());
    // The two calls declare nothing, and the variables after them are whole.
    EXPECT_THAT(declarations, ElementsAre("int after;", "int after2;"));
    declarations.clear();
    for (CppClassMember* m : p.cls("proj", "S")->getMembers()) declarations.push_back(m->getDeclaration());
    // A function in the first argument, its body in a later one, is read.
    EXPECT_THAT(declarations, ElementsAre("S() NOEXCEPT_DECL;", "explicit S(int v) NOEXCEPT;", "int m;",
                                          "~S();", "S& operator=(S const& that);"));
}

// Lists a class's member declarations in order; a null class gives an empty list, so a missing
// class fails the comparison instead of being dereferenced.
std::vector<std::string> declarationsOf(const CppClass* c) {
    std::vector<std::string> declarations;
    if (c)
        for (CppClassMember* m : c->getMembers()) declarations.push_back(m->getDeclaration());
    return declarations;
}

// A framework's macros are not defined where a library built on it is
// read: a call of one that is written without its ";" is no part of the
// declaration after it, and a call alone at namespace scope, where a
// declaration needs a type, declares nothing.
TEST(CppFileTest, MacroCallsBeforeADeclarationAreNoPartOfIt) {
    ParsedSource p;
    // Unexpanded framework macros: an include wrapper, namespace begin and end words, marks and
    // property calls in a class, calls with and without ";" before declarations, and an unclosed
    // NS_BEGIN at the end.
    p.parse("view.h", R"(
INCLUDE_FOR_TOOL(<ui/cursor.h>)
NS_BEGIN
class ViewPrivate;
class View : public Base {
    OBJECT_MARK
    PROPERTY_INFO(int mode READ mode)
    friend class ViewItem;
public:
    enum Mode { Single, Multi };
    ENUM_INFO(Mode)
    /** Makes a view. */
    explicit View(Widget* parent = nullptr);
    DECLARE_FLAGS(Options, Option) FLAG_INFO(Options)
    Options options() const;
    DEPRECATED_X("use g") void f();
    MARK_INVOKABLE REVISION(2, 1) void g();
    MARK_INVOKABLE void h();
    NO_COPY(View)
    ~View();
};
class RGB {
public:
    RGB(int r);
    ENUM_INFO(Mode) RGB(int r, int g);
};
DECLARE_INFO(View, MOVABLE);
REQUIRE_FEATURE(action);
DECLARE_SHARED(Brush) GUI_EXPORT Stream& operator<<(Stream&, const Brush&);
DECLARE_METATYPE(Pen)
DECLARE_METATYPE(Font);
NS_END
NS_BEGIN
class Other;
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* view = p.cls("proj", "View");
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(p.classNames());
    // The friend, the enum and the macro calls are not members.
    EXPECT_THAT(p.memberNames(view), ElementsAre("View", "options", "f", "g", "h", "~View"));
    // DEPRECATED_X("use g") and REVISION(2, 1) are taken off the declarations, while the bare word
    // MARK_INVOKABLE before the type stays in them.
    EXPECT_THAT(declarationsOf(view),
                ElementsAre("explicit View(Widget* parent = nullptr);", "Options options() const;",
                            "void f();", "MARK_INVOKABLE void g();", "MARK_INVOKABLE void h();",
                            "~View();"));
    // The comment above the constructor is not lost to the ENUM_INFO call before it.
    EXPECT_EQ(p.member(view, "View")->getComment(), "Makes a view.<BR>\n");
    // The ENUM_INFO call before the second constructor is left out of its declaration.
    EXPECT_THAT(declarationsOf(p.cls("proj", "RGB")), ElementsAre("RGB(int r);", "RGB(int r, int g);"));
    // The forward declarations after macro words declare no variables.
    CppClass* globals = p.cls("proj", "(proj  globals)");
    // The forward declarations and file-level macro calls leave operator<< as the single global.
    EXPECT_THAT(p.memberNames(globals), ElementsAre("operator<<"));
    // GUI_EXPORT stays; the DECLARE_SHARED(Brush) call before it does not.
    EXPECT_EQ(p.member(globals, "operator<<")->getDeclaration(),
              "GUI_EXPORT Stream& operator<<(Stream&, const Brush&);");
}

// "public SLOTS_WORD:" is an access label, and a macro word alone before
// ":" in a class, where no type stands before it, is a label too: neither
// becomes part of a member, nor ends the class's members.
TEST(CppFileTest, AccessLabelsWithMacroWords) {
    ParsedSource p;
    // Access labels with macro words after the keyword, a macro word alone as a label, bit-fields
    // named in capitals, and a constructor with a macro before its initialiser list.
    p.parse("spin.h", R"(
class Spin {
    OBJECT_MARK
public:
    enum StepType { Default, Adaptive };
    ENUM_INFO(StepType)
public SLOTS_WORD:
    void stepUp();
protected MORE_WORDS SLOTS_WORD:
    void stepDown();
    NATIVE_ACCESSOR(Spin)
SIGNALS_WORD:
    void changed(int value);
    void edited();
private:
    unsigned FLAG : 1;
    int WIDTH : 4;
};
struct Point {
    Point(int x) NOEXCEPT_MARK : x(x) { }
    int x;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* spin = p.cls("proj", "Spin");
    ASSERT_NE(spin, nullptr) << ::testing::PrintToString(p.classNames());
    // The enum and the macro calls add nothing, and the labels with macro words do not become
    // members.
    EXPECT_THAT(p.memberNames(spin), ElementsAre("stepUp", "stepDown", "changed", "edited", "FLAG", "WIDTH"));
    EXPECT_THAT(declarationsOf(spin), ElementsAre("void stepUp();", "void stepDown();", "void changed(int value);",
                                                  "void edited();", "unsigned FLAG : 1;", "int WIDTH : 4;"));
    EXPECT_EQ(p.member(spin, "stepUp")->getAccess(), "public");
    EXPECT_EQ(p.member(spin, "stepDown")->getAccess(), "protected");
    // changed follows the lone "SIGNALS_WORD:" label yet reports "protected", the access of the
    // label before it, so a macro-only label leaves the access as it was.
    EXPECT_EQ(p.member(spin, "changed")->getAccess(), "protected");
    // Bit-fields named in capitals are members with "private" access.
    EXPECT_EQ(p.member(spin, "FLAG")->getAccess(), "private");
    // NOEXCEPT_MARK before ":" does not make the initialiser list look like a label.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Point")), ElementsAre("Point", "x"));
}

// Calls of macros whose definitions are not read, standing where the macro
// makes declarations or bodies: their arguments are tokens (operators
// among them), never a declaration's name or parameters.
TEST(CppFileTest, UnexpandedMacroCallsMakeNoDeclarationOfTheirOwn) {
    ParsedSource p;
    // Macro calls taking operators as arguments, calls followed by bodies, real function
    // templates, and declaration-macro calls in a struct.
    p.parse("operators.hpp", R"(
namespace ops {
OPER_FWD_DECL( < , LT, >=, GE ) OPER_FWD_DECL( <=, LE, > , GT )
template<typename L, typename R> bool band(L l, R r);
INTEROP_HEAD(inline, <, always_bool) { return lhs < rhs; }
INTEROP_HEAD(inline, >, always_bool) { return lhs > rhs; }
INTEROP_HEAD(inline, >=, always_bool) { return lhs >= rhs; }
template<class D> inline D operator+(D const& i, int n) { return i; }
}
class RGB {
public:
    RGB(int v) { }
    int v;
};
struct cmp {
    COMPARE_OP(>);
    COMPARE_OP(>=);
    COMPARE_OP(<<=);
    int after;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* ops = p.cls("proj", "ops");
    ASSERT_NE(ops, nullptr) << ::testing::PrintToString(p.classNames());
    std::vector<std::string> declarations;
    for (CppClassMember* m : ops->getMembers()) declarations.push_back(m->getDeclaration());
    // Neither the OPER_FWD_DECL calls nor the INTEROP_HEAD calls with their bodies make members;
    // the two templates are read whole.
    EXPECT_THAT(declarations, ElementsAre("template<typename L, typename R> bool band(L l, R r);",
                                          "template<class D> inline D operator+(D const& i, int n);"));
    // A constructor is named as its class is, in capitals or not.
    EXPECT_THAT(p.memberNames(p.cls("proj", "RGB")), ElementsAre("RGB", "v"));
    // Each call of a declaration macro ends at its ";", whatever operator
    // it takes, and declares nothing.
    std::vector<std::string> cmp;
    for (CppClassMember* m : p.cls("proj", "cmp")->getMembers()) cmp.push_back(m->getDeclaration());
    EXPECT_THAT(cmp, ElementsAre("int after;"));
}

// A macro that stands for a function's body leaves the head before it a
// declaration of its own: the template head after the call starts the next.
TEST(CppFileTest, BodyMacrosEndTheirDefinitions) {
    ParsedSource p;
    // Function templates whose bodies are macro calls, each followed at once by the next template
    // head, and one with a brace body.
    p.parse("generated.hpp", R"(
template<typename T> inline oct<T> operator+(T const& lhs, oct<T> const& rhs) GEN_BODY(+)
template<typename T> inline oct<T> operator+(oct<T> const& lhs, T const& rhs) GEN_BODY(+)
template<class Tag, class T> constexpr auto alias_value(alias<T, Tag> const& a) RETURNS(lvalue(a.value))
template<class Tag, class T> constexpr auto alias_value(alias<T, Tag>& a) RETURNS(move(a.value))
template<typename T> inline oct<T> operator-(oct<T> const& o) { return o; }
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    CppClass* globals = p.cls("proj", "(proj  globals)");
    ASSERT_NE(globals, nullptr);
    std::vector<std::string> declarations;
    for (CppClassMember* m : globals->getMembers()) declarations.push_back(m->getDeclaration());
    // Each body macro stays at the end of its declaration, followed by ";", and the next template
    // head starts a new member.
    EXPECT_THAT(
        declarations,
        ElementsAre(
            "template<typename T> inline oct<T> operator+(T const& lhs, oct<T> const& rhs) GEN_BODY(+);",
            "template<typename T> inline oct<T> operator+(oct<T> const& lhs, T const& rhs) GEN_BODY(+);",
            "template<class Tag, class T> constexpr auto alias_value(alias<T, Tag> const& a) "
            "RETURNS(lvalue(a.value));",
            "template<class Tag, class T> constexpr auto alias_value(alias<T, Tag>& a) RETURNS(move(a.value));",
            "template<typename T> inline oct<T> operator-(oct<T> const& o);"));
}

// A brace inside a call nested in a macro's arguments is an expression's
// temporary; the declaration the macros constrain goes on after them.
TEST(CppFileTest, TemporariesInsideMacroArgumentsOpenNoBody) {
    ParsedSource p;
    // TEMPLATE and TREQUIRES calls whose arguments hold "{}" temporaries before constructors, and
    // a CONSTEXPR-qualified call whose arguments hold a body.
    p.parse("outcome.hpp", R"(
class outcome {
public:
    TEMPLATE(class T)
    TREQUIRES(TPRED(convert<outcome, decay_t<T>>::enable_result || !basic_result<T>),
              TEXPR(convert<outcome, decay_t<T>>{}(std::declval<T>())))
    constexpr explicit outcome(T& o, tag t = tag()) : outcome{convert<outcome, decay_t<T>>{}(o)} { }
    TREQUIRES(TEXPR(make<T>{}(std::declval<T>())))
    explicit outcome(const other<T>& o) { }
    int after;
};
struct unused {
    CONSTEXPR DEFAULTED_FUNCTION(unused() NOEXCEPT_ON_DEFAULTED, { })
    template <typename T> CONSTEXPR unused(T const&) NOEXCEPT { }
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // A brace directly in the parentheses of a macro call is a body the
    // macro takes, also after words that qualify the call.
    CppClass* unused = p.cls("proj", "unused");
    ASSERT_NE(unused, nullptr);
    ASSERT_NE(unused->getMembers().size(), 0u);
    // The last member is the template constructor after the macro call, with CONSTEXPR and
    // NOEXCEPT kept and its body dropped.
    EXPECT_EQ(unused->getMembers().back()->getDeclaration(),
              "template<typename T> CONSTEXPR unused(T const&) NOEXCEPT;");
    CppClass* outcome = p.cls("proj", "outcome");
    ASSERT_NE(outcome, nullptr);
    // The constraint macros add no members, leaving two constructors and after.
    EXPECT_THAT(p.memberNames(outcome), ElementsAre("outcome", "outcome", "after"));
    ASSERT_EQ(outcome->getMembers().size(), 3u);
    // The first constructor's arguments keep the "tag()" default; its initialiser list with braces
    // is dropped.
    EXPECT_THAT(outcome->getMembers()[0]->getArguments(), ElementsAre("T& o", "tag t = tag()"));
    EXPECT_THAT(outcome->getMembers()[1]->getArguments(), ElementsAre("const other<T>& o"));
}

// A parameter declared as an array is a pointer: a declaration and a
// definition that write it either way are one member.
TEST(CppFileTest, ArrayParametersAreThePointersTheyDecayTo) {
    ParsedSource p;
    // Array parameters declared one way and defined another, and specialisations with a function
    // in each.
    p.parse("decay.cpp", R"(class X {
public:
    /** Fills. */
    void fill(int values[], int count);
    void rows(int (*grid)[3]);
    void rows(int** grid);
};
void X::fill(int* v, int n) {}
void X::rows(int grid[][3]) {}
void X::rows(int** g) {}
template <typename T> struct Size;
template <> struct Size<const char*> { static int of(const char* s) { return 0; } };
template <int N> struct Size<char[N]> { static int of(const char s[N]) { return N; } };
)");
    CppClass* x = p.cls("proj", "X");
    ASSERT_NE(x, nullptr);
    // fill's array and pointer spellings are one member, and the rows definitions join their
    // overloads, leaving two rows as declared.
    EXPECT_THAT(p.memberNames(x), ElementsAre("fill", "rows", "rows"));
    // The declaration's comment survives the merge.
    EXPECT_EQ(p.member(x, "fill")->getComment(), "Fills.<BR>\n");
    // Each specialisation is a class of its own, with its own function.
    EXPECT_EQ(p.cls("proj", "Size"), nullptr);
    // The primary template is only declared, so no "Size" class exists; each specialisation is
    // named with its arguments.
    ASSERT_NE(p.cls("proj", "Size<const char*>"), nullptr) << ::testing::PrintToString(p.classNames());
    // memberTexts gives "name: declaration" strings; the inline body is dropped.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "Size<const char*>")), ElementsAre("of: static int of(const char* s);"));
    ASSERT_NE(p.cls("proj", "Size<char[N]>"), nullptr);
    // The specialisation's member keeps "const char s[N]" as written.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "Size<char[N]>")), ElementsAre("of: static int of(const char s[N]);"));
}
// A variable template shows its template head, as a function template
// does; a static member of a class template defined outside it is defined
// under the class's head, which is not the variable's own.
TEST(CppFileTest, VariableTemplatesShowTheirHead) {
    ParsedSource p;
    p.settings.includeConst = true;
    // Variable templates at file level, one with a braced initialiser, a member variable template,
    // and a static member of a class template defined outside it.
    p.parse("traits.hpp", R"(template<class T> constexpr bool is_small_v = sizeof(T) < 8;
template <typename T, int N = 2> inline T scaled{N};
template<class T> struct Vec {
    template<class U> static constexpr bool fits = sizeof(U) <= sizeof(T);
    static int count;
};
template<class T> int Vec<T>::count = 0;
)");
    CppClass* globals = p.cls("proj", "(proj  globals)");
    ASSERT_NE(globals, nullptr);
    std::vector<std::string> declarations;
    for (CppClassMember* m : globals->getMembers()) declarations.push_back(m->getDeclaration());
    // The "= sizeof(T) < 8" initialiser is dropped, while the braced "{N}" stays in the
    // declaration.
    EXPECT_THAT(declarations, ElementsAre("template<class T> constexpr bool is_small_v;",
                                          "template<typename T, int N = 2> inline T scaled{N};"));
    declarations.clear();
    for (CppClassMember* m : p.cls("proj", "Vec")->getMembers()) declarations.push_back(m->getDeclaration());
    // The outside definition of count joins the declaration without adding the class's head.
    EXPECT_THAT(declarations, ElementsAre("template<class U> static constexpr bool fits;", "static int count;"));
}
// In a class a name with its arguments and no type before it can only be a
// constructor: any other is a call of a macro that is not defined here.
TEST(CppFileTest, MacroStatementsInAClassDeclareNothing) {
    ParsedSource p;
    // Macro statements in a class template, in its explicit specialisation and in a class inside a
    // namespace, next to the class's own constructors, destructor and conversion operator.
    p.parse("checked.hpp", R"(
template <class T> class checked {
    BOOST_STATIC_ASSERT((is_integral<T>::value));
    CHECK_MSG(Sp <= Ep, "input error");
    OBJECT_MARK PROPERTY(int size READ size);
    register_member(checked, size);
public:
    checked(int size);
    explicit checked();
    ~checked();
    operator bool() const;
    int size() const;
};
template <> struct checked<int> { checked(int size); ENSURE(size > 0); };
struct RGB { RGB(int v); };
namespace outer { struct inner { inner(); CHECK(true); }; }
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    std::vector<std::string> declarations;
    for (CppClassMember* m : p.cls("proj", "checked")->getMembers()) declarations.push_back(m->getDeclaration());
    // The four macro statements add nothing; the constructors, destructor, conversion operator and
    // size remain.
    EXPECT_THAT(declarations, ElementsAre("checked(int size);", "explicit checked();", "~checked();",
                                          "operator bool() const;", "int size() const;"));
    // A constructor named in capitals is still a constructor.
    EXPECT_THAT(p.memberNames(p.cls("proj", "RGB")), ElementsAre("RGB"));
    // In the class inside a namespace, CHECK(true) is not taken for a constructor.
    EXPECT_THAT(p.memberNames(p.cls("proj", "outer::inner")), ElementsAre("inner"));
}

// A macro call standing for a variable's type leaves the variable named as
// it is declared.
TEST(CppFileTest, MacroCallsAsTypesLeaveTheVariablesName) {
    ParsedSource p;
    // Macro calls as the types of members and globals, a parenthesised name, a function pointer, a
    // conditional in template arguments, and a variable with constructor arguments.
    p.parse("holder.hpp", R"(
struct holder {
    REF_TYPE(T) value;
    CONST_REF(T) first, *second;
    int (width);
    void (*callback)(int);
    typename storage<(sizeof(key_type) > sizeof(T)) ? 1 : 2>::type space;
    holder(int v) : value(make(v)) { }
    RET(int) compute(int a) CONST_FN;
};
REF_TYPE(T) global = REF_TYPE(T)(0);
VALUE_TYPE(T) counts[4];
widget made(REF_TYPE(T)(1), 2);
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    std::vector<std::string> declarations;
    for (CppClassMember* m : p.cls("proj", "holder")->getMembers())
        declarations.push_back(m->getName() + ": " + m->getDeclaration());
    // Each member is named by the declarator after the macro type; "int (width)" keeps its
    // parentheses, and the conditional in storage's arguments is respaced.
    EXPECT_THAT(declarations,
                ElementsAre("value: REF_TYPE(T) value;", "first: CONST_REF(T) first;", "second: CONST_REF(T) *second;",
                            "width: int (width);", "callback: void (*callback)(int);",
                            "space: typename storage<(sizeof(key_type)> sizeof(T))? 1:2>::type space;",
                            "holder: holder(int v);", "compute: RET(int) compute(int a) CONST_FN;"));
    declarations.clear();
    for (CppClassMember* m : p.cls("proj", "(proj  globals)")->getMembers())
        declarations.push_back(m->getName() + ": " + m->getDeclaration());
    // The initialiser "= REF_TYPE(T)(0)" is dropped, while the parenthesised arguments of made
    // stay in its declaration.
    EXPECT_THAT(declarations, ElementsAre("global: REF_TYPE(T) global;", "counts: VALUE_TYPE(T) counts[4];",
                                          "made: widget made(REF_TYPE(T)(1), 2);"));
}

// A macro call after a function's parameter list and its qualifiers is no
// name, and calls before a body written without their ";" declare nothing.
TEST(CppFileTest, MacroCallsAroundAFunctionAreNotItsName) {
    ParsedSource p;
    // Macro calls after parameter lists, a friend class named through a macro, factory macro calls
    // in a namespace, an alias macro under a template head, and a deferring macro in a class
    // template.
    p.parse("construct.hpp", R"(
struct construct_f {
    T operator()(Ts&&... xs) const NOEXCEPT_CONSTRUCTIBLE(T, Ts&&...) { return T(); }
    auto apply(int x) const & RETURNS(g(x));
    void fatal(const char* message, ...) const noexcept FORMAT_PRINTF(2, 3);
    template <typename C> friend class NS_PREPEND(Compat);
    int after;
};
namespace detail {
    FACTORY_ENTRY(aeqd_entry, aeqd_spheroid)
    FACTORY_ENTRY(lcc_entry, detail)
    FACTORY_INIT_BEGIN(aeqd_init) { FACTORY_INIT_ENTRY(aeqd, aeqd_entry) }
    template <class... Ts> ALIAS(and_, is_same<seq<Ts::value...>, seq<(Ts::value, true)...>>);
    int last;
}
template <class T> struct Box {
    template <class U> Box(U u);
    template <class U> DEFER(defer, Template<U>);
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // Macro calls after the parameters stay in the declarations and bodies are dropped; the friend
    // line adds no member.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "construct_f")), ElementsAre("operator(): T operator()(Ts&&... xs) const NOEXCEPT_CONSTRUCTIBLE(T, Ts&&...);",
                                     "apply: auto apply(int x) const& RETURNS(g(x));",
                                     "fatal: void fatal(const char* message, ...) const noexcept FORMAT_PRINTF(2, 3);",
                                     "after: int after;"));
    // The FACTORY calls, the one followed by a body and the ALIAS call under a template head add
    // nothing.
    EXPECT_THAT(p.memberNames(p.cls("proj", "detail")), ElementsAre("last"));
    // The DEFER call under a template head is not a member.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Box")), ElementsAre("Box"));
}

// A function whose name a function-like macro also has is written with a
// word between its name and its parameters that keeps the macro from
// expanding; a function named in capitals after its type stays so named.
TEST(CppFileTest, WordsThatKeepAMacroFromExpandingAreNotTheName) {
    ParsedSource p;
    // Function names followed by macro words before "(", and functions whose names are in
    // capitals.
    p.parse("limits.hpp", R"(
template <class T> struct numeric_limits {
    static T min PREVENT_MACRO_SUBSTITUTION () { return T(); }
    static const T* max NO_MACRO_EXPAND (int n);
    static size_type NPOS();
    std::string GET_NAME() const;
    FORCEINLINE u32 STEP_F(u32 x, u32 y);
    virtual size_t MB2WC(wchar_t* out, const char* in, size_t outLen) const;
    inline bool IS_OK() const;
};
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The word between the name and "(" stays in the declaration but does not name the member; a
    // capitalised name after its return type stays the name.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "numeric_limits")), ElementsAre("min: static T min PREVENT_MACRO_SUBSTITUTION();",
                                     "max: static const T* max NO_MACRO_EXPAND(int n);",
                                     "NPOS: static size_type NPOS();", "GET_NAME: std::string GET_NAME() const;",
                                     "STEP_F: FORCEINLINE u32 STEP_F(u32 x, u32 y);",
                                     "MB2WC: virtual size_t MB2WC(wchar_t* out, const char* in, size_t outLen) const;",
                                     "IS_OK: inline bool IS_OK() const;"));
}

}  // namespace

namespace {

// Out-of-class definitions reach the class their qualifier names: the
// template when the arguments repeat its head's parameters, else the
// explicit or partial specialisation they spell.
TEST(CppFileTest, DefinitionsOutsideTheirClassReachTheSpecialisationTheyName) {
    ParsedSource p;
    // A primary template, an explicit and a partial specialisation, a nested class, and
    // definitions outside them naming the template, a specialisation, a specialisation never
    // declared, and heads written by a macro or with a pack.
    p.parse("codec.cpp", R"(template <class T> struct Vec { void push(T v); };
template <> struct Vec<bool> { void push(bool v); void flip(); };
template <class T> struct Vec<T*> { void push(T* v); };
template <class T, int N> struct Grid { struct Row { int at(int i); }; };
template <class T> struct Grid<T, 0> { int empty(); };

/** Pushes any value. */
template <class T> void Vec<T>::push(T v) {}
/** Flips every bit. */
void Vec<bool>::flip() {}
/** Pushes a pointer. */
template <class T> void Vec<T*>::push(T* v) {}
/** The cell of a row. */
template <class T, int N> int Grid<T, N>::Row::at(int i) { return i; }
/** Whether nothing is there. */
template <class T> int Grid<T, 0>::empty() { return 1; }
template <> template <class U> void Vec<char>::pushAll(U from) {}
template <BOOST_PP_ENUM_PARAMS(2, class T)> void Pair<T0, T1>::swap() {}
template <class... Ts> void Pack<Ts...>::each() {}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The definition under "Vec<T>" joins the primary template and brings its comment, which the
    // declaration lacked.
    EXPECT_EQ(p.member(p.cls("proj", "Vec"), "push")->getComment(), "Pushes any value.<BR>\n");
    EXPECT_EQ(p.member(p.cls("proj", "Vec<bool>"), "flip")->getComment(), "Flips every bit.<BR>\n");
    // Only flip is defined for Vec<bool>, so its push keeps no comment.
    EXPECT_EQ(p.member(p.cls("proj", "Vec<bool>"), "push")->getComment(), "");
    EXPECT_EQ(p.member(p.cls("proj", "Vec<T*>"), "push")->getComment(), "Pushes a pointer.<BR>\n");
    // The nested class of a template is reached through "Grid<T, N>::Row" and named "Grid::Row".
    EXPECT_EQ(p.member(p.cls("proj", "Grid::Row"), "at")->getComment(), "The cell of a row.<BR>\n");
    // The partial specialisation keeps its arguments as spelled, with a blank after the comma.
    EXPECT_EQ(p.member(p.cls("proj", "Grid<T, 0>"), "empty")->getComment(), "Whether nothing is there.<BR>\n");
    // The heads after those of the class are the member's own.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "Vec<char>")),
                ElementsAre("pushAll: template<class U> void pushAll(U from);"));
    // Heads whose parameters are not written out, and packs.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Pair")), ElementsAre("swap"));
    // "Pack<Ts...>" repeats the head's parameter pack and so names the primary template.
    EXPECT_THAT(p.memberNames(p.cls("proj", "Pack")), ElementsAre("each"));
    // Each recorded class must be one of these nine names, so no "Vec<T>", "Pair<T0, T1>" or
    // "Pack<Ts...>" record appears.
    for (const std::string& name : p.classNames())
        EXPECT_TRUE(name == "proj/Vec" || name == "proj/Vec<bool>" || name == "proj/Vec<T*>" ||
                    name == "proj/Vec<char>" || name == "proj/Grid" || name == "proj/Grid::Row" ||
                    name == "proj/Grid<T, 0>" || name == "proj/Pair" || name == "proj/Pack")
            << name;
}

// A specialisation whose members, declared in the class, are defined
// outside under a head of their own ("template <class In> In
// Utf<8>::decode"); its constructors bear the template's name.
TEST(CppFileTest, AMemberTemplateOfASpecialisationKeepsItsHead) {
    ParsedSource p;
    // A primary template only declared, an explicit specialisation with a constructor and a member
    // template, and that member template's definition outside under its own head.
    p.parse("utf.hpp", R"(template <unsigned N> class Utf;
template <> class Utf<8> {
public:
    Utf();
    template <typename In> static In decode(In begin, In end);
};
template <typename In> In Utf<8>::decode(In begin, In end) { return begin; }
)");
    // The declared primary template creates no class.
    EXPECT_EQ(p.cls("proj", "Utf"), nullptr);
    // The constructor bears the template's name "Utf", not "Utf<8>", and the definition joins
    // decode without adding a second member.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "Utf<8>")),
                ElementsAre("Utf: Utf();", "decode: template<typename In> static In decode(In begin, In end);"));
}

// A definition outside its class template may name the template's
// parameters otherwise; it is still the member the class declares, of the
// template or of the partial specialisation its arguments spell, and a
// member template's own parameters may be named otherwise too, also with a
// name that the class gives one of its own.
TEST(CppFileTest, DefinitionsUnderOtherParameterNamesJoinTheirDeclarations) {
    ParsedSource p;
    // A class template and its partial specialisation in a namespace, both defined outside under
    // parameter names M, S, G and T in place of N, T, F and U.
    p.parse("vec.hpp", R"(namespace la {
template <int N, typename T> struct vec {
    /** Makes a vector. */
    vec(T fill);
    /** The length. */
    T length() const;
};
template <typename T> struct vec<3, T> {
    /** Makes a 3-vector. */
    explicit vec(T fill);
    /** Crosses. */
    vec cross(const vec<3, T>& other) const;
    /** Maps. */
    template <typename F> vec map(F f) const;
    /** Mixes. */
    template <typename U> vec mix(U u, T t) const;
};
template <int M, typename S> vec<M, S>::vec(S fill) {}
template <int M, typename S> S vec<M, S>::length() const { return S(); }
/** Defined here. */
template <typename S> vec<3, S>::vec(S fill) {}
template <typename S> vec<3, S> vec<3, S>::cross(const vec<3, S>& other) const { return other; }
template <typename S> template <typename G> vec<3, S> vec<3, S>::map(G f) const { return *this; }
template <typename S> template <typename T> vec<3, S> vec<3, S>::mix(T u, S t) const { return *this; }
}
)");
    EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
    // The definitions under M and S join the two primary members and add nothing.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "la::vec")),
                ElementsAre("vec: vec(T fill);", "length: T length() const;"));
    // The declaration's comment stays; "Defined here." from the definition does not replace it.
    EXPECT_EQ(p.member(p.cls("proj", "la::vec<3, T>"), "vec")->getComment(), "Makes a 3-vector.<BR>\n");
    // cross, map and mix each stay one member although their definitions rename T as S, F as G and
    // U as T.
    EXPECT_THAT(p.memberTexts(p.cls("proj", "la::vec<3, T>")),
                ElementsAre("vec: explicit vec(T fill);", "cross: vec cross(const vec<3, T>& other) const;",
                            "map: template<typename F> vec map(F f) const;",
                            "mix: template<typename U> vec mix(U u, T t) const;"));
    // No class is created under the definitions' parameter names.
    EXPECT_EQ(p.cls("proj", "la::vec<3, S>"), nullptr) << ::testing::PrintToString(p.classNames());
}

}  // namespace

namespace {

// A macro left unexpanded before the head ("NS_BEGIN template <class M>")
// leaves the head the qualifier's all the same.
TEST(CppFileTest, AHeadAfterAnUnexpandedMacroIsTheQualifiersStill) {
    ParsedSource p;
    // Macro words around the code, with the class template and its member's definition in two
    // separate begin and end pairs.
    p.parse("fold.hpp", R"(LIB_NAMESPACE_BEGIN
    template <typename M>
    struct fold_t { constexpr auto operator()() const; };
LIB_NAMESPACE_END
LIB_NAMESPACE_BEGIN
    /** Folds. */
    template <typename M>
    constexpr auto fold_t<M>::operator()() const { return 0; }
LIB_NAMESPACE_END
)");
    // The head after LIB_NAMESPACE_BEGIN still counts, so "fold_t<M>" repeats its parameters and
    // names the template, not a specialisation.
    EXPECT_EQ(p.cls("proj", "fold_t<M>"), nullptr) << ::testing::PrintToString(p.classNames());
    ASSERT_NE(p.cls("proj", "fold_t"), nullptr);
    // The declaration had no comment, so the definition's comment is kept.
    EXPECT_EQ(p.member(p.cls("proj", "fold_t"), "operator()")->getComment(), "Folds.<BR>\n");
}

}  // namespace
