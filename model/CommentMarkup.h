// Documentation comments are HTML by design and reach the pages as their
// authors wrote them; but a page must never run script that came with a
// source, and a "<" that starts no tag of HTML ("1<<n", "vector<int>") is
// text, not the start of an element that hides the rest of the sentence.
// This reads a comment's tags as a browser's tokenizer reads them and turns
// those that could run script, or that HTML does not know, into visible
// text, leaving all other markup alone. The reader checks whole comments;
// the modules check again every piece they cut from one (a tag's text
// after its name), since a cut may fall inside a tag.
#pragma once

#include <string>
#include <string_view>

// The elements a comment's tags may open: those of any name, those of
// HTML (a Java or C++ comment), or those of HTML and of C#'s XML
// documentation (summary, param, list, item, inheritdoc ...; a C# comment).
enum class KnownElements { any, html, htmlAndXmlDoc };

// Whether name (in any letter case) names an element of the kind.
bool isKnownElement(std::string_view name, KnownElements known);

// How a text's tags are read.
struct MarkupReading {
    // The pages show a tag of an element of no other name as text
    // (showStrayMarkupAsText): such a tag runs nothing.
    KnownElements known = KnownElements::any;
    // What "{@code ...}" and "{@literal ...}" hold is shown as text by the
    // pages (true for a comment as written, false once its inline tags
    // were expanded).
    bool inlineCodeIsText = true;
};

// Rewrites every tag of text that could run script so that it shows as text
// ("<" and ">" of the tag as "&lt;" and "&gt;"): an element that runs or
// embeds content (script, style, iframe, frame, frameset, object, embed,
// applet, base, meta, link, svg, math, template, noscript), a tag with an event
// attribute (a name beginning with "on"), and a tag with an attribute whose
// value is a URL of the schemes javascript:, vbscript: or data: (other than
// data:image/ in PNG, GIF, JPEG or WebP), read as a browser reads it: in any
// letter case, with character references decoded and blanks and control
// characters dropped; a style attribute that holds "expression(" or such a
// URL too. Tag and attribute names are matched in any letter case. An
// element whose tag is not closed before the end of the text counts as
// closed there. Returns true when anything was rewritten.
bool defuseCommentScript(std::string& text, const MarkupReading& reading = {});

// Rewrites as "&lt;" every "<" of text that starts no markup, so that it
// shows as written: markup is a start or end tag whose ">" comes before the
// end of the text (quoted attribute values read as a browser reads them)
// and whose element isKnownElement of the kind; and a
// comment "<!--" closed by "-->". "1<<n", "n<32", "vector<int>", "</code."
// and a tag cut off at the end of the text show as written. Returns true
// when anything was rewritten.
bool showStrayMarkupAsText(std::string& text, KnownElements known);
