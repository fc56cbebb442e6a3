// How much of a corpus of real sources the reader understands: runs every
// C++, Java and C# file below the given paths through the preprocessor and
// the parser, and reports the files whose reading failed and the lines it
// could not understand.
//
//   corpus_check [-v] [-ext=hpp,h] [-list=FILE] [-expect=FILE] path...
//
// -ext= reads only files of the listed extensions found in directories
// (default: every C++, Java and C# extension). -v prints each failure and
// each line not understood; -list=FILE writes every type and member read,
// one a line ("type<TAB>package<TAB>name" and "member<TAB>class<TAB>name
// <TAB>argument count", -1 for a variable); -expect=FILE compares them with
// a reference list of the same code (bench/ReferenceComparison.h): how much
// of it was read, how much of what was read it declares, by kind, and with
// -v each entry not read and each read but not declared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "VelkLib/VelkError.h"
#include "bench/ListEntries.h"
#include "bench/ReferenceComparison.h"
#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "model/DocGenClassList.h"
#include "model/MacroDefinition.h"
#include "reader/CppFile.h"
#include "reader/PreprocessorDefines.h"

namespace {

const std::map<std::string, int> kLanguages = {
    {"h", 0},   {"hh", 0},  {"hpp", 0}, {"hxx", 0}, {"ipp", 0}, {"inl", 0}, {"c", 0},
    {"cc", 0},  {"cpp", 0}, {"cxx", 0}, {"cs", 1},  {"java", 2}};

struct Counts {
    int files = 0;
    int failed = 0;
    int notUnderstood = 0;
    int scriptShown = 0;  // comments whose script is shown as text: read, not lost
    bool verbose = false;
};

void onWarning(const char* text, void* context) {
    auto* counts = static_cast<Counts*>(context);
    static constexpr std::string_view script = "Script in the documentation comment";
    if (std::string_view(text).substr(0, script.size()) == script)
        ++counts->scriptShown;
    else
        ++counts->notUnderstood;
    if (counts->verbose) std::printf("warning: %s\n", text);
}

std::vector<std::string> onlyExtensions;

bool accepted(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (extension.empty()) return false;
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!onlyExtensions.empty())
        return std::find(onlyExtensions.begin(), onlyExtensions.end(), extension) !=
               onlyExtensions.end();
    return kLanguages.contains(extension);
}

void collect(const std::filesystem::path& root, std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    if (fs::is_regular_file(root)) {
        files.push_back(root.string());
        return;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error))
        if (it->is_regular_file() && accepted(it->path())) files.push_back(it->path().string());
}

std::string canonical(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

}  // namespace

int main(int argc, char** argv) {
    Counts counts;
    std::string listFile, expectFile;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) counts.verbose = true;
        else if (std::strncmp(argv[i], "-list=", 6) == 0) listFile = argv[i] + 6;
        else if (std::strncmp(argv[i], "-expect=", 8) == 0) expectFile = argv[i] + 8;
        else if (std::strncmp(argv[i], "-ext=", 5) == 0) {
            std::string list = argv[i] + 5;
            for (std::size_t at = 0; at <= list.size();) {
                std::size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) onlyExtensions.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        }
        else collect(argv[i], files);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: corpus_check [-v] [-ext=LIST] [-list=FILE] [-expect=FILE] path...\n");
        return 2;
    }
    std::sort(files.begin(), files.end());
    // Opened first: a reference that cannot be read is told before the
    // corpus is, not taken for an empty one after it.
    std::ifstream in;
    if (!expectFile.empty()) {
        in.open(expectFile);
        if (!in) {
            std::fprintf(stderr, "corpus_check: cannot read the reference list %s\n", expectFile.c_str());
            return 2;
        }
    }

    PreprocessorDefines defines;
    ParserSettings settings;
    // Everything the reader can read is counted, global constants too.
    settings.includeConst = true;
    DocGenClassList classes;
    std::map<std::string, MacroDefinition> macros;
    std::uintmax_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    // Paths as a reference maker names its files, links resolved; which
    // file gave what is followed only for a comparison, which names them.
    std::vector<std::string> paths;
    for (const std::string& path : files) paths.push_back(canonical(path));
    SourcePaths sources(expectFile.empty() ? std::vector<std::string>() : paths);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i];
        ++counts.files;
        std::error_code error;
        bytes += std::filesystem::file_size(path, error);
        std::map<std::string, bool> packages;
        sources.beforeParsing(paths[i], classes);
        try {
            CppFile file(path, "corpus", nullptr, &onWarning, &counts, defines, DocCommentFormat(),
                         &settings, &kLanguages);
            file.parse(classes, true, &macros, &packages);
        } catch (const VelkError& e) {
            ++counts.failed;
            if (counts.verbose) std::printf("failed: %s: %s\n", path.c_str(), e.getMessage().c_str());
        }
        sources.afterParsing(paths[i], classes);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t members = 0;
    for (const auto& [key, cls] : classes.getClasses()) members += cls->getMembers().size();
    if (!listFile.empty() || !expectFile.empty()) {
        const std::vector<ListEntry> entries = listEntries(classes, sources);
        if (!listFile.empty()) {
            std::ofstream out(listFile);
            for (const ListEntry& entry : entries) out << entry.line << '\n';
        }
        if (!expectFile.empty()) {
            Reference reference;
            try {
                reference = readReference(in);
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "corpus_check: %s: %s\n", expectFile.c_str(), e.what());
                return 2;
            }
            std::set<std::string> covered;
            for (const std::string& path : reference.files) covered.insert(canonical(path));
            reference.files = std::move(covered);
            std::fputs(comparisonReport(compareWithReference(entries, reference), counts.verbose).c_str(),
                       stdout);
        }
    }

    std::printf("%d files (%.1f MB in %.2f s), %d failed, %d lines not understood, %d comments "
                "with script shown as text; %zu types, %zu members\n",
                counts.files, static_cast<double>(bytes) / 1e6, seconds, counts.failed,
                counts.notUnderstood, counts.scriptShown, classes.size(), members);
    return 0;
}
