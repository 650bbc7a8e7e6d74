// Grid controls: the model the control services set, and its renderings for a person.
// Cells are kept per row, a row's cells made on its first write, so a grid sized for a
// long table costs little until it is filled.
#include "hostrt/grid.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "hostrt.h"

namespace {

// One grid control's state: its row and column counts, the current cell that HOST_GRID_TEXT writes
// to, one width per column, and texts per row, where a row's vector stays empty until its first
// write.
struct Grid {
    int32_t rows = 2, columns = 2;
    int32_t row = 0, column = 0;
    // Always exactly `columns` long, since setColumns resizes it along with the count.
    std::vector<int32_t> widths = std::vector<int32_t>(2, HOST_GRID_DEFAULT_WIDTH);
    // One vector per row, always `rows` long; an inner vector may be shorter than `columns`, and
    // cell() reads its missing entries as empty.
    std::vector<std::vector<std::string>> cells = std::vector<std::vector<std::string>>(2);

    // Shrinking drops the rows beyond n with their texts, and pulls the current row back to the
    // last row left, or to 0 when n is 0; for example, row 7 with n = 5 becomes 4.
    void setRows(int32_t n)
    {
        rows = n;
        cells.resize(static_cast<size_t>(n));
        row = std::min(row, std::max(n - 1, 0));
    }
    // New columns get the default width. Rows longer than n are cut, and shorter ones are left as
    // they are.
    void setColumns(int32_t n)
    {
        columns = n;
        widths.resize(static_cast<size_t>(n), HOST_GRID_DEFAULT_WIDTH);
        for (auto &line : cells)
            if (line.size() > static_cast<size_t>(n))
                line.resize(static_cast<size_t>(n));
        column = std::min(column, std::max(n - 1, 0));
    }
    // Gives null only for a position outside the grid. An in-range position with no text yet gives
    // a shared empty string, so the renderers can dereference the result for every in-range cell.
    const std::string *cell(int32_t r, int32_t c) const
    {
        static const std::string empty;
        if (r < 0 || r >= rows || c < 0 || c >= columns)
            return nullptr;
        const auto &line = cells[static_cast<size_t>(r)];
        return static_cast<size_t>(c) < line.size() ? &line[static_cast<size_t>(c)] : &empty;
    }
};

// Control handles are the window handle with bit 16 set, so no control is 0.
constexpr int32_t kControlBit = 0x10000;

// Keyed by window handle, at most one grid per window.
std::map<uint16_t, Grid> grids;
uint32_t failAt = 0;  // calls until the failing one, 0 for none
// The status the injected failing call returns.
int16_t failStatus = 0;
// Counts every property call, including refused calls and the injected failure.
uint32_t propertyCalls = 0;

Grid *find(uint16_t window)
{
    auto it = grids.find(window);
    return it == grids.end() ? nullptr : &it->second;
}

// Each value is checked before anything changes, so a HOST_STATUS_BAD_VALUE leaves the grid as it
// was.
int16_t setProperty(Grid &g, int16_t property, intptr_t value)
{
    switch (property) {
    case HOST_GRID_ROWS:
        if (value < 0 || value > HOST_GRID_MAX_ROWS)
            return HOST_STATUS_BAD_VALUE;
        g.setRows(static_cast<int32_t>(value));
        return 0;
    case HOST_GRID_COLUMNS:
        if (value < 0 || value > HOST_GRID_MAX_COLUMNS)
            return HOST_STATUS_BAD_VALUE;
        g.setColumns(static_cast<int32_t>(value));
        return 0;
    case HOST_GRID_ROW:
        // Checked against the current counts, so the counts must be set before the current cell is
        // moved onto new rows or columns.
        if (value < 0 || value >= g.rows)
            return HOST_STATUS_BAD_VALUE;
        g.row = static_cast<int32_t>(value);
        return 0;
    case HOST_GRID_COLUMN:
        if (value < 0 || value >= g.columns)
            return HOST_STATUS_BAD_VALUE;
        g.column = static_cast<int32_t>(value);
        return 0;
    case HOST_GRID_TEXT: {
        // With no rows or no columns there is no current cell to write.
        if (g.rows == 0 || g.columns == 0)
            return HOST_STATUS_BAD_VALUE;
        auto &line = g.cells[static_cast<size_t>(g.row)];
        // On the first write that reaches past its end, a row grows to the full column count
        // rather than just to the written column.
        if (line.size() <= static_cast<size_t>(g.column))
            line.resize(static_cast<size_t>(g.columns));
        // The value carries the text's address; a null address writes the empty text.
        const char *text = reinterpret_cast<const char *>(value);
        line[static_cast<size_t>(g.column)] = text ? text : "";
        return 0;
    }
    case HOST_GRID_COLUMN_WIDTH: {
        // The value is the address of a HostArrayProperty. It is accepted only with one index of
        // type 2 that names an existing column, and with a non-negative width.
        const auto *rec = reinterpret_cast<const HostArrayProperty *>(value);
        if (!rec || rec->indexCount != 1 || rec->indexType != 2 || rec->index < 0 || rec->index >= g.columns ||
            rec->value < 0)
            return HOST_STATUS_BAD_VALUE;
        g.widths[static_cast<size_t>(rec->index)] = rec->value;
        return 0;
    }
    default:
        return HOST_STATUS_NO_PROPERTY;
    }
}

// The bytes of a Latin-1 text for HTML: markup characters and bytes above 127 as
// character references (Latin-1 bytes are the first 256 code points).
void appendHtml(std::string &out, const std::string &text)
{
    // Bytes 128 to 255 and control bytes below 32 become numeric references; for example, byte
    // 0xE9 becomes "&#233;".
    for (unsigned char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else if (ch >= 128 || ch < 32)
            out += "&#" + std::to_string(ch) + ";";
        else
            out += static_cast<char>(ch);
    }
}

HostString toHost(const std::string &s)
{
    // A host string holds at most 65535 bytes; a longer rendering is cut there.
    return HostCreateString(s.data(), static_cast<uint16_t>(std::min<size_t>(s.size(), 65535)));
}

}  // namespace

namespace hostrt {

// The window 5 with a grid gives the handle 0x10005.
int32_t gridControlFromWindow(uint16_t window) { return find(window) ? (kControlBit | window) : 0; }

int16_t gridSetProperty(int32_t control, int16_t property, intptr_t value)
{
    ++propertyCalls;
    // The countdown runs before the handle is checked, so the nth call fails whatever its
    // arguments. failAt then rests at 0, so the failure fires once.
    if (failAt != 0 && --failAt == 0)
        return failStatus;
    // The upper bits must be exactly kControlBit; the low 16 bits name the window.
    Grid *g = (control & ~0xFFFF) == kControlBit ? find(static_cast<uint16_t>(control)) : nullptr;
    if (!g)
        return HOST_STATUS_NO_CONTROL;
    return setProperty(*g, property, value);
}

}  // namespace hostrt

extern "C" {

int16_t HostGridCreate(uint16_t window)
{
    // Window 0 is refused with 0; otherwise the result is -1. A window that already has a grid
    // gets a new 2 by 2 grid in its place.
    if (window == 0)
        return 0;
    grids[window] = Grid{};
    return -1;
}

void HostGridDestroy(uint16_t window) { grids.erase(window); }

int32_t HostGridRows(uint16_t window)
{
    const Grid *g = find(window);
    return g ? g->rows : -1;
}

int32_t HostGridColumns(uint16_t window)
{
    const Grid *g = find(window);
    return g ? g->columns : -1;
}

int32_t HostGridColumnWidth(uint16_t window, int32_t column)
{
    const Grid *g = find(window);
    if (!g || column < 0 || column >= g->columns)
        return -1;
    return g->widths[static_cast<size_t>(column)];
}

int32_t HostGridCurrentRow(uint16_t window)
{
    const Grid *g = find(window);
    return g ? g->row : -1;
}

int32_t HostGridCurrentColumn(uint16_t window)
{
    const Grid *g = find(window);
    return g ? g->column : -1;
}

const char *HostGridCellText(uint16_t window, int32_t row, int32_t column)
{
    const Grid *g = find(window);
    const std::string *text = g ? g->cell(row, column) : nullptr;
    return text ? text->c_str() : nullptr;
}

// n = 3 makes the third following property call return `status` without touching any grid; n = 0
// cancels a pending failure.
void HostGridFailCall(uint32_t n, int16_t status)
{
    failAt = n;
    failStatus = status;
}

uint32_t HostGridPropertyCalls(void) { return propertyCalls; }

HostString HostGridRenderText(uint16_t window)
{
    const Grid *g = find(window);
    if (!g)
        return nullptr;
    // Every column's longest text is measured before any line is built, so each column is padded
    // to the same width in every row.
    std::vector<size_t> longest(static_cast<size_t>(g->columns), 0);
    for (int32_t r = 0; r < g->rows; ++r)
        for (int32_t c = 0; c < g->columns; ++c)
            longest[static_cast<size_t>(c)] = std::max(longest[static_cast<size_t>(c)], g->cell(r, c)->size());
    std::string out;
    for (int32_t r = 0; r < g->rows; ++r) {
        std::string line;
        for (int32_t c = 0; c < g->columns; ++c) {
            if (c > 0)
                line += " | ";
            const std::string &text = *g->cell(r, c);
            line += text;
            // Pads each cell to its column's longest text; with "a" and "abc" in one column, "a"
            // becomes "a  ".
            line.append(longest[static_cast<size_t>(c)] - text.size(), ' ');
        }
        // For an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return toHost(out);
}

HostString HostGridRenderHtml(uint16_t window)
{
    const Grid *g = find(window);
    if (!g)
        return nullptr;
    std::string out = "<table border=\"1\">\n<colgroup>";
    for (int32_t c = 0; c < g->columns; ++c)
        out += "<col style=\"width:" + std::to_string(g->widths[static_cast<size_t>(c)] / 15) + "px\">";
    out += "</colgroup>\n";
    for (int32_t r = 0; r < g->rows; ++r) {
        // The first grid row is rendered as header cells.
        const char *tag = r == 0 ? "th" : "td";
        out += "<tr>";
        for (int32_t c = 0; c < g->columns; ++c) {
            out += std::string("<") + tag + ">";
            appendHtml(out, *g->cell(r, c));
            out += std::string("</") + tag + ">";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
    return toHost(out);
}

}  // extern "C"
