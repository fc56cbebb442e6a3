/*
 * Each budget links to the one open before it on this thread and restores it on destruction, so
 * mayCopy always charges the innermost open budget.
 */
#include "modules/common/PageBounds.h"

namespace {

thread_local PageValueBudget* openBudget = nullptr;

}  // namespace

PageValueBudget::PageValueBudget() : outer(openBudget) { openBudget = this; }

PageValueBudget::~PageValueBudget() { openBudget = outer; }

bool PageValueBudget::mayCopy(std::size_t size) {
    PageValueBudget* budget = openBudget;
    if (!budget) return true;
    // Compared against the remaining room, so a huge size cannot overflow the sum; spent never
    // exceeds the maximum, so the subtraction cannot wrap.
    if (size > maxCopiedValuesPerPage - budget->spent) return false;
    budget->spent += size;
    return true;
}
