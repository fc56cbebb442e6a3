// The elements a piece of comment text opens and leaves open. A comment's
// text is placed into a page as a block of its own (a description, a
// tag's entry, a summary); an element it leaves open would swallow the
// page around it, so both modules close what a block left open at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An element's name (letters and digits, at most ten, case ignored) packed
// into one number; only the elements whose end tag HTML requires (a, b,
// blockquote, code, pre, ul, table ...) are tracked.
using PackedElement = std::uint64_t;

// The elements left open, innermost last, as the tags of text[from, to)
// change the list open. An end tag closes its nearest open element of that
// name and whatever the author left open inside it; an end tag of nothing
// open is passed over. Returns the position after the last tag's ">" that
// empties the list, or npos when the list is not empty at `to` (or was
// empty from the start and stays so, with stopWhenEmpty clear), and npos
// too when `to` falls inside a tag.
std::size_t trackElements(std::string_view text, std::size_t from, std::size_t to,
                          std::vector<PackedElement>& open, bool stopWhenEmpty);

// Appends the element's name, in lower case.
void appendElementName(std::string& out, PackedElement element);

// Appends to out, innermost first, the end tags of the elements that text
// opens and leaves open, so that a piece of comment text cannot swallow
// the page around it. Nothing for a text that closes what it opens. text
// may be a view of out.
void appendMissingEndTags(std::string& out, std::string_view text);
