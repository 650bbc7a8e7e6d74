// Table: an in-memory grid of String cells, lines by columns, held by a program
// through a handle that the platform makes for it (see table/table_frame.h).
//
// Lines 0..lines() and columns 0..columns() exist; line 0 is a title line and column 0
// holds the smart sort's keys. Each line is a slot that is either null (the line is not
// allocated and every cell reads as empty) or points at a line block (line_block.h),
// made on the first write into the line, that holds the cells up to the line's last
// written one (at most columns() + 1): the cells past it read as empty. After the slots for lines 0..lines()
// come spareSlots() further slots, always null, so that insertions are cheap.
//
// A table with no slot array (after default construction, redimension to 0 lines or a
// refused slot array) has no line at all, not even line 0.
//
// Tables are linked into their library's TableRegistry while they exist and hold a
// handle from the platform, so that handles can be checked. Line and column indices are
// unsigned 16-bit: a negative index from an export is a large one.
#ifndef KOLTRA_TABLE_TABLE_H
#define KOLTRA_TABLE_TABLE_H

#include <cstdint>
#include <string_view>

#include "host/string.h"
#include "table/line_block.h"
#include "table/registry.h"

namespace koltra {

class Table {
public:
    Table();
    Table(uint16_t lines, uint16_t columns);
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // A table on the far heap, for handing to a program; null when refused.
    static Table *create();
    static Table *create(uint16_t lines, uint16_t columns);
    // Destroys and frees a table made by create (by either library).
    static void destroy(Table *table);

    // Drops every line and cell; then `lines` empty lines of `columns` columns. A
    // refused slot array leaves no lines and counts as a refused String, so that an
    // export filling a table for a program gives no table rather than an empty one.
    void redimension(uint16_t lines, uint16_t columns);

    // A copy of a cell's text; empty out of range or for an unallocated line.
    String getCell(uint16_t line, uint16_t column) const;
    // The same into target, keeping target's buffer where it can.
    void getCellInto(uint16_t line, uint16_t column, String &target) const;
    // The cell's bytes without copying; valid until the cell changes.
    std::string_view cellText(uint16_t line, uint16_t column) const;
    // Writes a cell, allocating its line first if needed. False out of range, for a
    // text longer than String::kMaxLength, or when the line block or the cell's buffer
    // is refused; the cell is then as it was.
    bool putCell(uint16_t line, uint16_t column, std::string_view text);
    bool putCell(uint16_t line, uint16_t column, const String &text) { return putCell(line, column, text.view()); }
    // Writes a whole line at once: texts[0..columns()] become its cells 0..columns(),
    // each freeable on its own as putCell leaves it, in a new line block that replaces
    // the line's old one. False out of range, for a text longer than
    // String::kMaxLength, or when the heap refuses the block or a buffer; the line is
    // then as it was.
    bool putLine(uint16_t line, const std::string_view *texts);

    // The memory the table held in its 16-bit layout, in bytes (see the .cpp).
    int32_t sizeInBytes() const;
    // Longest cell in column c over lines 1..lines(); c < 0 measures column -c over
    // lines 0..lines(). 0 for a column past the last.
    int16_t columnWidth(int16_t c) const;

    // ---- Line editing (line_editing.cpp, table_copy.cpp) ----
    // Only slot pointers move; cells stay in their line blocks. Every slot past
    // lines() stays null; the slot array shrinks only when a removal leaves far more
    // spare slots than lines.

    // Inserts n unallocated lines before line `at` (1..lines() + 1; lines() + 1
    // appends). False, with the table unchanged, for at = 0, at past lines() + 1,
    // n = 0, more than kMaxLines lines, or a refused slot array. Gives a table with no
    // slot array one (line 0 included).
    bool insertLines(uint16_t at, uint16_t n);
    // Frees lines from..from + n - 1 and closes the gap; their slots become spare.
    // n = 0 or a count past the end means everything from `from` on. Nothing happens
    // when from is past the end. Removing every line from line 0 leaves no lines and
    // line 0 blanked.
    void removeLines(uint16_t from, uint16_t n);
    // Frees lines from..from + n - 1 (clamped as removeLines) and leaves them
    // unallocated; the line count stays.
    void blankLines(uint16_t from, uint16_t n);
    // Copies `count` lines of `source` from line sourceFirst into this table from
    // line `first`, columns 1 up to the narrower table's last (column 0 never). The
    // destination range is blanked first, and this table grows when the range runs
    // past its end. Returns this table's line count afterwards. A count of 0 blanks
    // from `first` to the end and copies nothing.
    uint16_t copyLines(const Table &source, uint16_t sourceFirst, uint16_t first, uint16_t count);

    // ---- Search (search.cpp); comparisons are unsigned bytes ----
    enum FindRule : uint16_t {
        kFindEqual = 0,       // the cell equals the text
        kFindAtLeast = 1024,  // the cell's first length(text) bytes are not below the text
        kFindContains = 2048, // the cell contains the text
    };
    // The first allocated line from `first` on whose cell `column` matches `text` by
    // `rule`; 0 when none, for an empty text, a column past the last or another rule.
    uint16_t findLine(const String &text, uint16_t first, uint16_t column, uint16_t rule) const;
    // Bisection over lines 1..lines() of a column in ascending byte order: the first
    // line whose cell is not below `text`, lines() + 1 when every cell is below, 1 for
    // a table without lines. *found (when given) is 1 if an equal cell was met, else 0.
    // Empty and unallocated cells at the top are skipped.
    uint16_t findGreaterOrEqual(const String &text, uint16_t column, int16_t *found = nullptr) const;

    // ---- Sorting (sort.cpp) ----
    // Sorts lines 1..lines() by `column` in the given sort mode (sort_comparator.h).
    // Smart modes first store each line's collation key in column 0. Nothing happens
    // for a column past the last or fewer than two lines.
    void sortLines(uint16_t column, uint16_t mode);

    // Lines are 16-bit numbers.
    static constexpr uint32_t kMaxLines = 65535;

    uint16_t lines() const { return lines_; }
    uint16_t columns() const { return columns_; }
    uint16_t spareSlots() const { return spareSlots_; }
    // How many of the spare slots lie before slot 0 (the rest follow the last line).
    uint16_t frontSlots() const { return frontSlots_; }
    bool hasSlots() const { return lineSlots_ != nullptr; }
    // Slot 0 of the slot array (lines() + 1 entries in use), or null.
    String **slots() const { return lineSlots_; }
    // The cells of a line, null when out of range or not allocated. The line holds
    // lineblock::cellCount of them; read others through lineblock::cell.
    String *line(uint16_t l) const { return lineSlots_ && l <= lines_ ? lineSlots_[l] : nullptr; }

    TableRegistry *registry() const { return registry_; }
    Table *previous() const { return prev_; }
    Table *next() const { return next_; }

    // For the line editing operations, which manage the slot array themselves.
    void adoptSlots(String **slots, uint16_t lines, uint16_t spareSlots)
    {
        lineSlots_ = slots;
        lines_ = lines;
        spareSlots_ = spareSlots;
        frontSlots_ = 0;
    }
    // Bytes of a slot array with room for `lines` lines and `spare` spare slots.
    static size_t slotArrayBytes(uint32_t lines, uint32_t spare) { return (lines + 1 + spare) * sizeof(String *); }

private:
    void link(TableRegistry &registry);
    void unlink();
    void releaseLines();
    // redimension without counting a refusal: false when the slot array was refused.
    // ITABNEW's table keeps its documented shape then (live, no lines).
    bool makeLines(uint16_t lines, uint16_t columns);
    // The cells a line of `have` cells takes when cell `column` past them is written.
    uint32_t roomFor(uint16_t column, uint32_t have) const;
    // Where the slot array's block starts: its spare slots may lie on both sides of the
    // slots in use (see line_editing.cpp).
    String **slotBlock() const { return lineSlots_ - frontSlots_; }
    // Moves the slots in use to the start of the block, so every spare slot is at the end.
    void packSlots();
    // Gives back most of the spare slots when they far outnumber the lines.
    void shrinkSlots();

    TableRegistry *registry_ = nullptr;
    Table *prev_ = nullptr;
    Table *next_ = nullptr;
    uint16_t columns_ = 0;
    uint16_t lines_ = 0;
    uint16_t spareSlots_ = 0;
    // How many of the spare slots lie before slot 0 rather than after the last line.
    uint16_t frontSlots_ = 0;
    String **lineSlots_ = nullptr;
};

// Inline: every cell read of an export goes through it.
inline std::string_view Table::cellText(uint16_t line, uint16_t column) const
{
    if (column > columns_)
        return {};
    const String *cells = this->line(line);
    // A line holds cells up to its last non-empty one; those past it read as empty.
    if (!cells || column >= lineblock::cellCount(cells))
        return {};
    return cells[column].view();
}

}  // namespace koltra

#endif
