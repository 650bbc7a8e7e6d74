// Table and sheet transfers.
#include "bridge/transfer.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "bridge/vtss.h"
#include "table/table_frame.h"
#include "text/convert.h"

namespace koltra::bridge {

namespace {

int16_t decimalsSetting = -1;

// A cell's bytes as the NUL-terminated text the sheet takes (cells end in a 0 byte).
const char *cellBytes(const Table &t, uint16_t line, uint16_t column)
{
    std::string_view v = t.cellText(line, column);
    return v.data() ? v.data() : "";
}

// The value of a plain number, read by the C library's decimal-to-real rules (an
// overflowing one is infinite, and the sheet refuses it), in the C locale whatever the
// process has chosen. A lone point reads as 0.
double plainNumberValue(const char *text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, c);
}

}  // namespace

Progress::Progress(uint32_t total, int16_t steps, ProgressCallback callback) : callback_(callback)
{
    // The stride is worked out in 32 bits: in 16 bits, total + steps - 1 wraps for the
    // longest tables and would give a step at every line.
    if (steps > 0) {
        const auto s = static_cast<uint32_t>(steps);
        stride_ = (total + s - 1) / s;
        threshold_ = stride_;
    } else {
        threshold_ = total + 1;
    }
}

bool isPlainNumber(std::string_view t)
{
    if (t.empty() || static_cast<unsigned char>(t[0]) > '9')
        return false;
    if (t[0] == '-' || t[0] == '+') {
        if (t.size() < 2)
            return false;
        t.remove_prefix(1);
    }
    bool point = false;
    for (char ch : t) {
        if (ch == '.' && !point)
            point = true;
        else if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

uint16_t sheetColumnWidth(int16_t longest)
{
    return longest > 251 ? 65280 : static_cast<uint16_t>((std::max<int16_t>(longest, 0) + 4) * 256);
}

int16_t setMaxDecimalsFromSheet(int16_t decimals) { return decimalsSetting = decimals; }

int16_t maxDecimalsFromSheet() { return decimalsSetting; }

bool copyTableToSheet(int32_t sheet, uint32_t options, ProgressCallback progress, const Table &table,
                      KoltraTable handle)
{
    const uint16_t lines = table.lines(), columns = table.columns();
    if (lines == 0)
        return true;
    const Vtss &v = vtss();
    call(v.setColumns, sheet, columns);
    call(v.setRows, sheet, lines);
    call(v.setReady, sheet, uint16_t{1});

    if (options & (kTitles | kWidths)) {
        for (uint32_t i = 1; i <= columns; ++i) {
            const auto c = static_cast<uint16_t>(i);
            if (options & kTitles)
                call(v.setColumnHeading, sheet, c, cellBytes(table, 0, c));
            if (options & kWidths) {
                // With titles the headings are measured too.
                const auto column = static_cast<int16_t>(i);
                int16_t longest = table.columnWidth(options & kTitles ? static_cast<int16_t>(-column) : column);
                call(v.setColumnWidth, sheet, c, c, sheetColumnWidth(longest), uint16_t{0});
            }
        }
    }

    Progress steps(lines, static_cast<int16_t>(options & 0xFFFF), progress);
    const bool numbers = options & kNumbers;
    for (uint32_t b = 1; b <= lines; ++b) {
        if (steps.at(b) && !frame::isLive(handle))
            return false;
        const auto row = static_cast<uint16_t>(b);
        for (uint32_t i = 1; i <= columns; ++i) {
            const auto c = static_cast<uint16_t>(i);
            std::string_view t = table.cellText(row, c);
            if (numbers && isPlainNumber(t))
                call(v.setNumber, sheet, row, c, plainNumberValue(cellBytes(table, row, c)));
            else
                call(v.setText, sheet, row, c, cellBytes(table, row, c));
        }
    }
    return true;
}

uint16_t copySheetToTable(int32_t sheet, int16_t stepCount, ProgressCallback progress, Table &table)
{
    const Vtss &v = vtss();
    uint16_t columns = 0, rows = 0;
    call(v.lastColumn, sheet, &columns);
    call(v.lastRow, sheet, &rows);
    if (rows == 0 || columns == 0)
        return 0;
    table.redimension(rows, columns);

    Progress steps(rows, stepCount, progress);
    char buffer[200];
    for (uint32_t r = 1; r <= rows; ++r) {
        steps.at(r);
        const auto row = static_cast<uint16_t>(r);
        for (uint32_t j = 1; j <= columns; ++j) {
            const auto c = static_cast<uint16_t>(j);
            int16_t type = 0;
            call(v.getType, sheet, row, c, &type);
            if (type == VTSS_TYPE_NUMBER) {
                double value = 0.0;
                call(v.getNumber, sheet, row, c, &value);
                if (value != 0.0)
                    table.putCell(row, c, realToText(value, decimalsSetting));
            } else {
                buffer[0] = '\0';
                call(v.getText, sheet, row, c, buffer, uint16_t{sizeof buffer});
                buffer[sizeof buffer - 1] = '\0';  // whatever the DLL wrote, the text ends here
                if (buffer[0])
                    table.putCell(row, c, std::string_view(buffer));
            }
        }
    }
    decimalsSetting = -1;
    return rows;
}

}  // namespace koltra::bridge
