/*
 * Resolves names for the old module's pages on top of ClassList. Class and base names go through
 * NameScopes when a class follows imports or scopes, and otherwise through sibling and
 * same-package lookups; ancestors come from a depth-first walk over resolved bases. prepare runs
 * once: it settles which class pages are named apart from source listings, rewrites every member
 * declaration into linked markup with linkTypeText, and records each class's field names for
 * fieldDeclarer. The lazily built NameScopes and its ancestor cache hold class pointers, so clear
 * drops them together with the classes.
 */
#include "modules/old/DocClassList.h"

#include "model/CppClass.h"
#include "model/GenericNames.h"
#include "model/MemberIdentity.h"
#include "model/SpecialisationNames.h"
#include "model/CppClassMember.h"
#include "VelkLib/VelkPath.h"
#include "modules/common/ClassPagePath.h"
#include "modules/old/OldRecords.h"
#include "modules/common/ModuleText.h"
#include "modules/common/PageEscape.h"

#include <algorithm>
#include <set>

namespace vantry_old {

DocClassList::DocClassList() = default;

// The open class goes before the registered ones, as in clear.
DocClassList::~DocClassList() { currentClass.reset(); }

// The caches point at classes that ClassList::clear removes, so they go too, and prepared is reset
// so that the next prepare redoes its work.
void DocClassList::clear() {
    scopes.reset();
    nearestAncestors.clear();
    currentClass.reset();
    ClassList::clear();
    prepared = false;
    listingNames = ListingNames();
    fieldNames.clear();
    constants.clear();
}

// Folds only ASCII letters and compares other bytes as unsigned values, and the first differing
// byte decides: "abc" against "ABD" gives 'c' - 'd' = -1. A prefix sorts first ("Ab" before
// "abc"), and names that differ only in case give 0.
int compareNames(const std::string& a, const std::string& b) {
    auto fold = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int difference = fold(a[i]) - fold(b[i]);
        if (difference != 0) return difference;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compareClassNames(const CppClass* a, const CppClass* b) {
    return compareNames(a->getName(), b->getName());
}

// An empty filter takes every class; otherwise only classes whose key's first part equals the
// filter are taken. The stable sort keeps names that differ only in case in the map's order.
std::vector<CppClass*> DocClassList::sortedClasses(const std::string& filter) const {
    std::vector<CppClass*> list;
    list.reserve(size());
    for (const auto& [key, cls] : getClasses())
        if (filter.empty() || key.first == filter) list.push_back(cls);
    std::stable_sort(list.begin(), list.end(), [](const CppClass* a, const CppClass* b) {
        return compareClassNames(a, b) < 0;
    });
    return list;
}

CppClass* DocClassList::findForClass(const CppClass& cls, const std::string& name) const {
    if (CppClass* found = findClass(cls.getPackage(), name, false)) return found;
    // A class of another package is taken by its name alone only when it
    // is of the same language: a C++ name never means a Java class.
    CppClass* other = findClass(cls.getPackage(), name, true);
    return other && other->getLanguage() == cls.getLanguage() ? other : nullptr;
}

const NameScopes& DocClassList::nameScopes() const {
    if (scopes) return *scopes;
    scopes = std::make_unique<NameScopes>(*this, sourceRoots, nullptr);
    // Built on first use, even from a const caller. NameScopes gets each class's ancestors nearest
    // first: ancestors returns them farthest first, so the cached list is reversed. The walk stops
    // at the first visit that returns true and passes that true on.
    scopes->setAncestors(
        [this](const CppClass& cls, const std::function<bool(const CppClass&)>& visit) {
            auto known = nearestAncestors.find(&cls);
            if (known == nearestAncestors.end()) {
                std::vector<CppClass*> nearest = ancestors(cls);
                std::reverse(nearest.begin(), nearest.end());
                known = nearestAncestors.emplace(&cls, std::move(nearest)).first;
            }
            for (const CppClass* ancestor : known->second)
                if (visit(*ancestor)) return true;
            return false;
        });
    return *scopes;
}

CppClass* DocClassList::resolveBase(const CppClass& cls, const std::string& baseName) const {
    if (baseName.empty()) return nullptr;
    if (NameScopes::followsImports(&cls) || NameScopes::followsScopes(&cls))
        return nameScopes().resolve(cls, baseName, NameUse::base);
    const std::string separator = cls.getScopeSeparator();
    const std::string& name = cls.getName();
    // Without NameScopes a base is looked for beside the class first: class "net::Reader" with
    // base "Buffer" tries "net::Buffer", then "Buffer" as written.
    std::size_t cut = name.rfind(separator);
    if (cut != std::string::npos) {
        std::string qualified = name.substr(0, cut + separator.size()) + baseName;
        if (CppClass* found = findForClass(cls, qualified)) return found;
    }
    return findForClass(cls, baseName);
}

CppClass* DocClassList::resolveTypeName(const CppClass& owner, const std::string& word) const {
    if (word.empty() || isKeyword(owner, word)) return nullptr;
    if (NameScopes::followsImports(&owner) || NameScopes::followsScopes(&owner))
        return nameScopes().resolve(owner, word, NameUse::declaration);
    // A class nested in the owner first, then the owner's siblings and the
    // name as written.
    if (CppClass* nested = findForClass(owner, owner.getName() + owner.getScopeSeparator() + word))
        return nested;
    return resolveBase(owner, word);
}

// Gives one entry per written base, in order, with null where the name resolves to no class, so
// positions match getBases; callers skip the nulls.
std::vector<CppClass*> DocClassList::baseClasses(const CppClass& cls) const {
    std::vector<CppClass*> bases;
    for (const auto& entry : cls.getBases()) bases.push_back(resolveBase(cls, entry.first));
    return bases;
}

// A base's own ancestors are pushed before it, so out runs farthest first: for C : B and B : A,
// ancestors(C) is [A, B]. seen starts with the class itself, so a class reached twice is listed
// once and a cycle neither loops nor lists the class.
void DocClassList::collectAncestors(const CppClass& cls, std::vector<CppClass*>& out,
                                    std::unordered_set<const CppClass*>& seen) const {
    for (CppClass* base : baseClasses(cls)) {
        if (!base || !seen.insert(base).second) continue;
        collectAncestors(*base, out, seen);
        out.push_back(base);
    }
}

std::vector<CppClass*> DocClassList::ancestors(const CppClass& cls) const {
    std::vector<CppClass*> out;
    std::unordered_set<const CppClass*> seen{&cls};
    collectAncestors(cls, out, seen);
    return out;
}

namespace {

// ':' is part of a word, so a C++ qualified name such as "std::string" is read and resolved as one
// word.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == ':';
}

}  // namespace

std::string linkTypeText(const DocClassList& list, const CppClass& owner,
                         const std::string& declaration, const std::string& linkPrefix,
                         const std::vector<std::string>& typeParameters) {
    std::string result;
    result.reserve(declaration.size() + declaration.size() / 2);
    // Java and C# name a class with its package or namespace, or through
    // the class it is nested in ("com.acme.Reader", "Map.Entry"): each word
    // of such a name is read with the words before it.
    const bool dotted = owner.getLanguage() == 1 || owner.getLanguage() == 2;
    // C# binds a name with the number of type arguments it is given.
    const std::vector<std::uint32_t> argumentCounts =
        owner.getLanguage() == 1 && declaration.find('<') != std::string::npos
            ? typeArgumentCounts(declaration)
            : std::vector<std::uint32_t>();
    std::size_t chainStart = std::string::npos;
    std::size_t i = 0;
    while (i < declaration.size()) {
        std::size_t start = i;
        if (!isWordChar(declaration[i])) {
            while (i < declaration.size() && !isWordChar(declaration[i])) ++i;
            appendEscapedHtml(result, std::string_view(declaration).substr(start, i - start));
            // Only a separator run that is exactly one '.' after a word keeps a dotted chain open;
            // any other run ends it.
            if (i - start != 1 || declaration[start] != '.' || start == 0) chainStart = std::string::npos;
            continue;
        }
        // For languages other than 1 and 2, each word starts its own chain and is resolved alone.
        if (chainStart == std::string::npos || !dotted) chainStart = start;
        while (i < declaration.size() && isWordChar(declaration[i])) ++i;
        const std::string word = declaration.substr(start, i - start);
        const bool typeParameter =
            chainStart == start &&
            std::find(typeParameters.begin(), typeParameters.end(), word) != typeParameters.end();
        // A word after a '.' is resolved together with the words before it: in "com.acme.Reader"
        // the last word looks up "com.acme.Reader", but only "Reader" becomes the link text.
        // Keywords are resolved alone, and a type parameter counts only at the start of a chain.
        std::string name = chainStart == start || isKeyword(owner, word)
                               ? word
                               : declaration.substr(chainStart, i - chainStart);
        // For language 1, the type-argument count recorded right after the word is added as
        // commas: two arguments turn "Dictionary" into "Dictionary<,>".
        if (i < argumentCounts.size() && argumentCounts[i] > 0)
            name += "<" + std::string(argumentCounts[i] - 1, ',') + ">";
        const CppClass* target = typeParameter ? nullptr : list.resolveTypeName(owner, name);
        if (target && owner.getLanguage() == 0 && i < declaration.size() && declaration[i] == '<') {
            // A template's arguments may name one of its specialisations.
            const std::size_t close = templateArgumentListEnd(declaration, i);
            if (close != std::string::npos)
                if (const CppClass* special =
                        specialisationOf(list, target, std::string_view(declaration).substr(i, close + 1 - i)))
                    target = special;
        }
        if (!target) {
            appendEscapedHtml(result, word);
            continue;
        }
        result += "<a href=\"";
        result += hrefEscape(target->getPageFile(linkPrefix));
        result += "\">";
        appendEscapedHtml(result, word);
        result += "</a>";
    }
    return result;
}

void DocClassList::prepare() {
    // Runs only once until clear, because declarations are rewritten in place and a second pass
    // would read its own markup as declarations.
    if (prepared) return;
    prepared = true;
    // Listings beside the class pages are named after their files: a class
    // with such a name has its page named apart before any link names it.
    if (settings.sourceDirectoryText == ".") {
        // Collects the page paths that listings of the classes' own files would take; member files
        // are only recorded in listingNames.
        std::set<std::string> listings;
        for (const auto& entry : getClasses()) {
            for (const InternedText& file : entry.second->getFileNames()) {
                listings.insert(classPagePath("", entry.second->getPackage(), fileNameOf(file.str())));
                listingNames.add(entry.second->getPackage(), file.str());
            }
            for (const CppClassMember* member : entry.second->getMembers())
                for (const InternedText& file : member->getFileNames())
                    listingNames.add(entry.second->getPackage(), file.str());
        }
        // Classes are marked before the linking below, so every link already names the page that
        // is kept apart.
        for (const auto& entry : getClasses())
            if (auto* cls = dynamic_cast<DocCppClass*>(entry.second))
                cls->apartFromListing = listings.contains(cls->getPageFile(""));
    }
    for (const auto& entry : getClasses()) {
        CppClass& cls = *entry.second;
        for (CppClassMember* member : cls.getMembers()) {
            const std::string& declaration = member->getDeclaration();
            // Declarations become markup that links to class pages one level up; a member with an
            // argument list and a '<' keeps its own type parameters unlinked.
            member->setDeclaration(linkTypeText(
                *this, cls, declaration, "../",
                member->hasArgumentList() && declaration.find('<') != std::string::npos
                    ? ownTypeParameterNames(declaration, member->getName())
                    : std::vector<std::string>()));
            // Only members without an argument list count as fields for fieldDeclarer.
            if (!member->hasArgumentList()) fieldNames[&cls].insert(member->getName());
        }
    }
}

// Relies on fieldNames, which prepare fills. Looks in the class and then in its ancestors nearest
// first, and returns the first that declares the name, or null.
const CppClass* DocClassList::fieldDeclarer(const CppClass& cls, std::string_view name) const {
    auto declares = [&](const CppClass* c) {
        auto names = fieldNames.find(c);
        return names != fieldNames.end() && names->second.contains(name);
    };
    if (declares(&cls)) return &cls;
    const std::vector<CppClass*> above = ancestors(cls);
    for (auto at = above.rbegin(); at != above.rend(); ++at)
        if (declares(*at)) return *at;
    return nullptr;
}

}  // namespace vantry_old
