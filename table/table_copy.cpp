// Copying a range of lines from one table into another (or within one table).
//
// The destination range is blanked before anything is read, so a copy between
// overlapping ranges of one table reads lines that are already blanked or rewritten;
// programs have always seen it that way.
#include <algorithm>

#include "table/table.h"

namespace koltra {

uint16_t Table::copyLines(const Table &source, uint16_t sourceFirst, uint16_t first, uint16_t count)
{
    // The last destination line is kept to 16 bits, as line numbers are. Line 0 with a
    // count of 0 would end before line 0: nothing is inserted or copied then.
    const uint16_t last = static_cast<uint16_t>(first + count - 1);
    const bool endsBeforeLineZero = first == 0 && count == 0;
    bool grown = true;
    if (!endsBeforeLineZero && last > lines_)
        grown = insertLines(static_cast<uint16_t>(lines_ + 1), static_cast<uint16_t>(last - lines_));
    // The line count; 0 when the table could not grow, so that a copy that stopped short
    // never reads as done (the lines it has are still copied).
    const uint16_t result = grown ? lines_ : 0;

    if (first <= lines_)
        blankLines(first, count);
    if (endsBeforeLineZero || last < first)
        return result;

    const uint16_t columns = std::min(source.columns(), columns_);
    // The source line is a 16-bit line number like any other: after 65535 comes 0.
    uint16_t from = sourceFirst;
    for (uint32_t to = first; to <= last; ++to, ++from) {
        for (uint16_t c = 1; c <= columns; ++c) {
            // Beyond the source's last line every cell reads as empty.
            std::string_view text = source.cellText(from, c);
            // A refused line block leaves this line unallocated; the others go on.
            if (!putCell(static_cast<uint16_t>(to), c, text))
                break;
        }
    }
    return result;
}

}  // namespace koltra
