// Exports that sort a table's lines, smartly or by raw bytes, under the wait cursor.
#include "host/frame.h"
#include "koltra.h"
#include "table/sort_comparator.h"
#include "table/table.h"
#include "table/table_frame.h"
#include "table/wait_cursor.h"

using namespace koltra;

namespace {

// A negative column sorts column -column in descending order.
void sortByColumn(KoltraTable h, int16_t column, uint16_t mode)
{
    frame::onTable(h, [&](Table &t) {
        WaitCursor wait;
        const int c = column;
        if (c < 0)
            t.sortLines(static_cast<uint16_t>(-c), static_cast<uint16_t>(mode | kSortDescending));
        else
            t.sortLines(static_cast<uint16_t>(c), mode);
    });
}

}  // namespace

extern "C" {

void ITABSMARTSORT(KoltraTable h, int16_t column) { sortByColumn(h, column, kSortSmart); }

void ITABFASTSORT(KoltraTable h, int16_t column) { sortByColumn(h, column, kSortFast); }

}  // extern "C"
