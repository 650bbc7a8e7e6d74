// Finding a line by the text of one column: a forward scan with three match rules,
// and a bisection over a column in ascending byte order. Every comparison is of
// unsigned bytes, case-sensitive, without locale.
#include <cstring>

#include "table/line_block.h"
#include "table/table.h"

namespace koltra {

namespace {

// Compares the first n bytes as unsigned bytes; both texts must hold n bytes, their
// terminating 0 included.
int compareBytes(const char *a, const char *b, size_t n) { return std::memcmp(a, b, n); }

bool matches(std::string_view cell, const String &text, uint16_t rule)
{
    const size_t n = static_cast<size_t>(text.length());
    switch (rule) {
    case Table::kFindEqual:
        return cell == text.view();
    case Table::kFindAtLeast:
        // A shorter cell takes part with its terminating 0 and stops the comparison.
        return compareBytes(cell.data(), text.data(), std::min(cell.size() + 1, n)) >= 0;
    case Table::kFindContains:
        return cell.find(text.view()) != std::string_view::npos;
    default:
        return false;
    }
}

}  // namespace

uint16_t Table::findLine(const String &text, uint16_t first, uint16_t column, uint16_t rule) const
{
    if (column > columns_ || text.empty() || first > lines_)
        return 0;
    for (uint32_t l = first; l <= lines_; ++l) {
        const String *cells = line(static_cast<uint16_t>(l));
        if (cells && matches(lineblock::cell(cells, column).view(), text, rule))
            return static_cast<uint16_t>(l);
    }
    return 0;
}

namespace {

// The bisection's view of a column: an unallocated line and a column past the last
// read as the empty cell.
class SortedColumn {
public:
    SortedColumn(const Table &table, uint16_t column, const String &text) : table_(table), column_(column), text_(text) {}

    // Sign of the cell against the text over their common length and one terminating 0.
    int compare(uint32_t line) const
    {
        std::string_view cell = table_.cellText(static_cast<uint16_t>(line), column_);
        const char *bytes = cell.empty() ? "" : cell.data();
        const size_t n = std::min(cell.size(), static_cast<size_t>(text_.length())) + 1;
        return compareBytes(bytes, text_.data(), n);
    }
    bool empty(uint32_t line) const { return table_.cellText(static_cast<uint16_t>(line), column_).empty(); }

private:
    const Table &table_;
    uint16_t column_;
    const String &text_;
};

}  // namespace

uint16_t Table::findGreaterOrEqual(const String &text, uint16_t column, int16_t *found) const
{
    if (found)
        *found = 0;
    const uint32_t lines = lines_;
    if (lines == 0)
        return 1;
    const SortedColumn cells(*this, column, text);

    // Empty cells sort first and are not searched; the skip stops at the last line.
    uint32_t lo = 1;
    while (lo < lines && cells.empty(lo))
        ++lo;

    uint32_t match = 0;
    const int atLast = cells.compare(lines);
    if (atLast < 0)
        return static_cast<uint16_t>(lines + 1);
    if (atLast == 0) {
        match = lines;
    } else {
        uint32_t hi = lines;
        while (hi > lo) {
            const uint32_t mid = lo + (hi - lo + 1) / 2 - 1;
            const int r = cells.compare(mid);
            if (r == 0) {
                match = mid;
                break;
            }
            if (r > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        if (match == 0)
            return static_cast<uint16_t>(lo);
    }

    if (found)
        *found = 1;
    while (match > 1 && cells.compare(match - 1) == 0)
        --match;
    return static_cast<uint16_t>(match);
}

}  // namespace koltra
