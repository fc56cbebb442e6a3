/*
 * Turns a source file's bytes into UTF-8 text and makes its line ends uniform. decodeText tries a
 * UTF-16 or UTF-32 byte-order mark first, then strips a UTF-8 mark, then checks for strict UTF-8,
 * and otherwise reads every byte as Windows-1252. Both decoders build their output through
 * appendUtf8. normaliseLineEnds is separate and rewrites the string in place.
 */
#include "VelkLib/VelkTextDecoding.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Encodes one code point in one to four bytes. Values above U+10FFFF and lone surrogates become
// U+FFFD, so a bad unit gives the replacement character. Example: U+20AC is below 0x10000, so it
// takes three bytes, E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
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

// UTF-16 or UTF-32 by its byte-order mark; false (text untouched) when the
// text starts with none.
bool decodeByteOrderMark(std::string& text) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
    int width = 0;
    bool little = false;
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so it must be
    // tested first or such a file would be read as UTF-16.
    if (text.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) {
        width = 4, little = true;
    } else if (text.size() >= 4 && byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF) {
        width = 4;
    } else if (text.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        width = 2, little = true;
    } else if (text.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        width = 2;
    } else {
        return false;
    }
    auto unit = [&](std::size_t i) {
        std::uint32_t value = 0;
        for (int k = 0; k < width; ++k) {
            const int shift = little ? 8 * k : 8 * (width - 1 - k);
            value |= byte(i + static_cast<std::size_t>(k)) << shift;
        }
        return value;
    };
    std::string out;
    out.reserve(text.size());
    const std::size_t w = static_cast<std::size_t>(width);
    // Decoding starts after the mark, so the mark is dropped from the output.
    std::size_t i = w;
    for (; i + w <= text.size(); i += w) {
        std::uint32_t code = unit(i);
        // A high surrogate is joined with the next unit only when that unit is a low surrogate; an
        // unpaired one passes to appendUtf8 as U+FFFD. Example: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600.
        if (width == 2 && code >= 0xD800 && code <= 0xDBFF && i + 2 * w <= text.size()) {
            const std::uint32_t low = unit(i + w);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += w;
            }
        }
        appendUtf8(out, code);
    }
    // Trailing bytes too few for a whole unit become one U+FFFD.
    if (i < text.size()) appendUtf8(out, 0xFFFD);
    text = std::move(out);
    return true;
}

// The characters of Windows-1252 at 0x80 to 0x9F; the five it leaves unused
// keep their own value. Above 0x9F it is ISO-8859-1: the byte's value.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void decodeWindows1252(std::string& text) {
    std::string out;
    // Bytes above 0x7F grow to two or three bytes, so the output is reserved a little larger than
    // the input.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) out += c;
        else appendUtf8(out, byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    text = std::move(out);
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        // Sources are mostly ASCII: eight bytes a step while they are.
        while (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            // Any high bit in the chunk stops the fast loop, and the byte-by-byte check resumes at
            // the chunk's first byte.
            if ((chunk & 0x8080808080808080ull) != 0) break;
            p += 8;
        }
        if (p == end) break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        // C0 and C1 could only start overlong forms, so they are left out. Those two, lone
        // continuation bytes and F5 or above all reach the final else and fail.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;        // overlong
            else if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;        // overlong
            else if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is invalid.
        if (static_cast<std::size_t>(end - p) < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += length;
    }
    return true;
}

TextEncoding decodeText(std::string& text) {
    // A mark decides alone. Only without one is the text tried as UTF-8 and then, failing that, as
    // Windows-1252.
    if (decodeByteOrderMark(text)) return TextEncoding::ByteOrderMark;
    // The mark goes whatever follows it: a file saved with one and edited
    // in Latin-1 since is still read whole.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (isValidUtf8(text)) return TextEncoding::Utf8;
    decodeWindows1252(text);
    return TextEncoding::Windows1252;
}

void normaliseLineEnds(std::string& text) {
    char* const bytes = text.data();
    const std::size_t size = text.size();
    // Everything before the first CR is left as it is. From there, bytes are copied down in the
    // same buffer (to never passes from): CR LF keeps only the LF, and a lone CR becomes LF.
    // Example: "a\r\nb\rc" becomes "a\nb\nc".
    const void* found = size == 0 ? nullptr : std::memchr(bytes, '\r', size);
    if (found == nullptr) return;
    std::size_t to = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    for (std::size_t from = to; from < size; ++from) {
        if (bytes[from] != '\r') {
            bytes[to++] = bytes[from];
        } else if (from + 1 >= size || bytes[from + 1] != '\n') {
            bytes[to++] = '\n';
        }
    }
    text.resize(to);
}
