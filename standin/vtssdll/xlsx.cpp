// Saving a sheet as an .xlsx workbook through libxlsxwriter. Rows are written in order
// in the library's constant-memory mode, so a long sheet needs no second copy in
// memory.
#include <xlsxwriter.h>

#include <cstdint>
#include <string>

#include "vtssdll/extent.h"
#include "vtssdll/sheet.h"

namespace {

// Code points of the bytes 80 to 9F in Windows-1252, the set the tables hold; the five
// bytes it leaves unassigned stand for the control characters of the same number.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1252 bytes as UTF-8, which the workbook format requires.
const char *utf8(std::string_view text, std::string &out)
{
    out.clear();
    for (unsigned char ch : text) {
        uint32_t cp = ch >= 0x80 && ch < 0xA0 ? kHigh[ch - 0x80] : ch;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out.c_str();
}

}  // namespace

extern "C" int16_t VtssSaveXlsx(int32_t handle, const char *path)
{
    const vtss::Sheet *s = vtss::findSheet(handle);
    if (!s)
        return VTSS_ERROR_SHEET;
    const vtss::Extent e = vtss::fileExtent(*s);
    if (!path || e.rows + 1 > LXW_ROW_MAX || e.columns + 1 > LXW_COL_MAX)
        return VTSS_ERROR_FILE;

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path, &options);
    if (!book)
        return VTSS_ERROR_FILE;
    lxw_worksheet *ws = workbook_add_worksheet(book, "Sheet1");
    bool ok = ws != nullptr;
    std::string buffer;
    auto put = [&](uint32_t r, uint32_t c, std::string_view text) {
        if (ok && !text.empty())
            ok = worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), utf8(text, buffer), nullptr) ==
                 LXW_NO_ERROR;
    };
    for (const auto &[column, width] : s->widths)
        if (ok && column <= e.columns)
            ok = worksheet_set_column(ws, column, column, width / 256.0, nullptr) == LXW_NO_ERROR;
    put(0, 0, s->corner);
    for (const auto &[column, text] : s->columnHeadings)
        put(0, column, text);
    for (uint32_t r = 1; ok && r <= e.rows; ++r) {
        auto heading = s->rowHeadings.find(static_cast<uint16_t>(r));
        if (heading != s->rowHeadings.end())
            put(r, 0, heading->second);
        for (uint32_t c = 1; ok && c <= e.columns; ++c) {
            const vtss::Cell *cell = s->cell(static_cast<uint16_t>(r), static_cast<uint16_t>(c));
            if (!cell)
                continue;
            if (cell->type == VTSS_TYPE_NUMBER)
                ok = worksheet_write_number(ws, r, static_cast<lxw_col_t>(c), cell->number, nullptr) ==
                     LXW_NO_ERROR;
            else
                put(r, c, cell->text);
        }
    }
    // The workbook is closed (and freed) whatever happened above.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    return ok && closed ? VTSS_OK : VTSS_ERROR_FILE;
}
