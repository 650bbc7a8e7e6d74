// Tables to .xlsx through the spreadsheet DLL's public interface. The DLL saves a sheet
// with its headings in the first row and column, so the table's first line is written
// into the column headings (and the corner) and its first column into the row headings:
// the file then holds the table from cell A1 on.
#include "cli/xlsx_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cli/file_paths.h"
#include "vtssdll.h"

namespace cli {
namespace {

// The sheet, freed at the end of the scope.
struct Sheet {
    int32_t handle = VtssNewSheet();
    ~Sheet() { VtssFreeSheet(handle); }
};

template <typename Proc>
Proc operation(uint16_t ordinal)
{
    void *p = VtssProcByOrdinal(ordinal);
    if (!p)
        throw Failure(kFailed, "the spreadsheet DLL lacks operation " + std::to_string(ordinal));
    return reinterpret_cast<Proc>(p);
}

// True with *value when the text is exactly the shortest text of a finite number.
bool isOwnNumber(const std::string &text, double *value)
{
    if (text.empty() || text.size() > 32)
        return false;
    char *end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    char shortest[40];
    auto [last, ec] = std::to_chars(shortest, shortest + sizeof shortest, v);
    if (ec != std::errc() || std::string_view(shortest, static_cast<size_t>(last - shortest)) != text)
        return false;
    *value = v;
    return true;
}

}  // namespace

void writeXlsx(const OwnedTable &t, bool titles, const std::string &path)
{
    const int lines = t.lines(), columns = t.columns();
    const int first = titles ? 0 : 1;
    if (lines - first + 1 > 65536 || columns > 65536)
        throw Failure(kFailed, "cannot write " + path + ": a sheet holds 65 536 rows and columns with its headings");
    Sheet sheet;
    if (!sheet.handle)
        throw Failure(kFailed, "cannot write " + path + ": the spreadsheet DLL refused a new sheet");
    auto setText = operation<VtssSetTextProc>(VTSS_SET_TEXT);
    auto setNumber = operation<VtssSetNumberProc>(VTSS_SET_NUMBER);
    auto setColumnHeading = operation<VtssSetHeadingProc>(VTSS_SET_COLUMN_HEADING);
    auto setRowHeading = operation<VtssSetHeadingProc>(VTSS_SET_ROW_HEADING);
    auto setCorner = operation<VtssSetCornerHeadingProc>(VTSS_SET_CORNER_HEADING);
    Progress progress("writing", lines);
    for (int line = first; line <= lines; ++line) {
        const auto row = static_cast<uint16_t>(line - first);  // 0: the heading row
        for (int c = 1; c <= columns; ++c) {
            const std::string cell = t.cell(line, c);
            if (cell.empty())
                continue;
            const auto column = static_cast<uint16_t>(c - 1);  // 0: the heading column
            double number;
            int16_t status;
            if (row == 0 && column == 0)
                status = setCorner(sheet.handle, cell.c_str());
            else if (row == 0)
                status = setColumnHeading(sheet.handle, column, cell.c_str());
            else if (column == 0)
                status = setRowHeading(sheet.handle, row, cell.c_str());
            else if (isOwnNumber(cell, &number))
                status = setNumber(sheet.handle, row, column, number);
            else
                status = setText(sheet.handle, row, column, cell.c_str());
            if (status != VTSS_OK)
                throw Failure(kFailed, "cannot write " + path + ": the sheet refused line " + std::to_string(line) + ", column " +
                                           std::to_string(c) + " (status " + std::to_string(status) + ")");
        }
        progress.step(line);
    }
    Output out(path);
    errno = 0;
    int16_t status = VtssSaveXlsx(sheet.handle, out.hostTarget().c_str());
    if (status != VTSS_OK || out.writtenSize() <= 0)
        throw Failure(kFailed, "cannot write " + path + " as an .xlsx workbook" + (errno ? std::string(": ") + std::strerror(errno) : ""));
    out.commit();
}

}  // namespace cli
