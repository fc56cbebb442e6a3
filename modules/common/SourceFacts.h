// What the pages of both modules read from the sources themselves, where
// the model that the program sends holds nothing of it: the names a Java,
// C# or C++ file brings into view with its imports or using directives, the
// C++ inline namespaces and class template parameters, and the literals that
// initialise constants.
//
// The texts are read as the languages write them: comments, text in quotes
// and preprocessor lines are passed over, so that nothing inside them is
// taken for a declaration.
#pragma once

#include "VelkLib/VelkFile.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One import statement of Java or using directive of C#.
struct ImportDirective {
    enum class Kind {
        // Java's "import a.E;": the class a.E (a nested one too, "a.Outer.Inner")
        // by its simple name.
        type,
        // Java's "import a.*;", C#'s "using a;": every class of the package
        // or namespace.
        package,
        // Java's "import static a.B.*;", C#'s "using static a.B;": what the
        // type a.B declares (its nested classes, and for C# its members).
        members,
        // Java's "import static a.B.m;": a.B's member m, which may be a
        // nested class.
        member,
        // C#'s "using Name = a.B;": Name stands for the namespace or type a.B.
        alias,
    };
    // C++: "using namespace a::b;" is a package directive, "using a::X;" a
    // type one (X by its simple name), each named with "::".
    Kind kind = Kind::type;
    // As written, dotted, without blanks: "a.E", "a", "a.B", the alias's
    // target ("global::" taken off).
    std::string name;
    // The alias's own name (alias only).
    std::string alias;
    // C#: the namespace whose block holds the directive ("" at the file's
    // level, and always for Java).
    std::string scope;
    // C#: the namespace block that holds the directive, numbered in the
    // order the blocks open (0: the file's level, a file-scoped namespace
    // included); it holds for the declarations of that block alone.
    int block = 0;
    // C#'s "global using": the directive holds in every source.
    bool global = false;
    // C++: where the directive ends in the text (it holds for what follows
    // it in its namespace); scope is then the namespace "a::b" that holds
    // it, "" for the file's level.
    std::size_t at = 0;
};

// A C++ class head a source writes: where it begins and the names of the
// parameters of the template heads before it (none for a class that is no
// template).
struct ClassHead {
    std::size_t at = 0;
    std::vector<std::string> parameters;
};

// The imports a source file writes, in the order written.
struct SourceImports {
    std::vector<ImportDirective> directives;
    // Java: the text reached the first declaration, after which no import
    // can stand, so no text after it holds more. (A C# text is read whole.)
    bool complete = false;
    // C#: the block around each namespace block, by its number (-1 for the
    // file's level, 0).
    std::vector<int> blockParents{-1};
    // C#: the block that declares each type of a namespace's level, by its
    // name with the namespace ("Garden.Shed", type parameters left out);
    // -1 for a name declared in several blocks.
    std::unordered_map<std::string, int> typeBlocks;
    // C#: the number of type parameters of each type of a namespace's
    // level, by the name typeBlocks uses ("Lib.IResolver" 3 for
    // "IResolver<TSource, TDestination, TMember>"); where one name is
    // declared with several numbers (Box and Box<T>), the least.
    std::unordered_map<std::string, int> typeParameterCounts;
    // C++: the inline namespaces the text opens, by their whole names
    // ("lib::v2").
    std::vector<std::string> inlineNamespaces;
    // C++: the class heads, by the class's whole name as the program names
    // it: the namespaces and classes around it and its name as written,
    // joined with "::" ("app::Box::Inner", "txt::Codec<8>"); the first head
    // of a name counts.
    std::unordered_map<std::string, ClassHead> classHeads;
};

// The imports of a Java (language value 2) source, read from its text (or
// the start of it) up to its first declaration; the using directives of a
// C# (1) source, at its head and at the head of each namespace block; the
// using directives and declarations that a C++ (0) source writes at a
// namespace's level, with its inline namespaces and class heads, read from
// the first branch of each conditional of the preprocessor (but "#if 0");
// nothing for another language. A using statement ("using (var x = ...)")
// and an extern alias are no directive.
SourceImports readSourceImports(std::string_view text, int language);

// The imports of the source file at path, as readSourceImports reads them,
// from as much of the file as they take; a file that cannot be read, or
// lies outside roots, has none.
SourceImports readSourceFileImports(const std::string& path, int language,
                                    const InputRoots& roots);

// A type that a Java or C# source declares, as its head and body write it.
struct DeclaredType {
    // The names its head gives its type parameters, in order ("K", "V" of
    // "Map<K, V>").
    std::vector<std::string> typeParameters;
    // Java: the type parameters of the types around it are out of its
    // scope: a static nested class, and a nested interface, enum, record
    // or annotation type, or a type nested in an interface, all static.
    bool ownScope = false;
    // C# interface: the members it gives a body (default members): each
    // function as its name, "/" and its number of parameters ("Log/2"),
    // each property or event as its name.
    std::vector<std::string> bodiedMembers;
};

// The types a Java (language value 2) or C# (1) source declares, by name
// with the package or namespace and the types around them
// ("java.util.Map.Entry", "Acme.Store.Shelf"; type parameters left out,
// but for C# their number after a "`": "Acme.Box`1.View" of Box<T>'s View),
// nested ones included; a type declared inside a function or an
// initialiser is left out. Nothing for another language. Where a name is
// declared twice (C#'s partial types), the first.
using DeclaredTypes = std::unordered_map<std::string, DeclaredType>;
DeclaredTypes readDeclaredTypes(std::string_view text, int language);

// The imports of the source file at path with the types it declares, read
// whole as readSourceFileImports reads it; none of either for a file that
// cannot be read, or lies outside roots.
struct SourceDeclarations {
    SourceImports imports;
    DeclaredTypes types;
};
SourceDeclarations readSourceFileDeclarations(const std::string& path, int language,
                                              const InputRoots& roots);

// Lets roots hold the source file at path when its real path lies in none
// of them: a Java or C# source that the input list named alone, not
// through its directory, which the program read as it was named. The other
// files of its directory stay outside. Nothing for a path that does not
// resolve.
void admitSourceNamedAlone(InputRoots& roots, const std::string& path);

// The literals that initialise fields and constants in a source, by name:
// for each name that the text assigns to exactly once with a single
// literal (or a minus sign and a number) for its whole initialiser, that
// literal as written ("100", "0x1F", "-1L", "\"text\"", "'c'", "true").
// Read in one pass over the text.
using ConstantLiterals = std::unordered_map<std::string, std::string>;
ConstantLiterals initialisingLiterals(std::string_view text);
