/*
 * Turns ","-separated extension and language lists into the extension set and the language map,
 * builds the refusal and warning texts for those lists, and finds and loads modules while tracking
 * which option values each module took. Stored moduleOptions wait until a module with options is
 * loaded; loadModule then moves them into givenModuleOptions under the module's file name and sets
 * currentModule. currentModuleOptions, setCurrentModuleOption and rememberedModuleOptions then
 * read and update that store through currentModule. The free functions shorten status lines and
 * format the program version.
 */
#include "run/VantryBase.h"

#include <algorithm>
#include <cctype>

#include "VelkLib/VelkDirectory.h"
#include "VelkLib/VelkError.h"
#include "VelkLib/VelkPath.h"
#include "VelkLib/VelkTokenizer.h"
#include "VelkLib/VelkVersion.h"
#include "platform/TerminalText.h"

namespace {

std::string lowerCase(std::string text) {
    // The cast through unsigned char keeps std::tolower defined for bytes above 0x7f; only ASCII
    // letters change, byte by byte.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The built-in defaults, in one place.
const char* const defaultExtensions[] = {"c", "cpp", "cxx", "cc", "h", "hpp", "hxx", "cs", "java"};
// The numbers are the languageMap codes: 0 C++, 1 C#, 2 Java.
const std::pair<const char*, int> defaultLanguages[] = {
    {"java", 2}, {"cs", 1}, {"c", 0}, {"cpp", 0}, {"cxx", 0},
    {"cc", 0},   {"h", 0},  {"hpp", 0}, {"hxx", 0}};
// The names of each language, the one the settings write first.
const char* const csharpWords[] = {"csharp", "c#", "cs", "c_sharp"};
// C++ is what any other word gives; these say so by name.
const char* const cppWords[] = {"cpp", "c++"};
const char* const javaWords[] = {"java"};

// The pairs of a language list: extension and word, both lower-cased.
std::vector<std::pair<std::string, std::string>> languagePairs(const std::string& list) {
    // A pair without "=" keeps its whole text as the extension and "" as the word, so it is read
    // as C++; "HH=CPP" gives ("hh", "cpp") and "=cs" gives ("", "cs").
    std::vector<std::pair<std::string, std::string>> pairs;
    VelkTokenizer tokenizer(list, ",");
    while (tokenizer.hasMoreTokens()) {
        std::string pair = tokenizer.nextToken('\0', '\0');
        if (pair.empty()) continue;
        // With no "=", substr(0, npos) takes the whole pair.
        std::string::size_type equals = pair.find('=');
        pairs.emplace_back(lowerCase(pair.substr(0, equals)),
                           equals == std::string::npos ? "" : lowerCase(pair.substr(equals + 1)));
    }
    return pairs;
}

}  // namespace

VantryBase::~VantryBase() = default;

void VantryBase::setFileExtensions(const std::string& list) { extensions = parseFileExtensions(list); }

std::set<std::string> VantryBase::parseFileExtensions(const std::string& list) {
    std::set<std::string> parsed;
    VelkTokenizer tokenizer(list, ",");
    while (tokenizer.hasMoreTokens()) {
        // Each entry is trimmed below: "*.cpp" and ".cpp" both give "cpp", while "*." is only two
        // characters and stays as written, so extensionCanMatch later refuses it. "." becomes
        // empty and is dropped. The set drops duplicates but keeps case, so "H" and "h" are both
        // kept.
        std::string entry = tokenizer.nextToken('\0', '\\');
        if (entry.empty()) continue;
        if (entry[0] == '.') entry.erase(0, 1);
        else if (entry.size() > 2 && entry.compare(0, 2, "*.") == 0) entry.erase(0, 2);
        if (!entry.empty()) parsed.insert(entry);
    }
    return parsed;
}

void VantryBase::setDefaultFileExtensions() {
    // A list the user set is never widened; only an empty set takes the defaults.
    if (!extensions.empty()) return;
    extensions.insert(std::begin(defaultExtensions), std::end(defaultExtensions));
}

std::set<std::string> VantryBase::defaultFileExtensions() {
    return {std::begin(defaultExtensions), std::end(defaultExtensions)};
}

bool VantryBase::extensionCanMatch(const std::string& extension) {
    // "tar.gz" passes; "h.", ".h", "a..b" and "*" fail.
    return !extension.empty() && extension.find_first_of("/\\*?") == std::string::npos &&
           extension.front() != '.' && extension.back() != '.' &&
           extension.find("..") == std::string::npos;
}

std::string VantryBase::unusableExtensionsText(const std::string& list) {
    // The whole list is checked first and the first control character (below 0x20, or DEL 0x7f)
    // ends the check, so no per-entry text is built for such a list.
    for (char c : list) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return "The extensions hold a control character (\"" + terminalText(list) +
                   "\"); give extensions such as cpp,h,java.";
    }
    std::vector<std::string> unusable;
    VelkTokenizer tokenizer(list, ",");
    while (tokenizer.hasMoreTokens()) {
        std::string entry = tokenizer.nextToken('\0', '\\');
        // Each entry is parsed on its own so the text names it as written: "*.h." parses to "h.",
        // is refused and is named "\"*.h.\"". Empty entries yield no extension and are never
        // named.
        for (const std::string& extension : parseFileExtensions(entry)) {
            std::string named = "\"" + terminalText(entry) + "\"";
            // The quoted name is the key for duplicates, so an entry repeated in the list is named
            // once.
            if (!extensionCanMatch(extension) &&
                std::find(unusable.begin(), unusable.end(), named) == unusable.end())
                unusable.push_back(named);
        }
    }
    if (unusable.empty()) return "";
    std::string named = unusable.front();
    // Three names a, b, c join as "a, b and c"; two as "a and b".
    for (std::size_t i = 1; i < unusable.size(); ++i)
        named += (i + 1 == unusable.size() ? " and " : ", ") + unusable[i];
    return (unusable.size() == 1 ? "The extension " : "The extensions ") + named +
           " cannot end a file name; give extensions such as cpp,h,java.";
}

void VantryBase::setLanguageMap(const std::string& list) {
    languageMap.clear();
    for (const auto& [extension, word] : languagePairs(list)) {
        // Any word not listed, including "", "cpp" and "cobol", leaves 0. Words are already
        // lower-cased, so "Java" matches. A later pair for the same extension overwrites an
        // earlier one.
        int language = 0;
        if (std::find(std::begin(javaWords), std::end(javaWords), word) != std::end(javaWords))
            language = 2;
        else if (std::find(std::begin(csharpWords), std::end(csharpWords), word) !=
                 std::end(csharpWords))
            language = 1;
        languageMap[extension] = language;
    }
}

std::map<std::string, int> VantryBase::withDefaultLanguages(std::map<std::string, int> map) {
    // emplace never replaces a key the map already has, so the given languages win over the
    // defaults.
    for (const auto& [extension, language] : defaultLanguages) map.emplace(extension, language);
    return map;
}

std::string VantryBase::malformedLanguagesText(const std::string& list) {
    std::vector<std::string> malformed;
    VelkTokenizer tokenizer(list, ",");
    while (tokenizer.hasMoreTokens()) {
        std::string pair = tokenizer.nextToken('\0', '\0');
        if (pair.empty()) continue;
        const std::string::size_type equals = pair.find('=');
        // The pair passes only with exactly one "=", neither first nor last: "cs=", "=cs", "cs"
        // and "a=b=c" are all named. Pairs are named as written, not lower-cased.
        if (equals != std::string::npos && equals > 0 && equals + 1 < pair.size() &&
            pair.find('=', equals + 1) == std::string::npos)
            continue;
        std::string named = "\"" + terminalText(pair) + "\"";
        if (std::find(malformed.begin(), malformed.end(), named) == malformed.end()) malformed.push_back(named);
    }
    if (malformed.empty()) return "";
    std::string named = malformed.front();
    for (std::size_t i = 1; i < malformed.size(); ++i)
        named += (i + 1 == malformed.size() ? " and " : ", ") + malformed[i];
    return (malformed.size() == 1 ? "The pair " + named + " is" : "The pairs " + named + " are") +
           " not an extension and a language; give pairs such as hh=cpp,jav=java.";
}

std::string VantryBase::unknownLanguagesText(const std::string& list) {
    auto known = [](const std::string& word) {
        auto in = [&word](const auto& words) {
            return std::find(std::begin(words), std::end(words), word) != std::end(words);
        };
        // An empty word counts as known, so "hh" or "hh=" (read as C++) draws no warning.
        return word.empty() || in(javaWords) || in(csharpWords) || in(cppWords);
    };
    std::vector<std::string> words;
    // The local list shadows the member extensions; it holds the extensions of unknown words, each
    // once.
    std::vector<std::string> extensions;
    for (const auto& [extension, word] : languagePairs(list)) {
        if (known(word)) continue;
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            extensions.push_back(extension);
    }
    if (words.empty()) return "";
    // Words are quoted and extensions bare, both passed through terminalText.
    auto joined = [](const std::vector<std::string>& items, bool quoted) {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
            text += quoted ? "\"" + terminalText(items[i]) + "\"" : terminalText(items[i]);
        }
        return text;
    };
    auto names = [](const auto& words) {
        std::string text = words[0];
        // cppWords gives "cpp (or c++)" and csharpWords "csharp (or c#, cs, c_sharp)".
        for (std::size_t i = 1; i < std::size(words); ++i) text += (i == 1 ? " (or " : ", ") + std::string(words[i]);
        return std::size(words) > 1 ? text + ")" : text;
    };
    return (words.size() == 1 ? "The language " : "The languages ") + joined(words, true) +
           (words.size() == 1 ? " is" : " are") + " not known; " + joined(extensions, false) +
           (extensions.size() == 1 ? " is" : " are") + " read as C++. The languages are " +
           names(cppWords) + ", " + names(csharpWords) + " and " + names(javaWords) + ".";
}

void VantryBase::setDefaultLanguageMap() {
    if (!languageMap.empty()) return;
    for (const auto& [extension, language] : defaultLanguages) languageMap[extension] = language;
}

std::string VantryBase::modulesDirectory() const {
    if (!moduleDirectory.empty()) return moduleDirectory;
    return directoryOf(getModuleFileName(nullptr)) + "/modules";
}

std::vector<std::string> VantryBase::moduleNames() const {
    std::vector<std::string> files;
    // modulesDirectory is called inside the try, so its own VelkError also yields no modules.
    try {
        files = VelkDirectory(modulesDirectory(), false).list("*.so", false, false);
    } catch (const VelkError&) {
        // A missing directory holds no modules.
    }
    // Only the text from the last "." is cut: "a.b.so" becomes "a.b".
    for (std::string& file : files) file = file.substr(0, file.rfind('.'));
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<DocModule> VantryBase::loadModule(const std::string& fileName,
                                                  std::vector<std::string>* refused) {
    // If the constructor or applyOptions throws, the store, givenModuleOptions and currentModule
    // are untouched.
    auto module = std::make_unique<DocModule>(fileName);
    std::map<std::string, std::string> given;
    // Values for a module with options must not be spent on one without.
    if (!moduleOptions.empty() && module->hasOptions()) {
        DocModule::AppliedOptions applied = module->applyOptions(moduleOptions);
        given = std::move(applied.taken);
        if (refused != nullptr) refused->insert(refused->end(), applied.refused.begin(), applied.refused.end());
        // Emptied after applying, so a second module with options loaded later gets none of these
        // values.
        moduleOptions.clear();
    }
    // Overwritten even with an empty map, so reloading a file forgets the values it was given
    // before.
    givenModuleOptions[module->getFileName()] = std::move(given);
    // Only a raw pointer is kept; the returned unique_ptr owns the module.
    currentModule = module.get();
    return module;
}

std::map<std::string, std::string> VantryBase::currentModuleOptions() const {
    if (currentModule == nullptr) return {};
    auto found = givenModuleOptions.find(currentModule->getFileName());
    return found != givenModuleOptions.end() ? found->second : std::map<std::string, std::string>{};
}

void VantryBase::setCurrentModuleOption(const std::string& key, const std::string& value) {
    if (currentModule != nullptr) givenModuleOptions[currentModule->getFileName()][key] = value;
}

std::map<std::string, std::string> VantryBase::rememberedModuleOptions() const {
    std::map<std::string, std::string> all = moduleOptions;
    for (const auto& [file, values] : givenModuleOptions)
        for (const auto& [key, value] : values) all[key] = value;
    return all;
}

std::string abbreviatePath(const std::string& text) {
    // At 79 characters or fewer the text is kept; without separators a longer text keeps 80
    // characters.
    if (text.size() <= 79) return text;
    std::string::size_type last = text.find_last_of("/\\");
    if (last == std::string::npos) return text.substr(0, 80) + " [...]";
    // For "/x/.../src/file.cpp" the cut falls at the separator before "src", giving "[...]
    // src/file.cpp". With only one separator, or the last at position 0, the cut stays at the last
    // separator.
    std::string::size_type cut = last;
    if (last > 0) {
        std::string::size_type before = text.find_last_of("/\\", last - 1);
        if (before != std::string::npos) cut = before;
    }
    return "[...] " + text.substr(cut + 1);
}

std::string programVersionText() {
    int major = 0, minor = 0, build = 0, revision = 0;
    getModuleVersion(nullptr, major, minor, build, revision);
    return std::to_string(major) + "," + std::to_string(minor) + "," + std::to_string(build) +
           "," + std::to_string(revision);
}
