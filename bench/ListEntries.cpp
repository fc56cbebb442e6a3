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
    if (member.getDeclaration().rfind("#define", 0) == 0) return "macro";
    const std::string& holderKind = holder.getKind();
    if (holderKind == "typedef") return "typedef";
    const bool inScope = isScope(holder);
    if (!member.hasArgumentList()) {
        // A constant's declaration starts with its name ("RED(1);"); a
        // field of a Java or C# enum's body starts with its type.
        const std::string& text = member.getDeclaration();
        const std::string& name = member.getName();
        if (holderKind == "enum" && text.compare(0, name.size(), name) == 0 &&
            (text.size() == name.size() || !isNameCharacter(text[name.size()])))
            return "enum constant";
        return inScope ? "variable" : "field";
    }
    if (!member.getName().empty() && member.getName()[0] == '~') return "destructor";
    if (inScope) return "function";
    return member.getName() == constructorNameOf(holder) ? "constructor" : "method";
}

std::vector<ListEntry> listEntries(const DocGenClassList& classes,
                                   const std::vector<std::string>& paths) {
    std::map<std::string, std::vector<std::string>> pathsByName;
    for (const std::string& path : paths) pathsByName[fileNameOf(path)].push_back(path);
    auto filesOf = [&pathsByName](const CppClassEntity& entity) {
        std::vector<std::string> files;
        for (const InternedText& name : entity.getFileNames()) {
            auto found = pathsByName.find(fileNameOf(name.str()));
            if (found == pathsByName.end()) files.push_back(name.str());
            else files.insert(files.end(), found->second.begin(), found->second.end());
        }
        return files;
    };
    std::vector<ListEntry> entries;
    for (const auto& [key, cls] : classes.getClasses()) {
        entries.push_back({"type\t" + key.first + '\t' + key.second, typeKind(*cls), filesOf(*cls)});
        for (const CppClassMember* m : cls->getMembers())
            entries.push_back({"member\t" + key.first + '.' + key.second + '\t' + m->getName() + '\t' +
                                   std::to_string(m->hasArgumentList()
                                                      ? static_cast<long>(m->getArguments().size())
                                                      : -1L),
                               memberKind(*m, *cls), filesOf(*m)});
    }
    return entries;
}
