#include "VelkLib/VelkTextDecoding.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The bytes of the units, each `width` bytes wide in the byte order asked.
template <class Units>
std::string unitBytes(const Units& units, int width, bool little) {
    std::string out;
    for (auto unit : units)
        for (int k = 0; k < width; ++k)
            out += static_cast<char>((static_cast<std::uint32_t>(unit) >> (8 * (little ? k : width - 1 - k))) & 0xFF);
    return out;
}

TEST(VelkTextDecoding, EveryKindOfLineEndEndsALine) {
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"a\r\nb\rc\nd", "a\nb\nc\nd"}, {"\r\r\n\r", "\n\n\n"}, {"none", "none"}, {"", ""}}) {
        std::string text = in;
        normaliseLineEnds(text);
        EXPECT_EQ(text, out);
    }
}

TEST(VelkTextDecoding, UnicodeTextWithAByteOrderMarkBecomesUtf8) {
    // "class Ä {};" with a character beyond the first plane (U+1F600).
    const std::u16string u16 = u"class \u00C4 {}; // \U0001F600\r\n";
    const std::u32string u32 = U"class \u00C4 {}; // \U0001F600\r\n";
    const std::string utf8 = "class \xC3\x84 {}; // \xF0\x9F\x98\x80\r\n";
    for (const std::string& encoded :
         {unitBytes(u"\uFEFF" + u16, 2, true), unitBytes(u"\uFEFF" + u16, 2, false),
          unitBytes(U"\uFEFF" + u32, 4, true), unitBytes(U"\uFEFF" + u32, 4, false)}) {
        std::string text = encoded;
        EXPECT_EQ(decodeText(text), TextEncoding::ByteOrderMark);
        EXPECT_EQ(text, utf8);
    }
    // A lone surrogate and a cut last unit become U+FFFD.
    std::string broken = unitBytes(std::u16string{0xFEFF, 'a', 0xD800, 'b'}, 2, true) + "c";
    EXPECT_EQ(decodeText(broken), TextEncoding::ByteOrderMark);
    EXPECT_EQ(broken, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(VelkTextDecoding, Utf8StaysAsItIsWithoutItsMark) {
    const std::string utf8 = "/** Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 */ class K {};\n";
    for (const std::string& saved : {utf8, "\xEF\xBB\xBF" + utf8}) {
        std::string text = saved;
        EXPECT_EQ(decodeText(text), TextEncoding::Utf8);
        EXPECT_EQ(text, utf8);
    }
    std::string empty;
    EXPECT_EQ(decodeText(empty), TextEncoding::Utf8);
    EXPECT_EQ(empty, "");
    // A mark inside the text is a character of it, not a mark of the file.
    std::string inner = "a\xEF\xBB\xBF" "b";
    decodeText(inner);
    EXPECT_EQ(inner, "a\xEF\xBB\xBF" "b");
}

TEST(VelkTextDecoding, AnyOtherTextIsReadAsWindows1252) {
    // Latin-1 letters, the euro sign and quotes Windows-1252 puts at
    // 0x80 to 0x9F, and a byte it leaves unused.
    std::string text = "Caf\xE9 \xC4\xD6\xDC \x80 \x93q\x94 \x81 \xFF";
    EXPECT_EQ(decodeText(text), TextEncoding::Windows1252);
    EXPECT_EQ(text, "Caf\xC3\xA9 \xC3\x84\xC3\x96\xC3\x9C \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81 \xC3\xBF");
    EXPECT_TRUE(isValidUtf8(text));
    // Decoded once: the result read again stays as it is.
    const std::string once = text;
    EXPECT_EQ(decodeText(text), TextEncoding::Utf8);
    EXPECT_EQ(text, once);
    // A UTF-8 mark before Latin-1 text still goes.
    std::string marked = "\xEF\xBB\xBF" "Caf\xE9";
    EXPECT_EQ(decodeText(marked), TextEncoding::Windows1252);
    EXPECT_EQ(marked, "Caf\xC3\xA9");
}

TEST(VelkTextDecoding, OnlyWellFormedUtf8IsValid) {
    for (const char* valid : {"", "plain ASCII text that is long enough for a step", "\xC3\xA9",
                              "\xE2\x82\xAC", "\xED\x9F\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(isValidUtf8(valid)) << valid;
    for (const char* invalid : {"\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                "\xC3", "abcdefgh\xE2\x82", "\xC3(", "\xFE", "\xFF"})
        EXPECT_FALSE(isValidUtf8(invalid)) << invalid;
}

}  // namespace
