// The text of a file as the program reads it: the bytes of a source,
// summary or template, whatever encoding its editor saved it in, made UTF-8,
// the one character set every page declares. The reader, the source
// listings and the modules all read files through decodeText, so a
// character shows the same on a listing as on the class page beside it.
#pragma once

#include <string>
#include <string_view>

// The declaration every page the program writes opens its head with: all
// its text is UTF-8.
inline constexpr std::string_view kCharsetDeclaration = "<meta charset=\"utf-8\">";

// The encoding decodeText found a text in.
enum class TextEncoding {
    Utf8,          // valid UTF-8 (ASCII included), taken as it is
    ByteOrderMark, // UTF-16 or UTF-32 with a byte-order mark, decoded
    Windows1252,   // no valid UTF-8: each byte a character of Windows-1252
};

// Makes the bytes of a file UTF-8, decoded once:
// - UTF-16 or UTF-32 with a byte-order mark (little or big endian, as some
//   editors save sources) is decoded, the mark dropped; a unit that is no
//   character (a lone surrogate, a value beyond U+10FFFF, a cut last unit)
//   becomes U+FFFD;
// - a UTF-8 byte-order mark at the start is dropped (never shown, never
//   copied into a page); valid UTF-8 then stays as it is;
// - anything else is read as Windows-1252 (ISO-8859-1 with printable
//   characters at 0x80 to 0x9F; the five bytes Windows-1252 leaves unused
//   stand for the control characters of the same value), so that "Caf\xE9"
//   becomes "Café".
// Returns the encoding found. Never throws (but for lack of memory).
TextEncoding decodeText(std::string& text);

// True when the bytes are valid UTF-8: no overlong form, no surrogate, no
// value beyond U+10FFFF, no cut sequence.
bool isValidUtf8(std::string_view text);

// Text as text mode reads it: a carriage return before a line feed is
// dropped and a carriage return alone (old Mac files) becomes a line feed,
// so every kind of line end ends a line.
void normaliseLineEnds(std::string& text);
