#include "run/SourceLinkTarget.h"

#include "platform/TerminalText.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A browser drops these at either end of an address.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A browser drops these anywhere in an address.
bool isTabOrLineBreak(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// The schemes that name a place to read the sources at.
const char* const placeSchemes[] = {"http", "https", "file"};

}  // namespace

std::string linkTargetScheme(const std::string& target) {
    std::string::size_type start = 0;
    while (start < target.size() && isBlankOrControl(target[start])) ++start;
    std::string scheme;
    for (std::string::size_type i = start; i < target.size(); ++i) {
        const char c = target[i];
        if (isTabOrLineBreak(c)) continue;
        if (c == ':') return scheme;
        const bool first = scheme.empty();
        if (!(isAsciiLetter(c) || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return "";
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return "";
}

std::string sourceLinkRefusal(const std::string& option, const std::string& value) {
    const std::string scheme = linkTargetScheme(value);
    if (scheme.empty()) return "";
    for (const char* place : placeSchemes)
        if (scheme == place) return "";
    return "The value \"" + terminalText(value) + "\" of " + option + " is a " + scheme +
           ": address; give a folder or an http, https or file address.";
}
