// The class that a name written in a Java, C# or C++ source stands for,
// found as the language finds it, from the imports and using directives
// that the class's source file writes. Both modules resolve the names of
// their pages (comments, declarations, class heads) here.
#pragma once

#include "VelkLib/VelkFile.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ClassList;
class CppClass;
struct DeclaredType;
class VelkThreadPool;

// Where a name is written: in a comment (a reference), as a type in a
// declaration, or as a base in a class head.
enum class NameUse { comment, declaration, base };

class NameScopes {
public:
    // Visits the documented ancestors of cls, nearest first, until visit
    // returns true; returns whether one did.
    using Ancestors =
        std::function<bool(const CppClass& cls, const std::function<bool(const CppClass&)>& visit)>;

    // Indexes the classes of list, which must outlive this object and keep
    // its classes meanwhile, and reads the imports of the sources of its
    // Java and C# classes (a class's source: its first file, in its source
    // directory), on workers when given: those inside roots, and a source
    // that lies in none of them, which the input list named alone (its
    // directory's other files are not read). The C# files of the roots'
    // directories that are no class's source are read for their global
    // using directives, which hold in every C# source. Never raises for a
    // source: one that cannot be read has none.
    NameScopes(const ClassList& list, const InputRoots& roots, VelkThreadPool* workers);
    ~NameScopes();
    NameScopes(const NameScopes&) = delete;
    NameScopes& operator=(const NameScopes&) = delete;

    // From here on the classes nested in a class's ancestors are found as
    // its own are.
    void setAncestors(Ancestors walk);

    // True for a Java (language value 2) or C# (1) context, whose names are
    // read here.
    static bool followsImports(const CppClass* context);
    // True for a C++ (0) context, whose names are read here by C++'s rules.
    static bool followsScopes(const CppClass* context);

    // The class that name, written in the text of context (its comment, a
    // type in a member's declaration, a base in its head: use) stands for:
    // - a simple name that the context's head, or the head of a class
    //   around it whose type parameters are in its scope, declares as a
    //   type parameter: no class, whatever classes have its name;
    // - a simple name: a class nested in the context (not for a base) or
    //   in a class around it, outwards, each with the classes nested in its
    //   ancestors (once setAncestors was given); then, for Java, the class
    //   the source imports by that name (an import naming no documented
    //   class ends the search), the context's own package and the classes
    //   in view through the imports on demand (java.lang among them, and
    //   the nested classes of a type imported on demand or statically);
    //   for C#, at each namespace from the context's outwards to the global
    //   one, that namespace's class, then the aliases, using and using
    //   static directives written for that namespace in the blocks around
    //   the context's declaration (the name a directive gives read from
    //   its block's namespace outwards), the global using directives of
    //   the run at the global one;
    // - a dotted name ("Map.Entry", "com.acme.Reader", "Core.Engine"):
    //   the class its first part stands for as a simple name, and the rest
    //   nested in it; else (C#) the first part an alias (of a constructed
    //   type, "L = Acme.List<int>": its twin, else the generic class), or the name within
    //   an enclosing namespace; else the name as a package and class,
    //   written whole; "global::" (C#; "global." as a declaration writes
    //   it) asks for that last reading alone;
    // - a type parameter that the context's head, or the head of a class
    //   around it whose type parameters are in its scope, declares: no
    //   class;
    // - for a context whose source was not read, what the name alone
    //   tells: ClassList::findClass with fall back by name, of the
    //   context's language. Where the source was read, a name found in
    //   none of these places names no class: a class of its name in a
    //   package or namespace out of view is never meant.
    // A C# name is bound with its number of type arguments: "Box<int>",
    // "Box{T}" and "Box<,>" stand for a type of one or two type parameters,
    // "Box" for one of none (a generic type's number read from its source;
    // a type whose source was not read fits any number), looked for in the
    // same places; a name in a comment that fits no type so finds one of
    // another number as a name without its type arguments would. Null when
    // none is found, and when two classes that imports on demand (or a
    // namespace's using directives) bring into view fit equally.
    // For a C++ context, the scopes from the context outwards (a class,
    // the classes around it, its namespaces, the global one) each in turn,
    // the innermost that holds the name winning: in each, a class nested
    // in it or in one of its inline namespaces; for a class, then the
    // classes nested in its documented ancestors, then its template
    // parameters (a name that is one stands for no class); then the
    // classes a using declaration ("using a::X;") or the namespaces using
    // directives name in that scope bring, written before the context in
    // its source. A base is looked for from the class's own template
    // parameters and then the scope around it. A name with "::" is looked
    // for whole in each scope ("lib::Buf" also as lib's inline namespace's
    // "lib::v2::Buf"), one that begins with "::" in the global scope alone;
    // a specialisation ("Utf<8>") is found in its spelling, else its
    // template in the same scope. Failing all, but for a name that begins
    // with "::", ClassList::findClass with fall back by name, of the
    // context's language. A namespace is found only for a comment.
    CppClass* resolve(const CppClass& context, std::string_view name, NameUse use) const;

    // True when name (or the first part of a qualified one, "T::Item")
    // is a template parameter of the C++ class template cls or of a class
    // template around it, as its source writes their heads; false where
    // the source was not read.
    bool isTemplateParameter(const CppClass& cls, std::string_view name) const;

    // The names that the sources' C# aliases give ("Eng" of "using Eng =
    // Acme.Core.Engine;"); they stay valid while this object lives.
    const std::unordered_set<std::string>& aliasNames() const { return aliases; }

    // The documented types whose members the using static directives in
    // view of a C# context bring, from the context's namespace outwards;
    // none for another language or a source not read.
    std::vector<const CppClass*> staticTypesInView(const CppClass& context) const;

    // What the source of a Java or C# class declares of it; null for a
    // class whose source was not read or does not declare it.
    const DeclaredType* declaredType(const CppClass& cls) const;

    // The type parameters in scope in the body of a Java, C# or C++ class,
    // as resolve reads them: its head's and those of the classes around it
    // that reach it, innermost first; null for a class whose source was
    // not read. Valid while this object lives.
    const std::vector<std::string_view>* typeParametersInScope(const CppClass& cls) const;

private:
    struct Imports;
    struct View;
    // What the source of context brings into view for it; null for a
    // class whose source was not read.
    const View* importsOf(const CppClass& context) const;
    static View viewOf(const CppClass& cls, std::shared_ptr<Imports> source);
    void readImports(const InputRoots& listed, VelkThreadPool* workers);
    // One search of resolve for the name as given; with generic, a class
    // is found only by the whole name or as a twin by its key; with an
    // arity (not negative), only a class that fits that number of type
    // parameters. settled is set when the answer is final: a class found,
    // or none where the name means a class that is not documented or is
    // ambiguous.
    CppClass* search(const CppClass& context, std::string_view name, bool base, bool generic,
                     int arity, bool& settled) const;
    // The class registered as (package, name), or, with generic, the twin
    // of the name's key in the package; null when none, or when it does
    // not fit arity (when that is not negative).
    CppClass* placed(std::string_view package, std::string_view name, bool generic,
                     int arity = -1) const;
    // True when cls may have arity type parameters: its name's list tells,
    // else the number its source declares; any number for a class whose
    // source did not tell.
    bool fits(const CppClass& cls, int arity) const;
    // The class that name stands for within the namespace or package
    // `level` ("" the global one): a class of that package, or the name
    // read at one of its dots as a package below level and a class.
    CppClass* qualifiedIn(std::string_view level, std::string_view name, bool generic,
                          int arity = -1) const;
    // C++: resolve for a C++ context.
    CppClass* resolveInScopes(const CppClass& context, std::string_view name, bool base) const;
    // C++: the class that parts[from..] (a name split at its "::") names
    // within scope (a namespace or class, "" the global one) of package,
    // looked for also in the inline namespaces of scope and of the
    // namespaces the parts name; null when none.
    CppClass* within(std::string_view package, std::string_view scope,
                     const std::vector<std::string_view>& parts, size_t from = 0) const;
    // C++: the class that the using declarations and directives written in
    // scope, in view's source before its class, make parts name; settled
    // when a declaration takes the name or directives bring several.
    CppClass* broughtBy(const View& view, std::string_view package, std::string_view scope,
                        const std::vector<std::string_view>& parts, bool& settled) const;

    const ClassList& list;
    // The C# twins by (package, genericKey) and by genericKey alone (the
    // last in key order).
    struct PairHash {
        size_t operator()(const std::pair<std::string, std::string>& key) const noexcept;
    };
    std::unordered_map<std::pair<std::string, std::string>, CppClass*, PairHash> twins;
    std::unordered_map<std::string, CppClass*> twinsByKey;
    // The last parts of the names of nested classes ("Entry" of
    // "Map.Entry"), type parameters left out: no other name can be found
    // nested in a class.
    std::unordered_set<std::string_view> nestedNames;
    // What each class's source imports, shared by the classes of a file;
    // no entry for a class whose source was not read.
    std::unordered_map<const CppClass*, View> imports;
    // The number of type parameters of each C# class sent without them
    // (a generic class without a twin), as its source declares it.
    std::unordered_map<const CppClass*, int> arities;
    std::unordered_set<std::string> aliases;
    // C++: the inline namespaces of the sources, by the namespace around
    // them ("" the global one).
    std::unordered_map<std::string, std::vector<std::string>> inlineNamespaces;
    Ancestors ancestors;
};
