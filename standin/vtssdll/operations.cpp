// The seventeen operations of the spreadsheet DLL, found by ordinal. Each checks its
// sheet and arguments first and changes nothing unless it gives VTSS_OK.
#include <cmath>
#include <cstring>
#include <string_view>

#include "vtssdll/sheet.h"

using vtss::Sheet;

namespace {

// Counts each call that goes through enter, whether or not the handle is found; VtssCalls reports
// it, and as a uint32_t it wraps to 0 after 4294967295 calls.
uint32_t calls = 0;

// The sheet for an operation, counted as one call.
Sheet *enter(int32_t handle)
{
    // Counted before the lookup, so a call with an unknown handle still counts.
    ++calls;
    return vtss::findSheet(handle);
}

// A null pointer reads as the empty text, so the setters treat null like "": setHeading removes
// the heading, setText clears the cell and setCornerHeading empties the corner.
std::string_view textOf(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// Copies at most size - 1 bytes plus a terminating zero and cuts longer texts silently: "12345"
// with size 4 gives "123". A null buffer is an argument error, while size 0 writes nothing and
// still reports VTSS_OK.
int16_t copyOut(std::string_view text, char *buffer, uint16_t size)
{
    if (!buffer)
        return VTSS_ERROR_ARGUMENT;
    if (size == 0)
        return VTSS_OK;
    // size is at least 1 here, so size - 1u cannot wrap.
    size_t n = std::min<size_t>(text.size(), size - 1u);
    if (n)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return VTSS_OK;
}

// A missing heading reads as the empty text. The view points into the map's string, so it is only
// good until that map changes.
std::string_view headingOf(const std::map<uint16_t, std::string> &headings, uint16_t index)
{
    auto it = headings.find(index);
    return it == headings.end() ? std::string_view() : std::string_view(it->second);
}

// Rows and columns behave alike; an Axis names the parts of the sheet that differ.
struct Axis {
    // Member pointers into Sheet, so getLast, setCount, setHeading and getHeading serve both axes
    // through kRows or kColumns.
    uint16_t (Sheet::*count)() const;
    uint16_t (Sheet::*last)() const;
    void (Sheet::*setCount)(uint16_t);
    std::map<uint16_t, std::string> Sheet::*headings;
};

constexpr Axis kRows{&Sheet::rowCount, &Sheet::lastRow, &Sheet::setRowCount, &Sheet::rowHeadings};
constexpr Axis kColumns{&Sheet::columnCount, &Sheet::lastColumn, &Sheet::setColumnCount,
                        &Sheet::columnHeadings};

// Reports the highest non-empty row or column, not the count. The sheet is checked before the
// pointer, so an unknown handle gives VTSS_ERROR_SHEET even when last is null.
int16_t getLast(const Axis &axis, int32_t h, uint16_t *last)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!last)
        return VTSS_ERROR_ARGUMENT;
    *last = (s->*axis.last)();
    return VTSS_OK;
}

// Every count is accepted, 0 included; with 0 every isCell check fails. The Sheet drops cells,
// headings and widths beyond the new count.
int16_t setCount(const Axis &axis, int32_t h, uint16_t count)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    (s->*axis.setCount)(count);
    return VTSS_OK;
}

// An empty text removes the heading rather than storing an empty one.
int16_t setHeading(const Axis &axis, int32_t h, uint16_t index, const char *text)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    // Indexes run from 1 to the current count. Because setRowCount and setColumnCount drop
    // headings beyond the count, the stored headings stay inside this range.
    if (index < 1 || index > (s->*axis.count)())
        return VTSS_ERROR_ARGUMENT;
    std::map<uint16_t, std::string> &headings = s->*axis.headings;
    if (textOf(text).empty())
        headings.erase(index);
    else
        headings[index] = textOf(text);
    return VTSS_OK;
}

int16_t getHeading(const Axis &axis, int32_t h, uint16_t index, char *buffer, uint16_t size)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (index < 1 || index > (s->*axis.count)())
        return VTSS_ERROR_ARGUMENT;
    return copyOut(headingOf(s->*axis.headings, index), buffer, size);
}

int16_t getLastColumn(int32_t h, uint16_t *last) { return getLast(kColumns, h, last); }

int16_t getLastRow(int32_t h, uint16_t *last) { return getLast(kRows, h, last); }

// A cell inside the counts that is empty or holds text reads as 0.0 with VTSS_OK; only a cell
// outside the counts is an argument error.
int16_t getNumber(int32_t h, uint16_t row, uint16_t column, double *value)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!value || !s->isCell(row, column))
        return VTSS_ERROR_ARGUMENT;
    const vtss::Cell *c = s->cell(row, column);
    *value = c && c->type == VTSS_TYPE_NUMBER ? c->number : 0.0;
    return VTSS_OK;
}

// Numbers come back as numberText's shortest form, e.g. 2.5 gives "2.5". Empty cells give "". A
// null buffer reaches copyOut, which returns the argument error.
int16_t getText(int32_t h, uint16_t row, uint16_t column, char *buffer, uint16_t size)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!s->isCell(row, column))
        return VTSS_ERROR_ARGUMENT;
    const vtss::Cell *c = s->cell(row, column);
    if (c && c->type == VTSS_TYPE_NUMBER)
        return copyOut(vtss::numberText(c->number), buffer, size);
    return copyOut(c ? std::string_view(c->text) : std::string_view(), buffer, size);
}

// cell() returns null for empty slots, so those report VTSS_TYPE_EMPTY.
int16_t getType(int32_t h, uint16_t row, uint16_t column, int16_t *type)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!type || !s->isCell(row, column))
        return VTSS_ERROR_ARGUMENT;
    const vtss::Cell *c = s->cell(row, column);
    *type = c ? c->type : static_cast<int16_t>(VTSS_TYPE_EMPTY);
    return VTSS_OK;
}

int16_t setColumnHeading(int32_t h, uint16_t column, const char *text)
{
    return setHeading(kColumns, h, column, text);
}


// The last parameter is ignored. The range first..last is inclusive and must lie within the column
// count. The loop counter is uint32_t so that last = 65535 ends the loop; a uint16_t counter would
// wrap to 0 and never stop.
int16_t setColumnWidth(int32_t h, uint16_t first, uint16_t last, uint16_t width, uint16_t)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (first < 1 || first > last || last > s->columnCount())
        return VTSS_ERROR_ARGUMENT;
    for (uint32_t c = first; c <= last; ++c)
        s->widths[static_cast<uint16_t>(c)] = width;
    return VTSS_OK;
}

int16_t setColumns(int32_t h, uint16_t count) { return setCount(kColumns, h, count); }


int16_t setRows(int32_t h, uint16_t count) { return setCount(kRows, h, count); }


// NaN and infinities are refused, so every stored number has a finite text in numberText.
int16_t setNumber(int32_t h, uint16_t row, uint16_t column, double value)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!s->isCell(row, column) || !std::isfinite(value))
        return VTSS_ERROR_ARGUMENT;
    s->setNumber(row, column, value);
    return VTSS_OK;
}

int16_t setRowHeading(int32_t h, uint16_t row, const char *text) { return setHeading(kRows, h, row, text); }


// An empty or null text clears the cell, because Sheet::setText turns "" into a clear.
int16_t setText(int32_t h, uint16_t row, uint16_t column, const char *text)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    if (!s->isCell(row, column))
        return VTSS_ERROR_ARGUMENT;
    s->setText(row, column, textOf(text));
    return VTSS_OK;
}

// The corner has no index to check; any text, null included, is accepted.
int16_t setCornerHeading(int32_t h, const char *text)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    s->corner = textOf(text);
    return VTSS_OK;
}

// The second argument is ignored. The call only checks the handle, and enter counts it.
int16_t setReady(int32_t h, uint16_t)
{
    return enter(h) ? VTSS_OK : VTSS_ERROR_SHEET;
}

int16_t getRowHeading(int32_t h, uint16_t row, char *buffer, uint16_t size)
{
    return getHeading(kRows, h, row, buffer, size);
}


int16_t getColumnHeading(int32_t h, uint16_t column, char *buffer, uint16_t size)
{
    return getHeading(kColumns, h, column, buffer, size);
}


int16_t getCornerHeading(int32_t h, char *buffer, uint16_t size)
{
    Sheet *s = enter(h);
    if (!s)
        return VTSS_ERROR_SHEET;
    return copyOut(s->corner, buffer, size);
}

// One entry of the ordinal table: the caller must cast address back to the Proc type given in that
// row.
struct Row {
    uint16_t ordinal;
    void *address;
};

// Typed first, so that a wrong argument list fails to compile here.
template <class Proc>
void *entry(Proc p)
{
    return reinterpret_cast<void *>(p);
}

// VtssProcByOrdinal scans these rows in order and returns the first whose ordinal matches.
const Row operations[] = {
    {VTSS_GET_LAST_COLUMN, entry<VtssGetExtentProc>(getLastColumn)},
    {VTSS_GET_LAST_ROW, entry<VtssGetExtentProc>(getLastRow)},
    {VTSS_GET_NUMBER, entry<VtssGetNumberProc>(getNumber)},
    {VTSS_GET_TEXT, entry<VtssGetTextProc>(getText)},
    {VTSS_GET_TYPE, entry<VtssGetTypeProc>(getType)},
    {VTSS_SET_COLUMN_HEADING, entry<VtssSetHeadingProc>(setColumnHeading)},
    {VTSS_SET_COLUMN_WIDTH, entry<VtssSetColumnWidthProc>(setColumnWidth)},
    {VTSS_SET_COLUMNS, entry<VtssSetCountProc>(setColumns)},
    {VTSS_SET_ROWS, entry<VtssSetCountProc>(setRows)},
    {VTSS_SET_NUMBER, entry<VtssSetNumberProc>(setNumber)},
    {VTSS_SET_ROW_HEADING, entry<VtssSetHeadingProc>(setRowHeading)},
    {VTSS_SET_TEXT, entry<VtssSetTextProc>(setText)},
    {VTSS_SET_CORNER_HEADING, entry<VtssSetCornerHeadingProc>(setCornerHeading)},
    {VTSS_SET_READY, entry<VtssSetReadyProc>(setReady)},
    {VTSS_GET_ROW_HEADING, entry<VtssGetHeadingProc>(getRowHeading)},
    {VTSS_GET_COLUMN_HEADING, entry<VtssGetHeadingProc>(getColumnHeading)},
    {VTSS_GET_CORNER_HEADING, entry<VtssGetCornerHeadingProc>(getCornerHeading)},
};

}  // namespace

extern "C" {

// An ordinal that is not in the table gives nullptr.
void *VtssProcByOrdinal(uint16_t ordinal)
{
    for (const Row &r : operations)
        if (r.ordinal == ordinal)
            return r.address;
    return nullptr;
}

uint32_t VtssCalls(void) { return calls; }

}  // extern "C"
