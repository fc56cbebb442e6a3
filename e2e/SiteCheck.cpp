/*
 * Reads a generated HTML site as text and checks it. One small tag scanner, forEachTag, is shared
 * by every page check, so comments, script and style text, and a stray "<" are handled the same
 * way everywhere. scanPage, unclosedElements and charsetFault turn one page into links, anchors,
 * open elements and a charset verdict. scanSite runs them over every page below a root in two
 * passes: it gathers first, then resolves each local link through resolveReference. checkSite sets
 * aside faults that AuthoredLinks finds written by hand in the sources and sorts the rest;
 * describe renders the report, and further helpers snapshot, diff and normalise directory trees
 * and list the links a page shows.
 */
#include "e2e/SiteCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Works byte by byte through unsigned char, so bytes of multi-byte UTF-8 sequences pass through
// unchanged and only ASCII letters change case.
std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips the HTML whitespace set from both ends; an all-blank or empty text gives an empty string
// rather than a substring with a wrapped length.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
}

// The HTML whitespace set, which unlike std::isspace leaves out the vertical tab and does not
// depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Encodes one code point as UTF-8. For example, 0xA0 (no-break space) takes the two-byte branch
// and becomes C2 A0, the pair that shownText and pageTextLines look for.
void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Replaces each "%" followed by two hex digits with the byte they spell, so "a%20b" becomes "a b";
// a "%" without two hex digits after it is copied as written.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // The two digits were just checked as hex, so stoi cannot fail here, and the value
            // always fits in one byte.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Folds each byte in with xor and then multiply, so the result depends on both the bytes and their
// order; snapshotTree uses it only to notice a change in content.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Decides containment on paths alone, without touching the disk. For root /s, the target
// /s/a/b.html gives "a/b.html" (inside) and /t/x gives "../t/x" (outside); an empty result means
// no relative path exists, which also counts as outside.
bool within(const fs::path& root, const fs::path& target) {
    const auto rel = target.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Where the comment that opens at `at` ("<!--") ends, as a browser reads
// it: "<!-->" and "<!--->" are empty comments; any other ends after the
// first "-->" or "--!>"; one left open runs to the end of the text.
std::size_t commentEnd(const std::string& html, std::size_t at) {
    // The comment's text begins after the four characters of "<!--".
    const std::size_t body = at + 4;
    if (html.compare(body, 1, ">") == 0) return body + 1;
    if (html.compare(body, 2, "->") == 0) return body + 2;
    // Each "--" is tried in turn, so "<!-- a -- b -->" ends only at the final "-->" and not at the
    // first "--".
    for (std::size_t dashes = html.find("--", body); dashes != std::string::npos;
         dashes = html.find("--", dashes + 1)) {
        if (html.compare(dashes + 2, 1, ">") == 0) return dashes + 3;
        if (html.compare(dashes + 2, 2, "!>") == 0) return dashes + 4;
    }
    return html.size();
}

}  // namespace

// Reads the whole file in binary mode, so line endings reach the callers exactly as stored.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decodes numeric references (decimal and "x"/"X" hex) and the six names in the table, with the
// name matched in any case. An "&" that starts no such reference is copied and scanning goes on
// one character later, so "&foo;" stays as written.
std::string decodeEntities(const std::string& text) {
    static const std::map<std::string, unsigned long> named{
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // A ";" more than ten characters away is not taken as ending a reference, which stops a
        // lone "&" from swallowing a long run of text.
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        // For example, "&#x41;" gives the name "#x41"; it is hex, its digits are "41", and
        // appendUtf8 writes "A".
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            const bool valid = !digits.empty() &&
                               std::all_of(digits.begin(), digits.end(), [hex](char c) {
                                   return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                              : std::isdigit(static_cast<unsigned char>(c)) != 0;
                               });
            if (valid) {
                appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
                decoded = true;
            }
        } else if (auto it = named.find(lower(name)); it != named.end()) {
            appendUtf8(out, it->second);
            decoded = true;
        }
        if (decoded) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Gives the text a reader sees in a fragment of markup. Tags disappear; block tags leave one
// space; entities are decoded only after the tags are gone, so "&lt;b&gt;" comes out as the text
// "<b>"; runs of blanks collapse to one space. For example, "<p>a &amp;<br>b</p>" becomes "a & b "
// — the leading blank is dropped and one trailing space can remain.
std::string shownText(const std::string& html) {
    static const std::set<std::string> blocks{"br", "p", "div", "table", "tr", "td", "th", "dl", "dt", "dd",
                                              "ul", "ol", "li", "h1", "h2", "h3", "h4", "hr", "pre", "center"};
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        if (html.compare(i, 4, "<!--") == 0) {
            i = commentEnd(html, i);
        } else if (html[i] == '<') {
            // A "<" with no ">" after it ends the scan, so everything from there on is dropped.
            const std::size_t close = html.find('>', i);
            std::size_t name = i + 1;
            // Skips the "/" of an end tag, so "</p>" and "<p>" both count as block tags.
            if (name < html.size() && html[name] == '/') ++name;
            std::size_t nameEnd = name;
            while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
            std::string element = html.substr(name, nameEnd - name);
            for (char& c : element) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (blocks.count(element)) text += ' ';
            i = close == std::string::npos ? html.size() : close + 1;
        } else {
            text += html[i++];
        }
    }
    text = e2e::decodeEntities(text);
    std::string collapsed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool blank = std::isspace(static_cast<unsigned char>(text[i])) != 0;
        // A decoded &nbsp; is the two bytes C2 A0; both are treated as one blank, and i skips the
        // second byte.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            blank = true;
            ++i;
        }
        // A blank is never written first or after another blank, so leading whitespace vanishes
        // and runs collapse.
        if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += blank ? ' ' : text[i];
    }
    return collapsed;
}

// Splits a page into the lines a browser would show, with each line trimmed and empty lines
// dropped. Block tags end the current line. Text inside pre keeps its spaces, and each newline
// there ends a line. script, style and title content is left out until the matching end tag.
std::vector<std::string> pageTextLines(const std::string& html) {
    static const std::set<std::string> blocks{
        "address", "blockquote", "body", "br", "caption", "center", "dd", "div", "dl", "dt",
        "form", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "html", "li", "ol", "p",
        "pre", "table", "td", "th", "tr", "ul"};
    static const std::set<std::string> hidden{"script", "style", "title"};
    std::vector<std::string> lines;
    std::string line;
    bool blank = false;  // a blank is owed before the next word
    // Closing a line also clears any owed blank, so a new line never starts with a space.
    auto endLine = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        blank = false;
    };
    auto addText = [&](const std::string& text, bool pre) {
        // A non-breaking space is a blank that is shown.
        const std::string shown = decodeEntities(text);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const bool nbsp = shown.compare(i, 2, "\xC2\xA0") == 0;
            const char c = shown[i];
            if (pre && c == '\n') {
                endLine();
                continue;
            }
            if (nbsp || std::isspace(static_cast<unsigned char>(c))) {
                // Inside pre, and for &nbsp; anywhere, a blank is kept as written. Otherwise one
                // blank is owed only if the line already holds a word, which drops leading
                // whitespace.
                if (pre || nbsp) line += ' ';
                else blank = !line.empty();
                if (nbsp) ++i;
                continue;
            }
            if (blank) line += ' ';
            blank = false;
            line += c;
        }
    };
    // A depth rather than a flag, so nested pre elements stay preformatted until the outermost one
    // closes; stray end tags cannot push it below zero.
    int pre = 0;
    std::string hiddenIn;  // the element whose content is not shown
    std::size_t i = 0;
    while (i < html.size()) {
        if (html.compare(i, 4, "<!--") == 0) {
            i = commentEnd(html, i);
            continue;
        }
        const std::size_t lt = html.find('<', i);
        const std::size_t textEnd = lt == std::string::npos ? html.size() : lt;
        if (hiddenIn.empty()) addText(html.substr(i, textEnd - i), pre > 0);
        if (lt == std::string::npos) break;
        // A comment that starts right at the next "<" goes back to the top of the loop, where
        // commentEnd skips it.
        if (html.compare(lt, 4, "<!--") == 0) {
            i = lt;
            continue;
        }
        const std::size_t gt = html.find('>', lt);
        // An unterminated tag ends the page; its text up to the "<" has already been added.
        if (gt == std::string::npos) break;
        const bool closing = lt + 1 < html.size() && html[lt + 1] == '/';
        std::string name;
        for (std::size_t j = lt + (closing ? 2 : 1);
             j < gt && std::isalnum(static_cast<unsigned char>(html[j])); ++j)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[j])));
        i = gt + 1;
        // While inside a hidden element, every tag but its own end tag is ignored, so "<script>"
        // text such as "if (a<b)" cannot open tags.
        if (!hiddenIn.empty()) {
            if (closing && name == hiddenIn) hiddenIn.clear();
            continue;
        }
        if (!closing && hidden.count(name)) {
            hiddenIn = name;
            continue;
        }
        if (name == "pre") pre = std::max(0, pre + (closing ? -1 : 1));
        if (blocks.count(name)) endLine();
    }
    endLine();
    for (std::string& text : lines) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text.erase(0, text.find_first_not_of(' '));
    }
    std::erase_if(lines, [](const std::string& text) { return text.empty(); });
    return lines;
}

// Gives only the text inside pre elements, with entities decoded and nothing else changed. A
// newline right after a pre start tag is dropped, as HTML does. For example, "<pre>\nx</pre>"
// yields "x".
std::string preformattedText(const std::string& html) {
    std::string text;
    int pre = 0;
    bool afterPreTag = false;  // nothing read since a pre start tag
    std::size_t i = 0;
    while (i < html.size()) {
        if (html.compare(i, 4, "<!--") == 0) {
            i = commentEnd(html, i);
            afterPreTag = false;
            continue;
        }
        // A "<" that starts no tag is text.
        std::size_t lt = i;
        // Moves on to the next "<" that can start a tag: one followed by a letter, by "!", or by
        // "/" and a letter. Any other "<", such as the one in "a < b", remains part of the text.
        for (;;) {
            lt = html.find('<', lt);
            if (lt == std::string::npos || lt + 1 >= html.size()) break;
            const char next = html[lt + 1];
            const char after = lt + 2 < html.size() ? html[lt + 2] : '\0';
            if (std::isalpha(static_cast<unsigned char>(next)) || next == '!' ||
                (next == '/' && std::isalpha(static_cast<unsigned char>(after))))
                break;
            ++lt;
        }
        const std::size_t textEnd = lt == std::string::npos ? html.size() : lt;
        if (pre > 0 && textEnd > i) {
            std::string part = decodeEntities(html.substr(i, textEnd - i));
            // part is never empty here because decodeEntities turns non-empty text into non-empty
            // text, so part[0] is safe to read.
            if (afterPreTag && part[0] == '\n') part.erase(0, 1);
            text += part;
        }
        // Any text read, even text outside pre, means the start tag no longer directly precedes
        // what follows.
        afterPreTag = false;
        if (lt == std::string::npos) break;
        if (html.compare(lt, 4, "<!--") == 0) {
            i = lt;
            continue;
        }
        const std::size_t gt = html.find('>', lt);
        if (gt == std::string::npos) break;
        const bool closing = html[lt + 1] == '/';
        std::string name;
        for (std::size_t j = lt + (closing ? 2 : 1); j < gt && std::isalnum(static_cast<unsigned char>(html[j])); ++j)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[j])));
        if (name == "pre") {
            pre = std::max(0, pre + (closing ? -1 : 1));
            afterPreTag = !closing;
        }
        i = gt + 1;
    }
    return text;
}

namespace {

// Accepts only well-formed UTF-8. It rejects stray continuation bytes, overlong forms, surrogates
// (D800–DFFF) and code points above 10FFFF; a sequence cut short by the end of the text fails too.
bool validUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Lead bytes 80–C1 are either continuation bytes or could only begin overlong two-byte
        // forms, and F5 and above would pass 10FFFF, so both ranges get length 0 and are rejected.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = code << 6 | (c & 0x3F);
        }
        // The smallest code point each length may carry; for example, E0 80 80 decodes to 0, which
        // is below 0x800, so it is an overlong form and is rejected.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

// True for a scheme-relative "//host" or for a reference that starts with a scheme: a letter, then
// letters, digits, "+", "-" or ".", up to a ":" that comes before any "/", "?" or "#". So
// "mailto:x" is external, while "a/b:c", ":x" and "page.html" are local.
bool isExternalReference(const std::string& value) {
    if (value.rfind("//", 0) == 0) return true;
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const auto slash = value.find_first_of("/?#");
    if (slash != std::string::npos && slash < colon) return false;
    if (!std::isalpha(static_cast<unsigned char>(value[0]))) return false;
    return std::all_of(value.begin(), value.begin() + static_cast<long>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

namespace {

struct TagAttribute {
    std::string name;   // lower case
    std::string value;  // as written
    bool valued = false;  // written with "=" and a value
};

// One tag of a page: its lower-case name, whether it closes ("</x>"), its
// attributes and the line it starts on (1 for the first).
struct PageTag {
    std::string name;
    bool closing = false;
    std::vector<TagAttribute> attributes;
    std::size_t line = 1;
    std::size_t end = 0;  // the position after its ">"
};

// Calls visit for every tag of html in order. Comments are skipped, and so
// is the text of script and style elements; a "<" that no letter follows is
// text.
template <typename Visit>
void forEachTag(const std::string& html, Visit visit) {
    // The scan position; it only moves forward, and lineAt depends on that.
    std::size_t i = 0;
    std::size_t line = 1;
    std::size_t counted = 0;  // line counts the breaks before this position
    const std::size_t n = html.size();
    // Counts newlines only between the previous call and pos, so each tag's line number costs only
    // the text since the last tag rather than a rescan from the start.
    auto lineAt = [&](std::size_t pos) {
        line += static_cast<std::size_t>(std::count(html.begin() + static_cast<long>(counted),
                                                    html.begin() + static_cast<long>(pos), '\n'));
        counted = pos;
        return line;
    };
    while ((i = html.find('<', i)) != std::string::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            i = commentEnd(html, i);
            continue;
        }
        PageTag tag;
        tag.line = lineAt(i);
        ++i;
        if (i < n && html[i] == '/') {
            tag.closing = true;
            ++i;
        }
        // The name is letters and digits; a name that is empty or starts with a digit is no tag,
        // and the scan resumes from just after the "<".
        std::size_t start = i;
        while (i < n && std::isalnum(static_cast<unsigned char>(html[i]))) ++i;
        if (i == start || !std::isalpha(static_cast<unsigned char>(html[start])))
            continue;  // "<!DOCTYPE", or a lone "<" in text
        tag.name = lower(html.substr(start, i - start));
        // Reads attributes up to ">". A "/" between attributes is skipped, so "<br/>" and "<img
        // src=x />" read normally.
        while (i < n && html[i] != '>') {
            if (isSpace(html[i]) || html[i] == '/') {
                ++i;
                continue;
            }
            start = i;
            while (i < n && !isSpace(html[i]) && html[i] != '=' && html[i] != '>') ++i;
            TagAttribute attribute{lower(html.substr(start, i - start)), {}, false};
            while (i < n && isSpace(html[i])) ++i;
            if (i < n && html[i] == '=') {
                ++i;
                while (i < n && isSpace(html[i])) ++i;
                // A quoted value may contain ">" or spaces; if its closing quote never comes, the
                // value runs to the end of the text.
                if (i < n && (html[i] == '"' || html[i] == '\'')) {
                    const char quote = html[i++];
                    const auto end = html.find(quote, i);
                    attribute.value = html.substr(i, end == std::string::npos ? n - i : end - i);
                    i = end == std::string::npos ? n : end + 1;
                } else {
                    start = i;
                    while (i < n && !isSpace(html[i]) && html[i] != '>') ++i;
                    attribute.value = html.substr(start, i - start);
                }
                attribute.valued = true;
            }
            // An attribute without a value is one all the same ("<x onload>").
            if (!attribute.name.empty()) tag.attributes.push_back(std::move(attribute));
        }
        const bool rawText = !tag.closing && (tag.name == "script" || tag.name == "style");
        const std::string closer = "</" + tag.name;
        // If the tag never reaches ">", end is the length of the text.
        tag.end = i < n ? i + 1 : n;
        // The visitor sees a script or style start tag before its raw text is skipped.
        visit(tag);
        if (rawText) {
            // Case-insensitive search for the closing tag.
            std::size_t end = i;
            while (end < n && !(html[end] == '<' && lower(html.substr(end, closer.size())) == closer)) ++end;
            // Leaves i on the "<" of the end tag, so the next pass reports "</script>" as a tag of
            // its own; if no end tag is found, i reaches the end and the scan stops.
            i = end;
        }
    }
}

// Elements whose end tag a page may not leave out. The others either have
// none (br, img, hr ...) or may end where the next one begins (p, li, dd,
// td ...), as the pages written in the old style rely on.
bool needsEndTag(const std::string& name) {
    static const std::set<std::string> names{
        "a",      "abbr",   "b",      "big",    "blockquote", "button",   "caption", "center",
        "cite",   "code",   "dfn",    "div",    "dl",         "em",       "font",    "form",
        "frameset", "h1",   "h2",     "h3",     "h4",         "h5",       "h6",      "i",
        "kbd",    "label",  "map",    "noframes", "object",   "ol",       "pre",     "q",
        "s",      "samp",   "select", "small",  "span",       "strike",   "strong",  "sub",
        "sup",    "table",  "textarea", "title", "tt",        "u",        "ul",      "var"};
    return names.count(name) != 0;
}

}  // namespace

// Collects every link and anchor from start tags. href counts on any element, but src only on
// frame, iframe, img and script; an attribute written without a value is ignored. Links keep their
// value as written (resolveReference decodes it later), while anchors are entity-decoded so they
// compare with decoded fragments.
PageScan scanPage(const std::string& html) {
    PageScan scan;
    forEachTag(html, [&](const PageTag& tag) {
        if (tag.closing) return;
        for (const auto& attribute : tag.attributes) {
            if (!attribute.valued) continue;
            if (attribute.name == "href" ||
                (attribute.name == "src" && (tag.name == "frame" || tag.name == "iframe" ||
                                             tag.name == "img" || tag.name == "script")))
                scan.links.push_back({tag.name, attribute.name, attribute.value});
            // An author's heading (<h2 id="usage">) is as much a target as
            // the pages' own <a name>.
            if ((tag.name == "a" && attribute.name == "name") || attribute.name == "id")
                scan.anchors.push_back(decodeEntities(attribute.value));
        }
    });
    return scan;
}

// Every tag, end tags included, in page order, with attribute values entity-decoded; a valueless
// attribute appears with an empty value.
std::vector<PageElementTag> pageTags(const std::string& html) {
    std::vector<PageElementTag> tags;
    forEachTag(html, [&](const PageTag& tag) {
        PageElementTag read{tag.name, tag.closing, {}, tag.line};
        for (const auto& attribute : tag.attributes)
            read.attributes.emplace_back(attribute.name, decodeEntities(attribute.value));
        tags.push_back(std::move(read));
    });
    return tags;
}

// Returns an empty string when the page is fine, or else the first problem found, in this order: a
// byte-order mark, invalid UTF-8, no charset, more than one, one that is not utf-8, or a charset
// that is not on the first element inside head.
std::string charsetFault(const std::string& html) {
    if (html.compare(0, 3, "\xEF\xBB\xBF") == 0) return "starts with a byte-order mark";
    if (!validUtf8(html)) return "is not valid UTF-8";
    std::vector<std::string> declared;
    bool inHead = false;
    std::string firstInHead;  // the first element of the head
    bool charsetFirst = false;
    forEachTag(html, [&](const PageTag& tag) {
        if (tag.name == "head") {
            // Only the head tags switch this flag; they are never taken as the first element of
            // the head.
            inHead = !tag.closing;
            return;
        }
        if (tag.closing) return;
        std::string charset;
        if (tag.name == "meta") {
            std::string equiv, content;
            for (const TagAttribute& attribute : tag.attributes) {
                if (attribute.name == "charset") charset = attribute.value;
                else if (attribute.name == "http-equiv") equiv = lower(attribute.value);
                else if (attribute.name == "content") content = attribute.value;
            }
            const std::size_t at = lower(content).find("charset=");
            // The content value is searched in lower case but cut from the original, so
            // "text/html; Charset=UTF-8" yields "UTF-8", which is then trimmed and lower-cased
            // below.
            if (equiv == "content-type" && at != std::string::npos) charset = content.substr(at + 8);
        }
        if (!charset.empty()) declared.push_back(lower(trimmed(charset)));
        // Only the first start tag after <head> counts, and charsetFirst records whether that tag
        // declared the charset.
        if (inHead && firstInHead.empty()) {
            firstInHead = tag.name;
            charsetFirst = !charset.empty();
        }
    });
    if (declared.empty()) return "declares no character set";
    if (declared.size() > 1) {
        std::string all;
        for (const std::string& name : declared) all += (all.empty() ? "" : ", ") + name;
        return "declares " + std::to_string(declared.size()) + " character sets (" + all + ")";
    }
    if (declared[0] != "utf-8") return "declares the character set " + declared[0];
    if (!charsetFirst) return "declares its character set after <" + firstInHead + ">";
    return "";
}

// Reports elements from needsEndTag that are never closed, or that are cut off because an
// enclosing element ends while they are still open. Elements without that requirement are ignored
// entirely, so an open <p> never shows up.
std::vector<UnclosedElement> unclosedElements(const std::string& html) {
    struct Open {
        std::string name;
        std::size_t line;
    };
    std::vector<Open> open;
    std::vector<UnclosedElement> result;
    forEachTag(html, [&](const PageTag& tag) {
        if (!needsEndTag(tag.name)) return;
        if (!tag.closing) {
            open.push_back({tag.name, tag.line});
            return;
        }
        // Matches the innermost open element of the same name; an end tag that matches nothing is
        // ignored.
        auto match = std::find_if(open.rbegin(), open.rend(),
                                  [&](const Open& o) { return o.name == tag.name; });
        if (match == open.rend()) return;  // closes nothing: no element left open
        // Whatever was opened inside the matched element and is still open
        // is cut off by its end tag.
        const auto keep = open.size() - static_cast<std::size_t>(match - open.rbegin()) - 1;
        for (auto k = open.size(); k-- > keep + 1;)
            result.push_back({open[k].name, open[k].line, "cut off by </" + tag.name + ">"});
        open.resize(keep);
    });
    for (const auto& o : open) result.push_back({o.name, o.line, "never closed"});
    return result;
}

// Sorted relative paths of all regular files below root. The throwing iterator is used, so a
// missing root raises std::filesystem::filesystem_error.
std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).string());
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// The file a local reference leads to from page, or an empty path for an
// external one; fragment receives the text after "#" (empty when none).
fs::path resolveReference(const fs::path& page, const std::string& raw, std::string& fragment,
                          bool& hasFragment) {
    // Entities are decoded before anything else, so "a.html&#35;x" is read as having a fragment.
    const std::string value = decodeEntities(raw);
    fragment.clear();
    hasFragment = false;
    if (isExternalReference(value)) return {};
    const auto hash = value.find('#');
    if (hash != std::string::npos) {
        fragment = value.substr(hash + 1);
        // A bare "#" leaves fragment empty and hasFragment false, so no anchor is checked.
        hasFragment = !fragment.empty();
    }
    std::string target = value.substr(0, hash);
    target = percentDecode(target.substr(0, target.find('?')));
    // A reference that is only a fragment or a query, such as "#top", points back to the page
    // itself.
    if (target.empty()) return page;
    // For example, page /s/a/b.html with "../c.html?x=1#top" gives the fragment "top" and the file
    // /s/c.html. A leading "/" is taken as a filesystem path as it stands.
    return (target[0] == '/' ? fs::path(target) : page.parent_path() / target).lexically_normal();
}

}  // namespace

// Finds the .html and .htm files below siteRoot that no chain of local links reaches from start.
// The walk is depth-first over a vector used as a stack; seen records every local target, but only
// existing pages are read and followed. Results follow listFiles order.
std::vector<std::string> unreachablePages(const fs::path& siteRoot, const std::string& start) {
    const fs::path root = fs::weakly_canonical(siteRoot);
    // The start page is built lexically from the canonical root, the same way the result loop
    // builds root / rel, so the two sets of paths compare equal.
    std::set<fs::path> seen{(root / start).lexically_normal()};
    std::vector<fs::path> queue(seen.begin(), seen.end());
    while (!queue.empty()) {
        const fs::path page = queue.back();
        queue.pop_back();
        if (!fs::is_regular_file(page) || (page.extension() != ".html" && page.extension() != ".htm"))
            continue;
        for (const auto& link : scanPage(readFile(page)).links) {
            std::string fragment;
            bool hasFragment = false;
            const fs::path file = resolveReference(page, link.value, fragment, hasFragment);
            if (!file.empty() && seen.insert(file).second) queue.push_back(file);
        }
    }
    std::vector<std::string> result;
    for (const auto& rel : listFiles(root)) {
        const fs::path file = root / rel;
        if ((file.extension() == ".html" || file.extension() == ".htm") && seen.count(file) == 0)
            result.push_back(rel);
    }
    return result;
}

namespace {

bool isPage(const fs::path& file) { return file.extension() == ".html" || file.extension() == ".htm"; }

// The link faults of every page below root, and (when elements is given)
// the elements each page leaves open.
std::vector<LinkFault> scanSite(const fs::path& root, std::size_t* pages, std::size_t* localLinks,
                                std::vector<ElementFault>* elements, std::vector<LinkFault>* charsets = nullptr) {
    std::map<fs::path, std::set<std::string>> anchorsOf;
    std::map<fs::path, std::vector<PageLink>> linksOf;
    for (const auto& rel : listFiles(root)) {
        const fs::path page = root / rel;
        if (!isPage(page)) continue;
        const std::string html = readFile(page);
        PageScan scan = scanPage(html);
        // Anchors go into a set, so duplicate ids on a page do not matter here.
        anchorsOf[page].insert(scan.anchors.begin(), scan.anchors.end());
        linksOf[page] = std::move(scan.links);
        if (elements)
            for (auto& element : unclosedElements(html)) elements->push_back({rel, std::move(element)});
        if (charsets)
            if (std::string fault = charsetFault(html); !fault.empty()) charsets->push_back({rel, "", fault});
    }
    if (pages) *pages = linksOf.size();

    std::vector<LinkFault> faults;
    for (const auto& [page, links] : linksOf) {
        const fs::path pageRel = page.lexically_relative(root);
        for (const auto& link : links) {
            std::string fragment;
            bool hasFragment = false;
            const fs::path file = resolveReference(page, link.value, fragment, hasFragment);
            if (file.empty()) continue;
            if (localLinks) ++*localLinks;
            if (!within(root, file)) {
                faults.push_back({pageRel, link.value, "leads outside the site"});
                continue;
            }
            if (!fs::is_regular_file(file)) {
                faults.push_back({pageRel, link.value, "names no file"});
                continue;
            }
            if (!hasFragment) continue;
            const auto anchors = anchorsOf.find(file);
            // Fragments are checked only on HTML pages read above; a link to an image with "#x" is
            // accepted.
            if (anchors == anchorsOf.end()) continue;  // not a page: no anchors to check
            if (anchors->second.count(fragment) == 0)
                faults.push_back({pageRel, link.value, "no such anchor on " +
                                                           file.lexically_relative(root).string()});
        }
    }
    return faults;
}

// "{@docRoot}" in any letter case at the start of value: the length of the
// tag, else 0.
std::size_t rootTagLength(const std::string& value) {
    // Matches "{@docRoot}" in any case, so "{@DOCROOT}/x" gives 10, while "{@docRoot" without its
    // closing brace gives 0.
    static const std::string tag = "{@docroot}";
    return value.size() >= tag.size() && lower(value.substr(0, tag.size())) == tag ? tag.size() : 0;
}

// True for a page the program wrote: the generator's comment stands in
// the head of every page of either module. An older site kept among the
// sources holds the generated links of its day, not an author's. (A
// source listing shows its file's tags as text: it holds no link.)
bool writtenByTheProgram(const std::string& text) {
    // Only the first 4096 bytes are searched for the generator's comment, which the page heads
    // carry; a page without it is treated as hand-written.
    return std::string_view(text).substr(0, 4096).find("<!-- Generated by Vantry") != std::string::npos;
}

}  // namespace

// Gathers the href and src values written in the sources, skipping anything inside the generated
// site. Paths are compared after weakly_canonical, so a source root given as a relative path or
// through a symlink is still recognised. A root that is a file is read directly; in a directory,
// every regular file is read, whatever its type.
AuthoredLinks::AuthoredLinks(const std::vector<fs::path>& sourceRoots, const fs::path& site) {
    const fs::path siteRoot = site.empty() ? fs::path() : fs::weakly_canonical(site);
    auto inSite = [&](const fs::path& path) {
        if (siteRoot.empty()) return false;
        const fs::path real = fs::weakly_canonical(path);
        return real == siteRoot || within(siteRoot, real);
    };
    for (const auto& root : sourceRoots) {
        if (inSite(root)) continue;
        if (fs::is_regular_file(root)) {
            addSource(readFile(root));
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && inSite(it->path())) {
                // Stops the walk from entering a directory inside the site while the walk over its
                // siblings continues.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file()) addSource(readFile(it->path()));
        }
    }
}

// Records the link values of one source text. Values that start with {@docRoot} go into
// rootRelative with the tag removed; all others go into hrefs. Each is stored both as written and
// entity-decoded, so either form of a later reference can match.
void AuthoredLinks::addSource(const std::string& source) {
    if (writtenByTheProgram(source)) return;
    // A tag of a documentation comment may go on over lines that start
    // with the comment's "*".
    std::string text;
    text.reserve(source.size());
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '*' && line.compare(first, 2, "*/") != 0)
            text.append(line, first + 1, std::string::npos);
        else
            text += line;
        text += '\n';
    }
    forEachTag(text, [&](const PageTag& tag) {
        for (const auto& attribute : tag.attributes) {
            if (attribute.name != "href" && attribute.name != "src") continue;
            const std::string value = trimmed(attribute.value);
            if (const std::size_t skip = rootTagLength(value)) {
                rootRelative.insert(value.substr(skip));
                rootRelative.insert(decodeEntities(value.substr(skip)));
            } else {
                hrefs.insert(value);
                hrefs.insert(decodeEntities(value));
            }
        }
    });
}

// True if reference, as written or decoded, appears in hrefs. Otherwise it is true if some prefix
// of it ending in ".." climbs to the site root and what follows matches an entry in rootRelative.
bool AuthoredLinks::contains(const std::string& reference) const {
    if (hrefs.count(reference) || hrefs.count(decodeEntities(reference))) return true;
    // The root tag becomes the page's way up: "..", "../..", or folder
    // names followed by as many ".." on a page in the site's root
    // ("projects/..", "sub/dir/../..").
    auto rootRelativeFrom = [&](std::size_t at) {
        const std::string rest = reference.substr(at);
        return rootRelative.count(rest) != 0 || rootRelative.count(decodeEntities(rest)) != 0;
    };
    // For example, with "{@docRoot}/api/x.html" stored as "/api/x.html", the reference
    // "../../api/x.html" fails at the first "..", whose rest is "/../api/x.html", and matches at
    // the second, with the way "../.." and the rest "/api/x.html".
    for (std::size_t up = reference.find(".."); up != std::string::npos; up = reference.find("..", up + 1)) {
        const std::string way = reference.substr(0, up + 2);
        const bool onlyUp = way.find_first_not_of("./") == std::string::npos;
        // A way such as "projects/.." normalises to ".", so a page in the root that climbs out of
        // a folder it first entered also counts as going up to the root.
        const bool folderUp = way.size() > 3 && way.compare(way.size() - 3, 3, "/..") == 0 &&
                              fs::path(way).lexically_normal() == ".";
        if ((onlyUp || folderUp) && rootRelativeFrom(up + 2)) return true;
    }
    return false;
}

// Link faults only, with no counts, no element checks and no charset checks.
std::vector<LinkFault> checkLinks(const fs::path& siteRoot) {
    return scanSite(fs::weakly_canonical(siteRoot), nullptr, nullptr, nullptr);
}

SiteReport checkSite(const fs::path& siteRoot, const AuthoredLinks& authored) {
    SiteReport report;
    const auto faults =
        scanSite(fs::weakly_canonical(siteRoot), &report.pages, &report.localLinks, &report.unclosed,
                 &report.charset);
    // Faults the sources wrote by hand are set aside whatever their reason. The rest are split on
    // the exact reason text scanSite produces, so changing that text there changes this sorting.
    for (const auto& fault : faults) {
        if (authored.contains(fault.reference))
            report.authored.push_back(fault);
        else if (fault.reason == "leads outside the site")
            report.outside.push_back(fault);
        else
            report.broken.push_back(fault);
    }
    return report;
}

// One count line per group, followed by at most limit entries and "  ..." when more were left out;
// with a limit of 0, only the counts and the "..." lines appear.
std::string describe(const SiteReport& report, std::size_t limit) {
    std::ostringstream text;
    text << report.pages << " pages, " << report.localLinks << " local links\n";
    auto links = [&](const char* title, const std::vector<LinkFault>& faults) {
        text << title << ": " << faults.size() << "\n";
        for (std::size_t i = 0; i < faults.size() && i < limit; ++i)
            text << "  " << faults[i].page.string() << ": \"" << faults[i].reference << "\" "
                 << faults[i].reason << "\n";
        if (faults.size() > limit) text << "  ...\n";
    };
    links("broken generated links", report.broken);
    links("generated links outside the site", report.outside);
    text << "unclosed elements: " << report.unclosed.size() << "\n";
    for (std::size_t i = 0; i < report.unclosed.size() && i < limit; ++i) {
        const auto& fault = report.unclosed[i];
        text << "  " << fault.page.string() << ":" << fault.element.line << ": <" << fault.element.element
             << "> " << fault.element.reason << "\n";
    }
    if (report.unclosed.size() > limit) text << "  ...\n";
    text << "pages without UTF-8 declared: " << report.charset.size() << "\n";
    for (std::size_t i = 0; i < report.charset.size() && i < limit; ++i)
        text << "  " << report.charset[i].page.string() << ": " << report.charset[i].reason << "\n";
    if (report.charset.size() > limit) text << "  ...\n";
    links("links written in the sources that do not resolve (not counted)", report.authored);
    return text.str();
}

std::string describe(const std::vector<LinkFault>& faults, std::size_t limit) {
    std::ostringstream text;
    text << faults.size() << " broken reference(s)\n";
    for (std::size_t i = 0; i < faults.size() && i < limit; ++i)
        text << "  " << faults[i].page.string() << ": \"" << faults[i].reference << "\" "
             << faults[i].reason << "\n";
    if (faults.size() > limit) text << "  ...\n";
    return text.str();
}

// Maps each relative path below root to a summary: a symlink is shown by its target without being
// followed, a directory is just "dir", and a file by its size, modification time in clock ticks,
// and content digest. An excluded entry must match the full relative path exactly; an excluded
// directory is pruned, so nothing below it is recorded. A root that does not exist gives an empty
// snapshot.
TreeSnapshot snapshotTree(const fs::path& root, const std::vector<std::string>& excluded) {
    TreeSnapshot snapshot;
    if (!fs::exists(root)) return snapshot;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (std::find(excluded.begin(), excluded.end(), rel) != excluded.end()) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        std::ostringstream summary;
        const auto status = it->symlink_status();
        if (fs::is_symlink(status)) {
            summary << "link " << fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            summary << "dir";
        } else {
            summary << "file " << it->file_size() << " "
                    << it->last_write_time().time_since_epoch().count() << " "
                    << digest(readFile(it->path()));
        }
        snapshot[rel] = summary.str();
    }
    return snapshot;
}

// Lists removed and changed paths in the sorted order of before, then the added paths in the
// sorted order of after; identical snapshots give an empty string.
std::string diffSnapshots(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::ostringstream text;
    for (const auto& [path, summary] : before) {
        const auto it = after.find(path);
        if (it == after.end())
            text << "removed: " << path << "\n";
        else if (it->second != summary)
            text << "changed: " << path << "\n";
    }
    for (const auto& [path, summary] : after)
        if (before.count(path) == 0) text << "added: " << path << "\n";
    return text.str();
}

// Reads every file below root and replaces each line that contains needle with a fixed marker, so
// sites generated at different times can be compared. Line endings are normalised to "\n", and a
// final newline is always added. An empty needle matches every line.
std::map<std::string, std::string> readSiteNormalised(const fs::path& root, const std::string& needle) {
    std::map<std::string, std::string> site;
    for (const auto& rel : listFiles(root)) {
        std::istringstream in(readFile(root / rel));
        std::string text;
        std::string line;
        while (std::getline(in, line)) {
            text += line.find(needle) == std::string::npos ? line : std::string("[generator line]");
            text += '\n';
        }
        site[rel] = std::move(text);
    }
    return site;
}

// Pairs the shown text of each <a href> on page with its target, in the order the links close. The
// target is relative to the site root, with any fragment added; an external href is given decoded,
// as written.
std::vector<FollowedLink> followedLinks(const fs::path& siteRoot, const fs::path& page) {
    const std::string html = readFile(page);
    const fs::path root = fs::weakly_canonical(siteRoot);
    const fs::path at = fs::weakly_canonical(page);
    std::vector<FollowedLink> links;
    // The open links, innermost last: where each one's text begins.
    std::vector<std::pair<std::size_t, std::string>> open;
    std::size_t tagStart = 0;
    forEachTag(html, [&](const PageTag& tag) {
        if (tag.name != "a") return;
        if (tag.closing) {
            if (open.empty()) return;
            // tag.end lies just after this end tag's ">", so searching backwards for "</" finds
            // where the end tag begins, which is where the link's text ends.
            tagStart = html.rfind("</", tag.end);
            const auto& [textStart, href] = open.back();
            const std::string shown = trimmed(shownText(html.substr(textStart, tagStart - textStart)));
            std::string fragment;
            bool hasFragment = false;
            const fs::path target = resolveReference(at, href, fragment, hasFragment);
            std::string where = target.empty() ? decodeEntities(href)
                                               : target.lexically_relative(root).generic_string();
            if (!target.empty() && hasFragment) where += "#" + fragment;
            links.push_back({shown, where});
            open.pop_back();
            return;
        }
        for (const auto& attribute : tag.attributes)
            if (attribute.name == "href") open.emplace_back(tag.end, attribute.value);
    });
    return links;
}

// Every target of a link whose shown text, after trimming, equals text exactly; an empty vector
// when none does.
std::vector<std::string> linkTargets(const fs::path& siteRoot, const fs::path& page,
                                     const std::string& text) {
    std::vector<std::string> targets;
    for (const FollowedLink& link : followedLinks(siteRoot, page))
        if (link.text == text) targets.push_back(link.target);
    return targets;
}

}  // namespace e2e
