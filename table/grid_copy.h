// Showing a table in a grid control of the host: the grid is sized to the table, its
// column widths fitted to the longest cells, and every text set property by property
// through the host's control services (hostrt.h, services 25 and 4).
#ifndef KOLTRA_TABLE_GRID_COPY_H
#define KOLTRA_TABLE_GRID_COPY_H

#include <cstdint>

#include "table/table.h"

namespace koltra {

// Grid width of a column whose longest cell (lines 1 on) has `longest` characters:
// one character more, 140 width units each, held at 65535 (from 468 characters on).
int32_t gridColumnWidth(int16_t longest);

// Copies the table into the grid that owns `window`: grid row 0 gets the title line,
// grid column 0 the line numbers, grid cell (i, j) table cell (i, j); table column 0 is
// not shown. Gives 0, or the status of the first property call that failed (the copy
// stops there; the row and column counts' statuses are not looked at).
int16_t copyTableToGrid(const Table &table, uint16_t window);

}  // namespace koltra

#endif
