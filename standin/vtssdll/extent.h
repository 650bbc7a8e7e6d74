// The grid a file holds: headings in row and column 0, then the cells (see vtssdll.h).
#ifndef KOLTRA_VTSSDLL_EXTENT_H
#define KOLTRA_VTSSDLL_EXTENT_H

#include <algorithm>

#include "vtssdll/sheet.h"

namespace vtss {

struct Extent {
    uint32_t rows, columns;  // sheet rows and columns, headings not counted
};

inline Extent fileExtent(const Sheet &s)
{
    uint32_t rows = s.lastRow(), columns = s.lastColumn();
    if (!s.rowHeadings.empty())
        rows = std::max<uint32_t>(rows, s.rowHeadings.rbegin()->first);
    if (!s.columnHeadings.empty())
        columns = std::max<uint32_t>(columns, s.columnHeadings.rbegin()->first);
    return {rows, columns};
}

}  // namespace vtss

#endif
