// Sorting a table's lines 1..lines() by one column. Only the line slots move; line 0
// never does. Smart modes leave every line's collation key in column 0.
//
// The quicksort runs over an array of sort entries (each line's slot with its key's
// first bytes at hand) rather than over the slots themselves: the procedure and every
// comparison result are the same, so is the order it leaves, but most comparisons no
// longer reach through slot, line block and cell to the key's bytes. The slots are
// then written back in the entries' order. Without memory for the entries the slots
// are sorted directly.
#include <algorithm>
#include <memory>
#include <new>

#include "table/quicksort.h"
#include "table/sort_comparator.h"
#include "table/table.h"

namespace koltra {

void Table::sortLines(uint16_t column, uint16_t mode)
{
    if (column > columns_ || lines_ <= 1)
        return;
    SortComparator comparator;
    ActiveComparatorScope active(comparator);
    String **slots = lineSlots_ + 1;
    const uint32_t n = lines_;
    std::unique_ptr<SortEntry[]> entries(new (std::nothrow) SortEntry[n]);
    std::unique_ptr<String *[]> before(new (std::nothrow) String *[n]);
    if (entries && before)
        comparator.collectEntries(entries.get());
    comparator.prepare(*this, mode, column);

    if (entries && before) {
        std::copy(slots, slots + n, before.get());
        quicksortSlots(entries.get(), n,
                       [](const SortEntry &x, const SortEntry &y) { return compareActiveEntries(x, y); });
        for (uint32_t i = 0; i < n; ++i)
            slots[i] = before[entries[i].index];
    } else {
        quicksortSlots(slots, n, [](const String *x, const String *y) { return compareActiveSlots(x, y); });
    }
    comparator.finish(*this);
}

}  // namespace koltra
