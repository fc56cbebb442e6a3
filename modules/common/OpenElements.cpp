#include "modules/common/OpenElements.h"

#include <array>
#include <iterator>

namespace {

constexpr std::size_t none = std::string_view::npos;

// Elements whose end tag a summary may not leave out; the others have none
// (br, img) or may end where the next one begins (p, li, dd).
constexpr std::string_view elementsToClose[] = {
    "a",   "abbr",   "b",     "big",   "blockquote", "center", "cite", "code",  "dfn",
    "div", "dl",     "em",    "font",  "h1",         "h2",     "h3",   "h4",    "h5",
    "h6",  "i",      "kbd",   "ol",    "pre",        "q",      "s",    "samp",  "small",
    "span", "strike", "strong", "sub", "sup",        "table",  "tt",   "u",     "ul",
    "var"};

// Element names are looked up for every tag of every summary: a name of
// letters and digits up to ten long is packed six bits a character (its
// case ignored) into one number, and compared as that.
constexpr std::size_t kLongestPacked = 10;

constexpr std::uint64_t packedCharacter(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint64_t>(c - '0' + 1);
    if (c >= 'a' && c <= 'z') return static_cast<std::uint64_t>(c - 'a' + 11);
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint64_t>(c - 'A' + 11);
    return 0;
}

// The packed name; 0 for an empty one, a longer one or one with other characters.
constexpr std::uint64_t packedName(std::string_view name) {
    if (name.empty() || name.size() > kLongestPacked) return 0;
    std::uint64_t key = 0;
    for (char c : name) {
        const std::uint64_t code = packedCharacter(c);
        if (code == 0) return 0;
        key = key << 6 | code;
    }
    return key;
}

constexpr auto packedCodes = [] {
    std::array<unsigned char, 256> codes{};
    for (int c = 0; c < 256; ++c) codes[static_cast<std::size_t>(c)] = static_cast<unsigned char>(packedCharacter(static_cast<char>(c)));
    return codes;
}();

// The packed names of the elements to close, in an open-addressed table
// (0 marks a free slot) twice their number or more.
constexpr std::size_t kElementSlots = 128;
static_assert(kElementSlots >= 2 * std::size(elementsToClose));

constexpr std::size_t elementSlot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 57) & (kElementSlots - 1);
}

constexpr auto elementTable = [] {
    std::array<std::uint64_t, kElementSlots> slots{};
    for (std::string_view element : elementsToClose) {
        const std::uint64_t key = packedName(element);
        std::size_t i = elementSlot(key);
        while (slots[i] != 0 && slots[i] != key) i = (i + 1) & (kElementSlots - 1);
        slots[i] = key;
    }
    return slots;
}();

// Whether the element of the packed name must be closed.
bool mustBeClosed(std::uint64_t key) {
    if (key == 0) return false;
    for (std::size_t i = elementSlot(key);; i = (i + 1) & (kElementSlots - 1)) {
        if (elementTable[i] == key) return true;
        if (elementTable[i] == 0) return false;
    }
}

}  // namespace

void appendElementName(std::string& out, std::uint64_t key) {
    char name[kLongestPacked];
    std::size_t length = 0;
    for (; key != 0; key >>= 6) {
        const auto code = static_cast<unsigned>(key & 63);
        name[length++] = static_cast<char>(code <= 10 ? '0' + code - 1 : 'a' + code - 11);
    }
    while (length != 0) out += name[--length];
}

std::size_t trackElements(std::string_view text, std::size_t from, std::size_t to,
                          std::vector<std::uint64_t>& open, bool stopWhenEmpty) {
    for (std::size_t p = text.find('<', from); p != none && p < to; p = text.find('<', p + 1)) {
        bool closing = p + 1 < to && text[p + 1] == '/';
        std::size_t start = p + (closing ? 2 : 1);
        // The name (letters and digits) is packed as it is read.
        std::size_t end = start;
        std::uint64_t key = 0;
        for (; end < to; ++end) {
            const std::uint64_t code = packedCodes[static_cast<unsigned char>(text[end])];
            if (code == 0) break;
            key = key << 6 | code;
        }
        if (end - start > kLongestPacked || !mustBeClosed(key)) continue;
        std::size_t tagEnd = text.find('>', end);
        if (tagEnd == none || tagEnd >= to) return none;  // cut inside the tag
        if (!closing) {
            open.push_back(key);
        } else {
            for (std::size_t k = open.size(); k-- > 0;) {
                if (open[k] != key) continue;
                open.resize(k);
                if (stopWhenEmpty && open.empty()) return tagEnd + 1;
                break;
            }
        }
        p = tagEnd;
    }
    return none;
}


void appendMissingEndTags(std::string& out, std::string_view text) {
    std::vector<std::uint64_t> open;
    trackElements(text, 0, text.size(), open, false);
    std::string endTags;
    for (std::size_t k = open.size(); k-- > 0;) {
        endTags += "</";
        appendElementName(endTags, open[k]);
        endTags += '>';
    }
    // text may be a view of out.
    out += endTags;
}

