// Sheets: cells kept row by row, each row as long as its last written cell, and the
// registry of sheets by handle.
#include "vtssdll/sheet.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace vtss {

// Gives null outside the stored rows and columns and for slots that are empty, so a cleared cell
// and a never-written cell look the same. The pointer is good until a write resizes the vectors.
const Cell *Sheet::cell(uint16_t row, uint16_t column) const
{
    if (row < 1 || column < 1 || row > rows_.size())
        return nullptr;
    const auto &line = rows_[row - 1u];
    if (column > line.size() || line[column - 1u].type == VTSS_TYPE_EMPTY)
        return nullptr;
    return &line[column - 1u];
}

// Grows the row list and then that one row just far enough to reach the cell; rows skipped over
// stay as empty vectors. It needs row and column of at least 1, which isCell checks in the
// callers.
Cell &Sheet::slot(uint16_t row, uint16_t column)
{
    if (rows_.size() < row)
        rows_.resize(row);
    auto &line = rows_[row - 1u];
    if (line.size() < column)
        line.resize(column);
    return line[column - 1u];
}

void Sheet::setText(uint16_t row, uint16_t column, std::string_view text)
{
    // Empty text clears the cell, so no text cell ever holds "".
    if (text.empty()) {
        clear(row, column);
        return;
    }
    Cell &c = slot(row, column);
    c.type = VTSS_TYPE_TEXT;
    c.number = 0.0;
    c.text.assign(text);
}

void Sheet::setNumber(uint16_t row, uint16_t column, double value)
{
    Cell &c = slot(row, column);
    c.type = VTSS_TYPE_NUMBER;
    c.number = value;
    c.text.clear();
}

// Clearing leaves the vector lengths as they are and resets the slot to an empty Cell; a cell
// beyond the stored ones needs nothing.
void Sheet::clear(uint16_t row, uint16_t column)
{
    if (row > rows_.size() || column > rows_[row - 1u].size())
        return;
    rows_[row - 1u][column - 1u] = Cell{};
}

// Cleared cells leave empty slots at the end, so the scan goes back from the last stored row:
// rows_ of size 5 with only row 3 holding data gives 3.
uint16_t Sheet::lastRow() const
{
    for (size_t r = rows_.size(); r > 0; --r)
        for (const Cell &c : rows_[r - 1])
            if (c.type != VTSS_TYPE_EMPTY)
                return static_cast<uint16_t>(r);
    return 0;
}

// In each row only the columns beyond the best so far are scanned. Rows whose last data sit in
// columns 2 and 6 give 6.
uint16_t Sheet::lastColumn() const
{
    size_t last = 0;
    for (const auto &line : rows_)
        for (size_t c = line.size(); c > last; --c)
            if (line[c - 1].type != VTSS_TYPE_EMPTY) {
                last = c;
                break;
            }
    return static_cast<uint16_t>(last);
}

void Sheet::setRowCount(uint16_t count)
{
    rowCount_ = count;
    if (rows_.size() > count)
        rows_.resize(count);
    // upper_bound(count) keeps the headings whose index is at most count.
    rowHeadings.erase(rowHeadings.upper_bound(count), rowHeadings.end());
}

void Sheet::setColumnCount(uint16_t count)
{
    columnCount_ = count;
    for (auto &line : rows_)
        if (line.size() > count)
            line.resize(count);
    columnHeadings.erase(columnHeadings.upper_bound(count), columnHeadings.end());
    widths.erase(widths.upper_bound(count), widths.end());
}

void Sheet::clearContents()
{
    rows_.clear();
    columnHeadings.clear();
    rowHeadings.clear();
    corner.clear();
}

// to_chars without a format gives the shortest text that reads back as the same double.
std::string numberText(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {
// The registry owns each Sheet. Pointers from findSheet stay good until VtssFreeSheet erases that
// handle.
std::map<int32_t, std::unique_ptr<Sheet>> sheets;
int32_t nextHandle = 1;
}  // namespace

Sheet *findSheet(int32_t handle)
{
    auto it = sheets.find(handle);
    return it == sheets.end() ? nullptr : it->second.get();
}

}  // namespace vtss

extern "C" {

int32_t VtssNewSheet(void)
{
    for (;;) {
        int32_t h = vtss::nextHandle;
        // Handles count up from 1 and wrap from INT32_MAX back to 1, skipping handles still in
        // use, so 0 and negative handles are never issued.
        vtss::nextHandle = h == INT32_MAX ? 1 : h + 1;
        if (!vtss::sheets.count(h)) {
            vtss::sheets.emplace(h, std::make_unique<vtss::Sheet>());
            return h;
        }
    }
}

// Freeing an unknown handle does nothing.
void VtssFreeSheet(int32_t sheet) { vtss::sheets.erase(sheet); }

// Gives -1 for an unknown sheet or a column outside 1..count, 0 for a width never set, and
// otherwise the stored width in 256ths of a character.
int32_t VtssColumnWidth(int32_t sheet, uint16_t column)
{
    const vtss::Sheet *s = vtss::findSheet(sheet);
    if (!s || column < 1 || column > s->columnCount())
        return -1;
    auto it = s->widths.find(column);
    return it == s->widths.end() ? 0 : it->second;
}

}  // extern "C"
