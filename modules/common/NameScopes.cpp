#include "modules/common/NameScopes.h"

#include "VelkLib/VelkPath.h"
#include "VelkLib/VelkThreadPool.h"
#include "model/ClassList.h"
#include "model/CppClass.h"
#include "model/GenericNames.h"
#include "model/SpecialisationNames.h"
#include "modules/common/SourceFacts.h"

#include <algorithm>
#include <filesystem>
#include <set>

struct NameScopes::Imports {
    // Java: each class imported by its name, by its simple name (null
    // when no documented class has it).
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, CppClass*, TextHash, std::equal_to<>> classes;
    // What the file (Java: one block) or one of its namespace blocks (C#)
    // brings into view.
    struct Block {
        std::string scope;  // C#: the namespace of the block
        int id = 0;         // C#: the block's number in its file (0: the file's level)
        // The packages and namespaces whose every class is in view.
        std::vector<std::string> packages;
        // The documented types whose nested classes (and, for C#, members)
        // are in view.
        std::vector<const CppClass*> memberTypes;
        // C#: alias -> the name it stands for, as written.
        std::vector<std::pair<std::string, std::string>> aliases;
    };
    std::vector<Block> blocks;
    Block& block(const std::string& scope, int id = 0) {
        for (Block& b : blocks)
            if (b.scope == scope && b.id == id) return b;
        blocks.push_back({scope, id, {}, {}, {}});
        return blocks.back();
    }
    // C#: the block around each block, and the block that declares each
    // type of a namespace's level, as the source was read.
    std::vector<int> blockParents;
    std::unordered_map<std::string, int> typeBlocks;
    // C#: the number of type parameters of each type of a namespace's
    // level, as the source declares it.
    std::unordered_map<std::string, int> typeParameterCounts;
    // The types the source declares.
    DeclaredTypes types;
    // C++: the using declarations and directives written at a namespace's
    // level, and the class heads, as the source writes them.
    std::vector<ImportDirective> scopeUsings;
    std::unordered_map<std::string, ClassHead> classHeads;
};

// What a class's source brings into view, and which of its C# blocks hold
// for the class: those around the block that declares it (none listed:
// every block, as for Java and where the block is not known).
struct NameScopes::View {
    std::shared_ptr<Imports> imports;
    std::vector<int> blocks;
    // What the source declares of the class (null when it declares no
    // type of its name), and the type parameters in scope in its body.
    const DeclaredType* declared = nullptr;
    std::vector<std::string_view> typeParameters;
    // C++: where the class's head stands in the source (npos: not found,
    // as for a namespace, whose every directive holds for it).
    std::size_t at = std::string::npos;
    bool sees(const Imports::Block& block) const {
        return blocks.empty() || std::find(blocks.begin(), blocks.end(), block.id) != blocks.end();
    }
};

namespace {

// The source a Java or C# class was found in, whose imports it sees: its
// first file, in its source directory; "" for none.
std::string importingSource(const CppClass& cls) {
    const auto& files = cls.getFileNames();
    if (!(NameScopes::followsImports(&cls) || NameScopes::followsScopes(&cls)) || files.empty() ||
        cls.getSourceDirectory().empty())
        return {};
    return cls.getSourceDirectory() + "/" + fileNameOf(files.front().str());
}

// The text after the last ".", all of it when there is none.
std::string_view afterLastDot(std::string_view text) {
    const size_t dot = text.rfind('.');
    return dot == std::string_view::npos ? text : text.substr(dot + 1);
}

// The first "." that stands outside type arguments, or npos.
size_t firstDotOutsideArguments(std::string_view name) {
    for (size_t i = 0, depth = 0; i < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '{') ++depth;
        else if ((name[i] == '>' || name[i] == '}') && depth > 0) --depth;
        else if (name[i] == '.' && depth == 0) return i;
    }
    return std::string_view::npos;
}

// The dots that stand outside type arguments, last first.
std::vector<size_t> dotsOutsideArguments(std::string_view name) {
    std::vector<size_t> dots;
    for (size_t i = 0, depth = 0; i < name.size(); ++i) {
        if (name[i] == '<' || name[i] == '{') ++depth;
        else if ((name[i] == '>' || name[i] == '}') && depth > 0) --depth;
        else if (name[i] == '.' && depth == 0) dots.push_back(i);
    }
    std::reverse(dots.begin(), dots.end());
    return dots;
}

// The scope that encloses a nested class's name ("Outer" of
// "Outer.Inner"); "" for a top-level one.
std::string_view enclosingScope(std::string_view name) {
    const std::vector<size_t> dots = dotsOutsideArguments(name);
    return dots.empty() ? std::string_view() : name.substr(0, dots.front());
}

// The namespace around a C# namespace ("Acme" of "Acme.Core"); "" for
// the global one.
std::string_view outerNamespace(std::string_view level) {
    const size_t dot = level.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : level.substr(0, dot);
}

std::string joinedName(std::string_view a, std::string_view separator, std::string_view b) {
    std::string text;
    text.reserve(a.size() + separator.size() + b.size());
    text += a;
    text += separator;
    text += b;
    return text;
}

constexpr std::string_view noPackage = "(default)";

// The name under which the types a source declares (DeclaredTypes) hold
// the class `name` of package: for C#, each part with its number of type
// parameters ("Acme.Box`1.View" of "Box<T>.View"), the number of an
// outermost part sent without them as the source counts it.
std::string declaredTypeKey(std::string_view name, const std::string& package, bool csharp,
                            const std::unordered_map<std::string, int>& counts) {
    std::string key = package == noPackage ? std::string() : package + ".";
    std::vector<size_t> dots = dotsOutsideArguments(name);
    std::reverse(dots.begin(), dots.end());
    dots.push_back(name.size());
    size_t start = 0;
    for (size_t dot : dots) {
        const std::string_view part = name.substr(start, dot - start);
        key += withoutTypeParameters(part);
        if (csharp) {
            size_t count = typeParameterListStart(part) < part.size() ? typeParameterCount(part) : 0;
            if (start == 0 && count == 0)
                if (auto counted = counts.find(key); counted != counts.end())
                    count = static_cast<size_t>(std::max(counted->second, 0));
            if (count > 0) key += "`" + std::to_string(count);
        }
        if (dot < name.size()) key += '.';
        start = dot + 1;
    }
    return key;
}

// A C++ name's parts between the "::" that stand outside its template
// argument lists ("Outer<a::b>::Inner" gives "Outer<a::b>" and "Inner").
std::vector<std::string_view> scopeParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0, depth = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>' && depth > 0) --depth;
        else if (depth == 0 && name.compare(i, 2, "::") == 0) {
            parts.push_back(name.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.push_back(name.substr(start));
    return parts;
}

// The C++ scope around a scope ("app" of "app::Map"); "" for an outermost
// one.
std::string_view enclosingCppScope(std::string_view scope) {
    const size_t cut = lastScopeSeparator(scope);
    return cut == std::string_view::npos ? std::string_view() : scope.substr(0, cut);
}

}  // namespace

size_t NameScopes::PairHash::operator()(const std::pair<std::string, std::string>& key) const noexcept {
    return std::hash<std::string>{}(key.first) * 31 + std::hash<std::string>{}(key.second);
}

NameScopes::NameScopes(const ClassList& classes, const InputRoots& roots, VelkThreadPool* workers)
    : list(classes) {
    for (const auto& [key, cls] : list.getClasses()) {
        const std::string_view name = key.second;
        if (cls->getLanguage() == 1 && name.find('<') != std::string_view::npos) {
            std::string generic = genericKey(name);
            twins[{key.first, generic}] = cls;
            twinsByKey[std::move(generic)] = cls;
        }
        const size_t dot = name.rfind('.');
        if (dot != std::string_view::npos)
            nestedNames.insert(withoutTypeParameters(name.substr(dot + 1)));
    }
    readImports(roots, workers);
}

NameScopes::~NameScopes() = default;

void NameScopes::setAncestors(Ancestors walk) { ancestors = std::move(walk); }

bool NameScopes::followsImports(const CppClass* context) {
    return context && (context->getLanguage() == 1 || context->getLanguage() == 2);
}

bool NameScopes::followsScopes(const CppClass* context) {
    return context && context->getLanguage() == 0;
}

void NameScopes::readImports(const InputRoots& listed, VelkThreadPool* workers) {
    // The sources, in the order their first classes come, each with the
    // classes met in it; then the C# files that are no class's source.
    struct Source {
        std::string path;
        int language;
        std::vector<const CppClass*> classes;
    };
    std::vector<Source> sources;
    std::unordered_map<std::string, size_t> sourceAt;
    for (const auto& [key, cls] : list.getClasses()) {
        std::string path = importingSource(*cls);
        if (path.empty()) continue;
        auto known = sourceAt.find(path);
        if (known == sourceAt.end()) {
            known = sourceAt.emplace(path, sources.size()).first;
            sources.push_back({std::move(path), cls->getLanguage(), {}});
        }
        sources[known->second].classes.push_back(cls);
    }
    // A source named alone in the input list lies in no listed directory:
    // the program read it as it was named, so it is read here too. Its
    // directory is no root: the other files there were not asked for.
    InputRoots roots = listed;
    for (const Source& source : sources) admitSourceNamedAlone(roots, source.path);
    if (roots.empty()) return;
    // C#: a file of the run may declare no type and hold only global
    // using directives; it lies in one of the roots' directories, with an
    // extension that the C# sources have.
    std::set<std::string> extensions;
    std::set<VelkFileId> known;
    for (const Source& source : sources) {
        if (source.language != 1) continue;
        const std::string name = fileNameOf(source.path);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot + 1 < name.size()) extensions.insert(name.substr(dot + 1));
        if (auto id = fileIdentity(source.path)) known.insert(*id);
    }
    if (!extensions.empty()) {
        std::vector<std::string> others;
        for (const std::string& root : listed.paths()) {
            std::error_code error;
            for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end;
                 entry.increment(error)) {
                const std::string name = entry->path().filename().string();
                const size_t dot = name.rfind('.');
                if (dot == std::string::npos || !extensions.contains(name.substr(dot + 1)) ||
                    !entry->is_regular_file(error) || entry->is_symlink(error))
                    continue;
                const std::string path = entry->path().string();
                if (auto id = fileIdentity(path); id && known.insert(*id).second)
                    others.push_back(path);
            }
        }
        std::sort(others.begin(), others.end());
        for (std::string& path : others) sources.push_back({std::move(path), 1, {}});
    }
    std::vector<std::shared_ptr<Imports>> sourceRead(sources.size());
    std::vector<std::vector<std::string>> inlineRead(sources.size());
    // C#: the number of type parameters that a class sent without them
    // has, as its source declares it; -1 when the source does not say.
    auto declaredTypeParameters = [](const CppClass& cls, const Imports& source) {
        const std::string_view name = cls.getName();
        if (name.find_first_of(".<") != std::string_view::npos) return -1;
        const std::string package = cls.getPackage();
        auto at = source.typeParameterCounts.find(
            package == noPackage ? std::string(name) : joinedName(package, ".", name));
        return at == source.typeParameterCounts.end() ? -1 : at->second;
    };
    // Each source is read and resolved on its own; only the list is read.
    // C#'s global using directives hold in every source: they are gathered
    // per source and given to all once every source is read.
    std::vector<std::vector<ImportDirective>> globalDirectives(sources.size());
    auto documented = [&](const std::string& name) -> CppClass* {
        CppClass* cls = list.findClass("", name, false);
        return cls && !cls->isUnresolved() ? cls : nullptr;
    };
    // C#: the namespaces that hold documented classes, and those around them.
    std::unordered_set<std::string> namespaces;
    for (const auto& [key, cls] : list.getClasses()) {
        if (cls->getLanguage() != 1) continue;
        for (std::string_view level = key.first; !level.empty(); level = outerNamespace(level))
            if (!namespaces.emplace(level).second) break;
    }
    // C#: a directive written inside a namespace block names what it names
    // read from that namespace outwards ("using Core;" within "namespace
    // Acme" is Acme.Core when there is one); the name as written when no
    // level holds it.
    auto fromScope = [](const ImportDirective& directive, const auto& holds) {
        for (std::string_view level = directive.scope;; level = outerNamespace(level)) {
            if (level.empty()) return directive.name;
            std::string candidate = joinedName(level, ".", directive.name);
            if (holds(candidate)) return candidate;
        }
    };
    // A type named with its type arguments ("Acme.Store<int>") is its twin
    // of as many type parameters, else the generic class itself.
    auto documentedType = [&](const std::string& name) -> CppClass* {
        if (name.find('<') == std::string::npos) return documented(name);
        if (CppClass* twin = qualifiedIn("", name, true)) return twin;
        return documented(withoutAnyTypeParameters(name));
    };
    auto take = [&](Imports& found, const ImportDirective& directive, bool java) {
        Imports::Block& block = found.block(directive.scope, directive.block);
        const std::string simpleName(afterLastDot(directive.name));
        switch (directive.kind) {
        case ImportDirective::Kind::type:
            // The first import of a name is the one that counts.
            found.classes.emplace(simpleName, documented(directive.name));
            break;
        case ImportDirective::Kind::member:
            // A static member import names a class only when it is one.
            if (CppClass* cls = documented(directive.name)) found.classes.emplace(simpleName, cls);
            break;
        case ImportDirective::Kind::package:
            if (java) {
                block.packages.push_back(directive.name);
                // Java's "import a.Outer.*;" brings Outer's nested classes.
                if (CppClass* cls = documented(directive.name)) block.memberTypes.push_back(cls);
            } else {
                block.packages.push_back(fromScope(
                    directive, [&](const std::string& name) { return namespaces.contains(name); }));
            }
            break;
        case ImportDirective::Kind::members:
            if (CppClass* cls = documentedType(
                    java ? directive.name
                         : fromScope(directive, [&](const std::string& name) {
                               return documentedType(name) != nullptr;
                           })))
                block.memberTypes.push_back(cls);
            break;
        case ImportDirective::Kind::alias:
            if (!java) block.aliases.emplace_back(directive.alias, directive.name);
            break;
        }
    };
    auto readSlice = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const int language = sources[i].language;
            const bool java = language == 2;
            SourceDeclarations read = readSourceFileDeclarations(sources[i].path, language, roots);
            SourceImports& directives = read.imports;
            auto found = std::make_shared<Imports>();
            found->types = std::move(read.types);
            if (language == 0) {
                found->scopeUsings = std::move(directives.directives);
                found->classHeads = std::move(directives.classHeads);
                inlineRead[i] = std::move(directives.inlineNamespaces);
                sourceRead[i] = std::move(found);
                continue;
            }
            // The file's own level first, whatever comes later.
            found->block("");
            for (ImportDirective& directive : directives.directives) {
                if (directive.global) globalDirectives[i].push_back(std::move(directive));
                else take(*found, directive, java);
            }
            // Every Java source sees java.lang.
            if (java) found->block("").packages.emplace_back("java.lang");
            found->blockParents = std::move(directives.blockParents);
            found->typeBlocks = std::move(directives.typeBlocks);
            found->typeParameterCounts = std::move(directives.typeParameterCounts);
            sourceRead[i] = std::move(found);
        }
    };
    if (workers && sources.size() >= 2)
        forEachSlice(*workers, sources.size(), 8 * size_t{workers->size()},
                     [&](size_t, size_t begin, size_t end) { readSlice(begin, end); });
    else
        readSlice(0, sources.size());
    Imports everywhere;
    for (const auto& directives : globalDirectives)
        for (const ImportDirective& directive : directives) take(everywhere, directive, false);
    for (size_t i = 0; i < sources.size(); ++i) {
        // An inline namespace is one wherever it is named.
        for (std::string& name : inlineRead[i]) {
            auto& around = inlineNamespaces[std::string(enclosingCppScope(name))];
            if (std::find(around.begin(), around.end(), name) == around.end())
                around.push_back(std::move(name));
        }
        if (!everywhere.blocks.empty() && sources[i].language == 1) {
            const Imports::Block& global = everywhere.blocks.front();
            Imports::Block& block = sourceRead[i]->block("");
            block.packages.insert(block.packages.end(), global.packages.begin(), global.packages.end());
            block.memberTypes.insert(block.memberTypes.end(), global.memberTypes.begin(),
                                     global.memberTypes.end());
            block.aliases.insert(block.aliases.end(), global.aliases.begin(), global.aliases.end());
        }
        for (const CppClass* cls : sources[i].classes) {
            imports[cls] = viewOf(*cls, sourceRead[i]);
            if (sources[i].language == 1)
                if (const int count = declaredTypeParameters(*cls, *sourceRead[i]); count >= 0)
                    arities[cls] = count;
        }
        for (const Imports::Block& block : sourceRead[i]->blocks)
            for (const auto& [alias, target] : block.aliases) aliases.insert(alias);
    }
}

NameScopes::View NameScopes::viewOf(const CppClass& cls, std::shared_ptr<Imports> source) {
    View view;
    if (cls.getLanguage() == 0) {
        auto head = source->classHeads.find(cls.getName());
        if (head != source->classHeads.end()) view.at = head->second.at;
        // The template parameters of the class and of the class templates
        // around it, innermost first.
        for (std::string_view scope = cls.getName(); !scope.empty(); scope = enclosingCppScope(scope)) {
            auto around = source->classHeads.find(std::string(scope));
            if (around != source->classHeads.end())
                view.typeParameters.insert(view.typeParameters.end(), around->second.parameters.begin(),
                                           around->second.parameters.end());
        }
        view.imports = std::move(source);
        return view;
    }
    // A class nested in another lies in the block of the outermost one.
    const std::string_view name = cls.getName();
    const std::string_view outer = withoutTypeParameters(name.substr(0, firstDotOutsideArguments(name)));
    const std::string package = cls.getPackage();
    auto declared = source->typeBlocks.find(
        package == noPackage ? std::string(outer) : joinedName(package, ".", outer));
    if (declared != source->typeBlocks.end() && declared->second >= 0)
        for (int block = declared->second;
             block >= 0 && static_cast<size_t>(block) < source->blockParents.size();
             block = source->blockParents[block])
            view.blocks.push_back(block);
    // The type parameters of the class and of the classes around it,
    // outwards, up to one whose outer types' parameters are out of scope.
    for (std::string_view scope = name; !scope.empty(); scope = enclosingScope(scope)) {
        auto type = source->types.find(declaredTypeKey(scope, package, cls.getLanguage() == 1,
                                                       source->typeParameterCounts));
        if (type == source->types.end()) break;
        if (scope.size() == name.size()) view.declared = &type->second;
        view.typeParameters.insert(view.typeParameters.end(), type->second.typeParameters.begin(),
                                   type->second.typeParameters.end());
        if (type->second.ownScope) break;
    }
    view.imports = std::move(source);
    return view;
}

const NameScopes::View* NameScopes::importsOf(const CppClass& context) const {
    auto at = imports.find(&context);
    if (at == imports.end())
        if (const CppClass* held = list.lookup(context.getPackage(), context.getName()))
            at = imports.find(held);
    return at == imports.end() ? nullptr : &at->second;
}

CppClass* NameScopes::placed(std::string_view package, std::string_view name, bool generic,
                             int arity) const {
    CppClass* found = list.lookup(package, name);
    if (found && !found->isUnresolved()) return fits(*found, arity) ? found : nullptr;
    if (!generic || twins.empty()) return nullptr;
    auto twin = twins.find({std::string(package), genericKey(name)});
    return twin == twins.end() ? nullptr : twin->second;
}

bool NameScopes::fits(const CppClass& cls, int arity) const {
    if (arity < 0) return true;
    const std::string_view name = cls.getName();
    if (typeParameterListStart(name) < name.size())
        return typeParameterCount(name) == static_cast<size_t>(arity);
    auto declared = arities.find(&cls);
    return declared == arities.end() || declared->second == arity;
}

CppClass* NameScopes::qualifiedIn(std::string_view level, std::string_view name, bool generic,
                                  int arity) const {
    if (CppClass* found = placed(level.empty() ? noPackage : level, name, generic, arity))
        return found;
    for (size_t dot : dotsOutsideArguments(name)) {
        const std::string package =
            level.empty() ? std::string(name.substr(0, dot)) : joinedName(level, ".", name.substr(0, dot));
        if (CppClass* found = placed(package, name.substr(dot + 1), generic, arity)) return found;
    }
    return nullptr;
}

CppClass* NameScopes::search(const CppClass& context, std::string_view name, bool base,
                             bool generic, int arity, bool& settled) const {
    const bool csharp = context.getLanguage() == 1;
    const size_t dot = firstDotOutsideArguments(name);
    const std::string_view first = name.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    const std::string_view firstPlain = withoutTypeParameters(first);
    const std::string package = context.getPackage();
    const View* view = importsOf(context);
    const Imports* imports = view ? view->imports.get() : nullptr;
    auto found = [&](CppClass* cls) {
        settled = cls != nullptr;
        return cls;
    };
    // The classes around the context, innermost first, each with the
    // classes its documented ancestors hold (but for a base, which is
    // named before the class's own body).
    if (nestedNames.contains(firstPlain)) {
        std::string_view scope = context.getName();
        if (base) scope = enclosingScope(scope);
        for (; !scope.empty(); scope = enclosingScope(scope)) {
            if (CppClass* cls = placed(package, joinedName(scope, ".", name), generic, arity))
                return found(cls);
            if (base || !ancestors) continue;
            const CppClass* scopeClass = list.lookup(package, scope);
            if (!scopeClass) continue;
            CppClass* inherited = nullptr;
            ancestors(*scopeClass, [&](const CppClass& ancestor) {
                inherited = placed(ancestor.getPackage(), joinedName(ancestor.getName(), ".", name),
                                   generic, arity);
                return inherited != nullptr;
            });
            if (inherited) return found(inherited);
        }
    }
    // The classes that blocks bring into view as a whole: one is found,
    // or none, or (true returned) several.
    auto inView = [&](const Imports::Block& block, CppClass*& only) {
        bool several = false;
        auto consider = [&](CppClass* cls) {
            if (!cls || cls == only) return;
            several |= only != nullptr;
            only = cls;
        };
        for (const std::string& p : block.packages) consider(placed(p, name, generic, arity));
        for (const CppClass* type : block.memberTypes)
            consider(placed(type->getPackage(), joinedName(type->getName(), ".", name), generic,
                            arity));
        return several;
    };
    if (!csharp) {
        if (imports) {
            auto imported = imports->classes.find(firstPlain);
            if (imported != imports->classes.end()) {
                settled = true;
                if (!imported->second || rest.empty()) return imported->second;
                const CppClass& outer = *imported->second;
                return found(placed(outer.getPackage(), joinedName(outer.getName(), "", rest), generic));
            }
        }
        if (CppClass* cls = placed(package, name, generic)) return found(cls);
        if (imports) {
            CppClass* only = nullptr;
            bool several = false;
            for (const auto& block : imports->blocks) several |= inView(block, only);
            if (several) {
                settled = true;
                return nullptr;
            }
            if (only) return found(only);
        }
        if (!rest.empty()) return found(qualifiedIn("", name, generic));
        return nullptr;
    }
    // C#: each namespace from the context's outwards, and in each the
    // aliases and using directives written for it.
    for (std::string_view level = package == noPackage ? std::string_view() : std::string_view(package);;
         level = outerNamespace(level)) {
        if (CppClass* cls = qualifiedIn(level, name, generic, arity)) return found(cls);
        if (imports) {
            for (const auto& block : imports->blocks) {
                if (block.scope != level || !view->sees(block)) continue;
                for (const auto& [alias, target] : block.aliases) {
                    if (alias != first) continue;
                    // The target is read from the alias's namespace
                    // outwards, without the using directives.
                    settled = true;
                    const std::string aliased = joinedName(target, "", rest);
                    // An alias of a constructed type ("L = Acme.List<int>")
                    // names the twin of as many type parameters, else the
                    // generic class itself.
                    const bool constructed = aliased.find_first_of("<{") != std::string::npos;
                    const std::string plainAliased =
                        constructed ? withoutAnyTypeParameters(aliased) : std::string();
                    for (std::string_view from = level;; from = outerNamespace(from)) {
                        if (CppClass* cls = qualifiedIn(from, aliased, generic || constructed))
                            return cls;
                        if (constructed)
                            if (CppClass* cls = qualifiedIn(from, plainAliased, false)) return cls;
                        if (from.empty()) return nullptr;
                    }
                }
            }
            CppClass* only = nullptr;
            bool several = false;
            for (const auto& block : imports->blocks)
                if (block.scope == level && view->sees(block)) several |= inView(block, only);
            if (several) {
                settled = true;
                return nullptr;
            }
            if (only) return found(only);
        }
        if (level.empty()) break;
    }
    return nullptr;
}

CppClass* NameScopes::within(std::string_view package, std::string_view scope,
                             const std::vector<std::string_view>& parts, size_t from) const {
    std::string whole(scope);
    for (size_t i = from; i < parts.size(); ++i) {
        if (!whole.empty()) whole += "::";
        whole += parts[i];
    }
    auto registered = [&](const std::string& name) -> CppClass* {
        CppClass* found = list.lookup(package, name);
        return found && !found->isUnresolved() ? found : nullptr;
    };
    if (CppClass* found = registered(whole)) return found;
    if (whole.find('<') != std::string::npos) {
        // A specialisation in its own spelling, else the template in the
        // same scope: its specialisation of those arguments, or itself.
        const std::string spelt = normalizedTemplateName(whole);
        if (spelt != whole)
            if (CppClass* found = registered(spelt)) return found;
        if (CppClass* primary = registered(withoutTemplateArguments(whole))) {
            CppClass* special = specialisationOf(list, primary, trailingTemplateArguments(spelt));
            return special ? special : primary;
        }
    }
    if (inlineNamespaces.empty()) return nullptr;
    auto inner = inlineNamespaces.find(std::string(scope));
    if (inner != inlineNamespaces.end())
        for (const std::string& space : inner->second)
            if (CppClass* found = within(package, space, parts, from)) return found;
    if (from + 1 < parts.size()) {
        std::string next(scope);
        if (!next.empty()) next += "::";
        next += parts[from];
        if (inlineNamespaces.contains(next)) return within(package, next, parts, from + 1);
    }
    return nullptr;
}

CppClass* NameScopes::broughtBy(const View& view, std::string_view package, std::string_view scope,
                                const std::vector<std::string_view>& parts, bool& settled) const {
    const std::string first = withoutTemplateArguments(parts.front());
    std::vector<const ImportDirective*> directives;
    for (const ImportDirective& using_ : view.imports->scopeUsings) {
        if (using_.scope != scope || (view.at != std::string::npos && using_.at > view.at)) continue;
        if (using_.kind == ImportDirective::Kind::package) {
            directives.push_back(&using_);
            continue;
        }
        // "using a::X;" makes X the name of a::X, read from its scope
        // outwards.
        std::vector<std::string_view> named = scopeParts(using_.name);
        if (named.back() != first) continue;
        settled = true;
        named.back() = parts.front();
        named.insert(named.end(), parts.begin() + 1, parts.end());
        for (std::string_view level = scope;; level = enclosingCppScope(level)) {
            if (CppClass* found = within(package, level, named)) return found;
            if (level.empty()) return nullptr;
        }
    }
    // "using namespace a;" brings every class of a (a read from the
    // directive's scope outwards); two of the name leave it unknown.
    CppClass* only = nullptr;
    for (const ImportDirective* directive : directives) {
        std::vector<std::string_view> named = scopeParts(directive->name);
        named.insert(named.end(), parts.begin(), parts.end());
        for (std::string_view level = scope;; level = enclosingCppScope(level)) {
            if (CppClass* found = within(package, level, named)) {
                if (only && only != found) {
                    settled = true;
                    return nullptr;
                }
                only = found;
                break;
            }
            if (level.empty()) break;
        }
    }
    settled |= only != nullptr;
    return only;
}

bool NameScopes::isTemplateParameter(const CppClass& cls, std::string_view name) const {
    const View* view = followsScopes(&cls) ? importsOf(cls) : nullptr;
    if (!view || name.empty()) return false;
    const std::string first = withoutTemplateArguments(scopeParts(name).front());
    return std::find(view->typeParameters.begin(), view->typeParameters.end(), first) !=
           view->typeParameters.end();
}

CppClass* NameScopes::resolveInScopes(const CppClass& context, std::string_view name, bool base) const {
    const bool global = name.compare(0, 2, "::") == 0;
    if (global) name.remove_prefix(2);
    const std::vector<std::string_view> parts = scopeParts(name);
    if (parts.front().empty()) return nullptr;
    const std::string package = context.getPackage();
    const View* view = importsOf(context);
    // A class template's parameters name no class within it, nor in its
    // head, where its bases stand (no name within may be declared again).
    if (!global && isTemplateParameter(context, name)) return nullptr;
    std::string_view scope = context.getName();
    // A base is named before the class's body.
    if (base) scope = enclosingCppScope(scope);
    for (;; scope = enclosingCppScope(scope)) {
        if (global && !scope.empty()) continue;
        if (CppClass* found = within(package, scope, parts)) return found;
        if (!global && !scope.empty()) {
            const CppClass* scopeClass = list.lookup(package, scope);
            if (scopeClass && !scopeClass->isNamespace() && ancestors) {
                CppClass* inherited = nullptr;
                ancestors(*scopeClass, [&](const CppClass& ancestor) {
                    inherited = within(ancestor.getPackage(), ancestor.getName(), parts);
                    return inherited != nullptr;
                });
                if (inherited) return inherited;
            }
        }
        if (view && !global) {
            bool settled = false;
            CppClass* brought = broughtBy(*view, package, scope, parts, settled);
            if (brought || settled) return brought;
        }
        if (scope.empty()) break;
    }
    // A class of the name in another project; a name from the global
    // scope ("::Buf", or what a type's "::" goes on with) is the project's.
    if (global) return nullptr;
    CppClass* named = list.findClass(package, std::string(name), true);
    if (!named && name.find('<') != std::string_view::npos)
        named = list.findClass(package, withoutTemplateArguments(name), true);
    return named && !named->isUnresolved() && named->getLanguage() == context.getLanguage() ? named
                                                                                          : nullptr;
}

CppClass* NameScopes::resolve(const CppClass& context, std::string_view name, NameUse use) const {
    if (name.empty()) return nullptr;
    if (followsScopes(&context)) {
        // A namespace is no type: a declaration's word that names one (a
        // parameter named like it) and a base never lead to it.
        CppClass* found = resolveInScopes(context, name, use == NameUse::base);
        return found && found->isNamespace() && use != NameUse::comment ? nullptr : found;
    }
    const bool base = use == NameUse::base;
    const bool csharp = context.getLanguage() == 1;
    // A C# base is read as the head writes it: its type arguments, which
    // the name it is sent under may have left out, tell their number.
    std::string writtenBase;
    if (base && csharp) {
        writtenBase = context.writtenBase(std::string(name));
        name = writtenBase;
    }
    const bool hasArguments = name.find_first_of("<{") != std::string_view::npos;
    const std::string plainName = hasArguments ? withoutAnyTypeParameters(name) : std::string();
    const std::string_view plain = hasArguments ? std::string_view(plainName) : name;
    // C# binds a name with its number of type arguments; a name in a
    // comment that fits none of that number may mean a type of another.
    const int arity = csharp ? static_cast<int>(typeParameterCount(name)) : -1;
    const bool anyArity = use == NameUse::comment && arity >= 0;
    // Written from the global namespace, as a cref or a declaration
    // writes it ("global" names no namespace of C#): read as written alone.
    const std::string_view global = name.substr(0, name.find_first_of(":."));
    if (csharp && global == "global" &&
        (name.compare(6, 2, "::") == 0 || name.compare(6, 1, ".") == 0)) {
        name.remove_prefix(name[6] == ':' ? 8 : 7);
        if (hasArguments)
            if (CppClass* twin = qualifiedIn("", name, true, arity)) return twin;
        const std::string written = hasArguments ? withoutAnyTypeParameters(name) : std::string(name);
        CppClass* cls = qualifiedIn("", written, false, arity);
        return cls || !anyArity ? cls : qualifiedIn("", written, false);
    }
    // A type parameter in scope hides every class of its name.
    if (!hasArguments && name.find('.') == std::string_view::npos)
        if (const auto* parameters = typeParametersInScope(context))
            if (std::find(parameters->begin(), parameters->end(), name) != parameters->end())
                return nullptr;
    bool settled = false;
    if (hasArguments) {
        // The twin of as many type parameters, else the class of the name
        // alone, as a generic class without a twin is named.
        CppClass* twin = search(context, name, base, true, arity, settled);
        if (twin || settled) return twin;
    }
    CppClass* cls = search(context, plain, base, false, arity, settled);
    if (cls || settled) return cls;
    if (anyArity) {
        cls = search(context, plain, base, false, -1, settled);
        if (cls || settled) return cls;
    }
    // Where the source tells what is in view, nothing else is meant.
    if (importsOf(context)) return nullptr;
    // Without the source, what the name alone tells.
    if (hasArguments && !twinsByKey.empty()) {
        auto twin = twinsByKey.find(genericKey(name));
        if (twin != twinsByKey.end()) return twin->second;
    }
    // A class of another language is never meant.
    CppClass* named = list.findClass(context.getPackage(), plain, true);
    return named && named->getLanguage() == context.getLanguage() ? named : nullptr;
}

const std::vector<std::string_view>* NameScopes::typeParametersInScope(const CppClass& cls) const {
    const View* view = importsOf(cls);
    return view ? &view->typeParameters : nullptr;
}

const DeclaredType* NameScopes::declaredType(const CppClass& cls) const {
    const View* view = importsOf(cls);
    return view ? view->declared : nullptr;
}

std::vector<const CppClass*> NameScopes::staticTypesInView(const CppClass& context) const {
    std::vector<const CppClass*> types;
    const View* view = context.getLanguage() == 1 ? importsOf(context) : nullptr;
    if (!view) return types;
    const Imports* found = view->imports.get();
    const std::string package = context.getPackage();
    for (std::string_view level = package == noPackage ? std::string_view() : std::string_view(package);;
         level = outerNamespace(level)) {
        for (const auto& block : found->blocks)
            if (block.scope == level && view->sees(block))
                types.insert(types.end(), block.memberTypes.begin(), block.memberTypes.end());
        if (level.empty()) return types;
    }
}
