// Grid copy: two property calls per cell (current column, text) and two or three per
// line (current row, column 0, the line number), with nothing batched, since the grid
// control offers no way to set more than one property at a time.
#include "table/grid_copy.h"

#include <algorithm>

#include "hostrt.h"
#include "text/convert.h"

namespace koltra {

namespace {

enum Property : int16_t {
    kText = 22,
    kRows = 23,
    kColumns = 24,
    kCurrentRow = 27,
    kCurrentColumn = 28,
    kColumnWidth = 31,
};

// A cell's text as the NUL-terminated bytes the grid takes (cells end in a 0 byte).
const char *cellBytes(const Table &t, uint16_t line, uint16_t column)
{
    std::string_view v = t.cellText(line, column);
    return v.data() ? v.data() : "";
}

}  // namespace

int32_t gridColumnWidth(int16_t longest)
{
    return std::min<int32_t>((static_cast<int32_t>(longest) + 1) * 140, 65535);
}

int16_t copyTableToGrid(const Table &table, uint16_t window)
{
    const HostServiceTable *host = HostServices();
    const int32_t control = host->controlFromWindow(window);
    auto set = [&](int16_t property, intptr_t value) { return host->setControlProperty(control, property, value); };

    const uint16_t lines = table.lines(), columns = table.columns();
    set(kRows, static_cast<int32_t>(lines) + 1);
    set(kColumns, static_cast<int32_t>(columns) + 1);

    for (uint32_t j = 1; j <= columns; ++j) {
        HostArrayProperty width = {gridColumnWidth(table.columnWidth(static_cast<int16_t>(j))), 1, 2,
                                   static_cast<int32_t>(j)};
        if (int16_t status = set(kColumnWidth, reinterpret_cast<intptr_t>(&width)))
            return status;
    }

    for (uint32_t i = 0; i <= lines; ++i) {
        if (int16_t status = set(kCurrentRow, static_cast<int32_t>(i)))
            return status;
        if (int16_t status = set(kCurrentColumn, 0))
            return status;
        if (i != 0) {
            // Lines past 32767 would read as negative 16-bit numbers: the line number is
            // written as the long it is.
            // Made on the stack: a refused allocation must not leave a line unnumbered.
            NumberText number = longText(static_cast<int32_t>(i));
            number.bytes[number.length] = 0;
            set(kText, reinterpret_cast<intptr_t>(number.bytes));
        }
        for (uint32_t j = 1; j <= columns; ++j) {
            if (int16_t status = set(kCurrentColumn, static_cast<int32_t>(j)))
                return status;
            if (int16_t status = set(kText, reinterpret_cast<intptr_t>(cellBytes(table, static_cast<uint16_t>(i),
                                                                                  static_cast<uint16_t>(j)))))
                return status;
        }
    }
    return 0;
}

}  // namespace koltra
