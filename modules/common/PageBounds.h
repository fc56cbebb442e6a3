// How much one page may draw of what grows with the input: a page of a
// class in a chain of thousands of classes would otherwise be as long as
// the chain, and the site grow with the square of it.
#pragma once

#include <cstddef>

// The most ancestors a class page draws, the nearest ones; a line "..."
// stands for the rest, and the module warns naming the class.
inline constexpr std::size_t maxAncestorsShown = 200;

// The longest constant value (a literal as written) that {@value} copies
// into a text; a longer one is shown as a link to its constant, so that a
// text naming a long constant many times cannot grow a page by the product
// of the two.
inline constexpr std::size_t maxCopiedValue = 1000;

// The most characters of constant values that {@value} copies into one
// page, all its texts together; past it a value is shown as a link to its
// constant, so that many texts naming long constants cannot grow a page by
// the product of the two.
inline constexpr std::size_t maxCopiedValuesPerPage = 64 * 1024;

// What the page being written on this thread has copied through {@value}:
// a page writer holds one while it puts a page together on one thread
// (a page put together in parts on several threads holds one for each
// part, in the same parts whatever the number of threads). The innermost
// one open on a thread counts; closing it reopens the one around it.
class PageValueBudget {
public:
    PageValueBudget();
    ~PageValueBudget();
    PageValueBudget(const PageValueBudget&) = delete;
    PageValueBudget& operator=(const PageValueBudget&) = delete;

    // Whether a value of `size` characters may still be copied into the
    // page: when it may, it is counted. True whenever no budget is open on
    // this thread (a text written for no page).
    static bool mayCopy(std::size_t size);

private:
    std::size_t spent = 0;
    PageValueBudget* outer;
};
