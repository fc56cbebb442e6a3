/*
 * Implements the path helpers on plain strings, handling both separators when splitting and
 * writing "/" when joining. Names become path components by mapping each byte through a table
 * built at compile time; the results "", "." and ".." are then replaced, and over-long results are
 * shortened by fitFileName into a head plus a hash. The refusal functions for option values
 * combine leavesDirectory, makesTooLongAName and the text builders in a fixed order, so each value
 * gets the first message that applies. Only getCurrentDirectory, directoryExists and makeDirectory
 * call the system; makeAbsolutePath and directoryOf reach it through getCurrentDirectory.
 */
#include "VelkLib/VelkPath.h"

#include "VelkLib/VelkError.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/TerminalText.h"

std::string pathSeparator() { return "/"; }

std::string::size_type findLastPathSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string slashSeparated(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string fileNameOf(const std::string& path) {
    std::string::size_type separator = findLastPathSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool isRelativePath(const std::string& path) {
    return path.empty() || (path[0] != '/' && path[0] != '\\');
}

std::string makeAbsolutePath(const std::string& path) {
    if (!isRelativePath(path)) return path;
    std::string current = getCurrentDirectory();
    // Any other relative path, "./x" included, is joined unchanged, so "." is the one case that
    // avoids a trailing "/.".
    if (path == ".") return current;
    // The root directory already ends with the separator.
    if (current.empty() || current.back() != '/') current += '/';
    return current + path;
}

std::string directoryOf(const std::string& path, bool makeAbsolute) {
    std::string::size_type separator = findLastPathSeparator(path);
    std::string directory;
    if (separator == std::string::npos) {
        directory = ".";
    } else if (separator == 0) {
        // A separator at index 0 ("/x.html") would give "" from substr, so the root is written out
        // instead.
        directory = pathSeparator();
    } else {
        // A trailing separator is dropped with the empty name after it: "a/b/" gives "a/b".
        directory = path.substr(0, separator);
    }
    return makeAbsolute ? makeAbsolutePath(directory) : directory;
}

std::string getCurrentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        // On success the NUL-terminated buffer is copied into the returned string.
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
        // The buffer doubles from 4096 bytes until a 2^25-byte buffer has been tried; any errno
        // other than ERANGE throws at once.
        if (errno != ERANGE || buffer.size() > (1u << 24)) break;
        buffer.resize(buffer.size() * 2);
    }
    throw VelkError("Could not get the current working directory.");
}

bool directoryExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Any nonzero mkdir result becomes -1, and errno is left as mkdir set it.
int makeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : -1; }

namespace {

// What each byte becomes in a path component.
constexpr std::array<char, 256> makePathCharMap() {
    std::array<char, 256> map{};
    // Bytes 0x80 and above keep their value, so UTF-8 names pass through; the later assignments
    // override this identity.
    for (int c = 0; c < 256; ++c) map[c] = static_cast<char>(c);
    for (int c = 0; c < 0x20; ++c) map[c] = '_';
    map[0x7f] = '_';
    for (char c : {' ', '[', ']', '/', '\\'}) map[static_cast<unsigned char>(c)] = '_';
    // ':' maps to '.', so a name of ":" becomes "." here and then "_" in appendSafePathComponent.
    map[':'] = '.';
    return map;
}

constexpr std::array<char, 256> pathCharMap = makePathCharMap();

// Room left in a component for the extension of a page made from it
// (".html", ".java.html").
constexpr std::string::size_type kExtensionRoom = 15;

}  // namespace

std::string fitFileName(const std::string& name, std::string::size_type maxBytes) {
    if (name.size() <= maxBytes) return name;
    // FNV-1a over the whole name: stable from run to run, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    // The tail is "~" plus 16 digits. With maxBytes 255, head is 238, giving 238 + 17 = 255 bytes.
    const std::string::size_type tail = 1 + 16;
    std::string::size_type head = maxBytes > tail ? maxBytes - tail : 0;
    // A UTF-8 continuation byte is never the first byte cut off.
    while (head > 0 && (static_cast<unsigned char>(name[head]) & 0xC0) == 0x80) --head;
    // name[head] is in range because name is longer than maxBytes. Backing up stops on an ASCII or
    // lead byte, which becomes the first byte dropped.
    return name.substr(0, head) + "~" + digits;
}

std::string fitFileName(const std::string& stem, const std::string& suffix,
                        std::string::size_type maxBytes) {
    if (stem.size() + suffix.size() <= maxBytes) return stem + suffix;
    // A 300-byte stem with ".html" and maxBytes 255 gets room 250: a 233-byte head, 17 tail bytes,
    // then the 5-byte suffix.
    const std::string::size_type room = maxBytes > suffix.size() ? maxBytes - suffix.size() : 0;
    return fitFileName(stem, room) + suffix;
}

void appendSafePathComponent(std::string& out, std::string_view name) {
    const std::string::size_type start = out.size();
    // Mapping runs in place over the appended bytes only; whatever out held before start is left
    // untouched.
    out += name;
    char* const made = out.data() + start;
    for (std::string::size_type i = 0; i < name.size(); ++i)
        made[i] = pathCharMap[static_cast<unsigned char>(made[i])];
    const std::string_view component = std::string_view(out).substr(start);
    // This is checked after mapping, so "::", which maps to "..", also becomes "_".
    if (component.empty() || component == "." || component == "..") {
        out.resize(start);
        out += '_';
    } else if (component.size() > kMaxFileNameBytes - kExtensionRoom) {
        // The limit is 255 - 15 = 240; a 300-byte component keeps a 223-byte head plus "~" and 16
        // digits.
        std::string fitted = fitFileName(std::string(component), kMaxFileNameBytes - kExtensionRoom);
        out.resize(start);
        out += fitted;
    }
}

std::string safePathComponent(const std::string& name) {
    std::string result;
    result.reserve(name.size());
    appendSafePathComponent(result, name);
    return result;
}

std::string leavingOutputText(const std::string& option, const std::string& value) {
    return "The value \"" + terminalText(value) + "\" of " + option +
           " leaves the output directory; give a name inside it.";
}

bool makesTooLongAName(const std::string& path, std::size_t suffix) {
    std::string::size_type start = 0;
    // With "<=", a trailing empty part is still measured, so "dir/" checks an empty last part plus
    // the suffix, and "" is one empty part.
    while (start <= path.size()) {
        std::string::size_type end = path.find_first_of("/\\", start);
        const bool last = end == std::string::npos;
        if (last) end = path.size();
        // For example, a 247-byte last part with suffix 9 ("-all.html") measures 256, which is
        // compared against NAME_MAX.
        if (end - start + (last ? suffix : 0) > NAME_MAX) return true;
        start = end + 1;
    }
    return false;
}

std::string tooLongANameText(const std::string& option, const std::string& value) {
    return "The value \"" + terminalText(value) + "\" of " + option + " makes a file name longer than " +
           std::to_string(NAME_MAX) + " bytes; give a shorter one.";
}

bool leavesDirectory(const std::string& path) {
    if (!isRelativePath(path)) return true;
    int depth = 0;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            // Going below zero is final, even if later parts climb back: "../a/b" and "x/../../x"
            // both leave.
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

std::string lexicalPath(const std::string& path) {
    const bool absolute = !isRelativePath(path);
    // The views point into path, which stays alive until the result is built.
    std::vector<std::string_view> parts;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // "../../a/.." keeps [.., ..] and gives "../.."; in "/../x" the ".." is dropped,
            // giving "/x".
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += '/';
        result += parts[i];
    }
    // An absolute path with nothing left is still "/", because result starts with the separator.
    return result.empty() ? "." : result;
}

std::string siteFolderRefusal(const std::string& option, const std::string& value) {
    // This test comes first because leavesDirectory is also true for absolute values; otherwise
    // they would get the leaving text instead of this one.
    if (!isRelativePath(value))
        return "The value \"" + terminalText(value) + "\" of " + option +
               " is no relative path; give a folder inside the output directory.";
    if (leavesDirectory(value)) return leavingOutputText(option, value);
    // The suffix is 0 because a folder name has nothing written after it.
    if (makesTooLongAName(value, 0)) return tooLongANameText(option, value);
    return "";
}

std::string pageBaseRefusal(const std::string& option, const std::string& value) {
    // leavesDirectory runs first, so "/x" and ".." get the leaving text rather than the plain-name
    // one.
    if (leavesDirectory(value)) return leavingOutputText(option, value);
    if (value.find_first_of("/\\") != std::string::npos)
        return "The value \"" + terminalText(value) + "\" of " + option +
               " is no plain name; give one without \"/\" or \"\\\" (the pages it names stand "
               "beside the main page).";
    // The longest page name made of it (the master index, SiteNames.h).
    if (makesTooLongAName(value, std::string_view("-all.html").size())) return tooLongANameText(option, value);
    return "";
}
