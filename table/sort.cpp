// Sorting a table's lines 1..lines() by one column. Only the line slots move; line 0
// never does. Smart modes leave every line's collation key in column 0.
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
    comparator.prepare(*this, mode, column);
    quicksortSlots(lineSlots_ + 1, lines_, [](const String *x, const String *y) { return compareActiveSlots(x, y); });
    comparator.finish(*this);
}

}  // namespace koltra
