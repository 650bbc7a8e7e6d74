// Table construction, shape, cell access and measures.
#include "table/table.h"

#include <new>
#include <utility>

#include "host/frame.h"
#include "platform/platform.h"
#include "table/line_block.h"

namespace koltra {

Table::Table()
{
    link(TableRegistry::library());
}

Table::Table(uint16_t lines, uint16_t columns) : Table()
{
    makeLines(lines, columns);
}

Table::~Table()
{
    releaseLines();
    unlink();
}

namespace {

// A table for a program must have a handle; one the platform could not give a handle
// to is given up like a refused allocation.
Table *handed(Table *t)
{
    if (t && !FarTableHandle(t)) {
        Table::destroy(t);
        return nullptr;
    }
    return t;
}

}  // namespace

Table *Table::create()
{
    void *p = FarAlloc(sizeof(Table));
    return handed(p ? new (p) Table() : nullptr);
}

Table *Table::create(uint16_t lines, uint16_t columns)
{
    void *p = FarAlloc(sizeof(Table));
    return handed(p ? new (p) Table(lines, columns) : nullptr);
}

void Table::destroy(Table *table)
{
    if (!table)
        return;
    table->~Table();
    FarFree(table, sizeof(Table));
}

void Table::link(TableRegistry &registry)
{
    registry_ = &registry;
    ++registry.count;
    prev_ = registry.tail;
    if (prev_)
        prev_->next_ = this;
    else
        registry.head = this;
    next_ = nullptr;
    registry.tail = this;
    // Tables on the stack get a handle too; only tables from create are handed out.
    FarTableBorn(this);
}

void Table::unlink()
{
    FarTableDied(this);
    TableRegistry &registry = *registry_;
    --registry.count;
    if (prev_)
        prev_->next_ = next_;
    else
        registry.head = next_;
    if (next_)
        next_->prev_ = prev_;
    else
        registry.tail = prev_;
}

void Table::releaseLines()
{
    if (!lineSlots_)
        return;
    for (uint32_t l = 0; l <= lines_; ++l)
        lineblock::free(lineSlots_[l]);
    FarFree(slotBlock(), slotArrayBytes(lines_, spareSlots_));
    lineSlots_ = nullptr;
    frontSlots_ = 0;
}

void Table::redimension(uint16_t lines, uint16_t columns)
{
    if (!makeLines(lines, columns))
        String::countRefusal();
}

bool Table::makeLines(uint16_t lines, uint16_t columns)
{
    bool hadLines = lines_ > 0;
    releaseLines();
    spareSlots_ = 0;
    if (hadLines) {
        lines_ = 0;
        columns_ = 0;
    }
    lines_ = lines;
    if (lines == 0)
        return true;
    auto **slots = static_cast<String **>(FarAlloc(slotArrayBytes(lines, 0)));
    if (slots) {
        for (uint32_t l = 0; l <= lines; ++l)
            slots[l] = nullptr;
    } else {
        lines_ = 0;
    }
    lineSlots_ = slots;
    columns_ = columns;
    return slots != nullptr;
}

String Table::getCell(uint16_t line, uint16_t column) const
{
    std::string_view v = cellText(line, column);
    return String::fromBytes(v.data(), static_cast<int>(v.size()));
}

void Table::getCellInto(uint16_t line, uint16_t column, String &target) const
{
    const String *cells = column <= columns_ ? this->line(line) : nullptr;
    if (cells)
        target.assign(lineblock::cell(cells, column));
    else
        target.setLength(0);
}

bool Table::putCell(uint16_t line, uint16_t column, std::string_view text)
{
    if (column > columns_ || !lineSlots_ || line > lines_ || text.size() > String::kMaxLength)
        return false;
    String *&cells = lineSlots_[line];
    const uint32_t have = cells ? lineblock::cellCount(cells) : 0;
    // Writing a cell makes its line allocated, even with an empty text; an empty text
    // past the line's last cell is what the cell already reads as.
    if (column >= have && (!text.empty() || !cells)) {
        String *wider = text.empty() ? lineblock::make(1) : cells ? lineblock::widen(cells, roomFor(column, have))
                                                                  : lineblock::make(roomFor(column, 0));
        if (!wider) {
            String::countRefusal();
            return false;
        }
        cells = wider;
    }
    if (column >= lineblock::cellCount(cells))
        return true;
    String &cell = cells[column];
    const int n = static_cast<int>(text.size());
    if (n <= cell.capacity()) {
        cell.assignBytes(text.data(), n);
        return true;
    }
    // A new buffer first, so that a refused one leaves the cell as it was.
    String grown = String::fromBytes(text.data(), n);
    if (grown.length() != n)
        return false;
    cell = std::move(grown);
    return true;
}

uint32_t Table::roomFor(uint16_t column, uint32_t have) const
{
    // Lines filled cell by cell from the left widen a few times, not once a cell: the
    // room at least doubles, starting at kFirstRoom cells, within the table's width.
    constexpr uint32_t kFirstRoom = 16;
    uint32_t room = have * 2 > kFirstRoom ? have * 2 : kFirstRoom;
    if (room < uint32_t(column) + 1)
        room = uint32_t(column) + 1;
    return room < uint32_t(columns_) + 1 ? room : uint32_t(columns_) + 1;
}

bool Table::putLine(uint16_t line, const std::string_view *texts)
{
    if (!lineSlots_ || line > lines_)
        return false;
    String *cells = lineblock::makeFilled(uint32_t(columns_) + 1, texts);
    if (!cells)
        return false;
    lineblock::free(lineSlots_[line]);
    lineSlots_[line] = cells;
    return true;
}

// The figure programs have always seen: 4 bytes per slot, and per allocated line 12
// bytes per cell plus the text. The per-line product is kept to 16 bits as it always
// was (wide tables have always seen it wrap); the slot array's product could only wrap
// for more lines than tables used to hold, so it is counted in full. The sum is kept
// modulo 2^32, and a total of 2 GiB or more reads as the negative figure it always was.
int32_t Table::sizeInBytes() const
{
    uint32_t size = (uint32_t(lines_) + spareSlots_ + 1) * 4;
    if (!lineSlots_)
        return static_cast<int32_t>(size);
    const uint32_t perLine = static_cast<uint16_t>(12 * (uint32_t(columns_) + 1));
    for (uint32_t l = 0; l <= lines_; ++l) {
        const String *cells = lineSlots_[l];
        if (!cells)
            continue;
        size += perLine;
        const uint32_t held = lineblock::cellCount(cells);
        for (uint32_t c = 0; c <= columns_ && c < held; ++c)
            size += static_cast<uint32_t>(cells[c].length());
    }
    return static_cast<int32_t>(size);
}

int16_t Table::columnWidth(int16_t c) const
{
    int column = c;
    uint32_t first = 1;
    if (column < 0) {
        column = -column;
        first = 0;
    }
    if (column > columns_ || !lineSlots_)
        return 0;
    int16_t widest = 0;
    for (uint32_t l = first; l <= lines_; ++l)
        if (const String *cells = lineSlots_[l]; cells && lineblock::cell(cells, column).length() > widest)
            widest = lineblock::cell(cells, column).length();
    return widest;
}

// The frame's half that needs the table's definition: a table an export made after a
// refusal is deleted rather than handed out.
void frame::discardTable(KoltraTable handle)
{
    if (auto *t = static_cast<Table *>(FarTableOf(handle)))
        Table::destroy(t);
}

}  // namespace koltra
