/*
 * Turns the class list into type and member lines, each with a kind word and the paths of the
 * files that gave it. memberKind picks a kind from a member's declaration, name and holder, and
 * SourcePaths maps the model's file names back to paths. For a name several files share,
 * beforeParsing and afterParsing must bracket each parse with the same path, in that order, since
 * afterParsing compares with the counts beforeParsing took.
 */
#include "bench/ListEntries.h"

#include <cctype>
#include <map>

#include "VelkLib/VelkPath.h"
#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "model/DocGenClassList.h"
#include "model/ModelText.h"
#include "model/SpecialisationNames.h"

namespace {

// The name a constructor bears: "Box" of "Outer::Box<T>", and of Java's and
// C#'s "Outer.Box".
std::string constructorNameOf(const CppClass& cls) {
    // Only for a language value other than 0 is everything up to the last dot dropped:
    // "Planet.Orbit" gives "Orbit".
    std::string name = constructorName(cls.getName());
    const std::size_t dot = name.rfind('.');
    if (cls.getLanguage() != 0 && dot != std::string::npos) name.erase(0, dot + 1);
    return name;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool isScope(const CppClass& cls) {
    return cls.isNamespace() || isGlobalsClassName(cls.getName());
}

}  // namespace

std::string typeKind(const CppClass& cls) {
    if (isGlobalsClassName(cls.getName())) return "globals";
    if (cls.getKind().empty()) return "definitions";
    return cls.getKind();
}

std::string memberKind(const CppClassMember& member, const CppClass& holder) {
    // Tested first, so a #define is a macro whatever record holds it.
    if (member.getDeclaration().rfind("#define", 0) == 0) return "macro";
    const std::string& holderKind = holder.getKind();
    if (holderKind == "typedef") return "typedef";
    const bool inScope = isScope(holder);
    if (!member.hasArgumentList()) {
        // A constant's declaration starts with its name ("RED(1);"); a
        // field of a Java or C# enum's body starts with its type.
        const std::string& text = member.getDeclaration();
        const std::string& name = member.getName();
        // Worked: name "RED" and declaration "RED(1);" match and '(' is no name character, so it
        // is a constant; a member "RED" declared "REDUCE;" fails on 'U', and "private final double
        // mass;" fails at once.
        if (holderKind == "enum" && text.compare(0, name.size(), name) == 0 &&
            (text.size() == name.size() || !isNameCharacter(text[name.size()])))
            return "enum constant";
        return inScope ? "variable" : "field";
    }
    // Checked before the scope test, so a destructor in a namespace stays a destructor.
    if (!member.getName().empty() && member.getName()[0] == '~') return "destructor";
    if (inScope) return "function";
    return member.getName() == constructorNameOf(holder) ? "constructor" : "method";
}

SourcePaths::SourcePaths(const std::vector<std::string>& paths) {
    // Paths fall into one vector per key that fileNameOf gives, in the order given; a vector of
    // two or more marks a shared name.
    for (const std::string& path : paths) pathsByName[fileNameOf(path)].push_back(path);
}

namespace {

template <typename Visit>
void forEachEntity(const DocGenClassList& classes, Visit visit) {
    for (const auto& [key, cls] : classes.getClasses()) {
        visit(*cls);
        for (const CppClassMember* m : cls->getMembers()) visit(*m);
    }
}

}  // namespace

void SourcePaths::beforeParsing(const std::string& path, const DocGenClassList& classes) {
    // Cleared even for a file that is not watched, so afterParsing never sees another file's
    // counts.
    before.clear();
    auto found = pathsByName.find(fileNameOf(path));
    if (found == pathsByName.end() || found->second.size() < 2) return;
    forEachEntity(classes, [this](const CppClassEntity& e) { before[&e] = e.getFileNames().size(); });
}

void SourcePaths::afterParsing(const std::string& path, const DocGenClassList& classes) {
    auto found = pathsByName.find(fileNameOf(path));
    if (found == pathsByName.end() || found->second.size() < 2) return;
    forEachEntity(classes, [this, &path](const CppClassEntity& e) {
        auto was = before.find(&e);
        // Made now: what an entity that lived at this address before was
        // given is no longer its.
        if (was == before.end()) noted[&e] = {path};
        else if (e.getFileNames().size() > was->second) noted[&e].push_back(path);
    });
    before.clear();
}

std::vector<std::string> SourcePaths::pathsOf(const CppClassEntity& entity) const {
    std::vector<std::string> files;
    auto witnessed = noted.find(&entity);
    for (const InternedText& name : entity.getFileNames()) {
        const std::string base = fileNameOf(name.str());
        auto found = pathsByName.find(base);
        // A name that no path read has, as every name when SourcePaths got no paths, passes
        // unchanged.
        if (found == pathsByName.end()) {
            files.push_back(name.str());
            continue;
        }
        const std::size_t before = files.size();
        // Notes count only for a shared name, and only the noted paths of this same name, since an
        // entity may be noted for files of several names.
        if (found->second.size() > 1 && witnessed != noted.end())
            for (const std::string& path : witnessed->second)
                if (fileNameOf(path) == base) files.push_back(path);
        // With a single path, or no note for this name, every path of the name is given.
        if (files.size() == before) files.insert(files.end(), found->second.begin(), found->second.end());
    }
    return files;
}

std::vector<ListEntry> listEntries(const DocGenClassList& classes, const SourcePaths& paths) {
    std::vector<ListEntry> entries;
    for (const auto& [key, cls] : classes.getClasses()) {
        // Worked: draw(int) of gfx::Shape in package proj gives
        // "member\tproj.gfx::Shape\tdraw\t1"; a member without an argument list gets "-1".
        entries.push_back({"type\t" + key.first + '\t' + key.second, typeKind(*cls), paths.pathsOf(*cls)});
        for (const CppClassMember* m : cls->getMembers())
            entries.push_back({"member\t" + key.first + '.' + key.second + '\t' + m->getName() + '\t' +
                                   std::to_string(m->hasArgumentList()
                                                      ? static_cast<long>(m->getArguments().size())
                                                      : -1L),
                               memberKind(*m, *cls), paths.pathsOf(*m)});
    }
    return entries;
}
