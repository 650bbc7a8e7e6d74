// The sheet model of libvtssdll.so: cells, headings, widths and counts, and the sheets
// alive in the process by handle. Conventions: vtssdll.h.
#ifndef KOLTRA_VTSSDLL_SHEET_H
#define KOLTRA_VTSSDLL_SHEET_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vtssdll.h"

namespace vtss {

struct Cell {
    int16_t type = VTSS_TYPE_EMPTY;
    double number = 0.0;
    std::string text;  // a text cell's bytes
};

class Sheet {
public:
    // Counts of a new sheet: the largest the 16-bit rows and columns can address.
    static constexpr uint16_t kMaxCount = 65535;

    uint16_t rowCount() const { return rowCount_; }
    uint16_t columnCount() const { return columnCount_; }
    bool isCell(uint16_t row, uint16_t column) const
    {
        return row >= 1 && row <= rowCount_ && column >= 1 && column <= columnCount_;
    }

    // The cell, or null for an empty one (also out of range).
    const Cell *cell(uint16_t row, uint16_t column) const;
    // Callers check isCell first.
    void setText(uint16_t row, uint16_t column, std::string_view text);
    void setNumber(uint16_t row, uint16_t column, double value);
    void clear(uint16_t row, uint16_t column);

    // Highest row and column holding a non-empty cell (0 for none).
    uint16_t lastRow() const;
    uint16_t lastColumn() const;

    // Sets a count and drops the cells, headings and widths beyond it.
    void setRowCount(uint16_t count);
    void setColumnCount(uint16_t count);

    std::map<uint16_t, std::string> columnHeadings, rowHeadings;
    std::string corner;
    std::map<uint16_t, uint16_t> widths;  // character count times 256

    // Empties cells and headings; counts and widths stay.
    void clearContents();

private:
    Cell &slot(uint16_t row, uint16_t column);

    uint16_t rowCount_ = kMaxCount, columnCount_ = kMaxCount;
    std::vector<std::vector<Cell>> rows_;  // rows_[row - 1][column - 1]
};

// The sheet behind a handle, or null.
Sheet *findSheet(int32_t handle);

// The shortest decimal text that reads back as `value`.
std::string numberText(double value);

}  // namespace vtss

#endif
