/*
 * Escapes control characters in outside text before it reaches a terminal, and writes gathered
 * warnings line by line in the program's prefixed form.
 */
#include "platform/TerminalText.h"

#include <ostream>

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string terminalText(std::string_view text, bool keepLineFeeds) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Tab and line feed are kept only with keepLineFeeds; without it they fall through to the
        // escape branch.
        if (keepLineFeeds && (c == '\n' || c == '\t')) {
            shown += static_cast<char>(c);
        } else if (keepLineFeeds && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // A line end of a text written for the dialogs: the line feed ends the line.
        } else if (isControl(c)) {
            // Each control byte becomes four characters, for example byte 0x1B becomes "\x1B".
            shown += "\\x";
            shown += hexDigits[c >> 4];
            shown += hexDigits[c & 15];
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto c1 = static_cast<unsigned char>(text[++i]);
            shown += "\\u00";
            shown += hexDigits[c1 >> 4];
            shown += hexDigits[c1 & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

void writeTerminalReport(std::ostream& out, const std::string& title, const std::string& text) {
    // An empty title writes no title line.
    if (!title.empty()) out << "vantry: " << terminalText(title) << "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // terminalText is called here without keepLineFeeds, so a CR left at the end of a CRLF
        // line would show as "\x0D".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << "vantry: warning: " << terminalText(line) << "\n";
        // A final line feed ends the loop without an extra line; an empty line between two line
        // feeds still writes a bare warning prefix.
        start = end + 1;
    }
    out << std::flush;
}
