// Whole tables into sheets and sheets into tables, cell by cell through the spreadsheet
// DLL's operations. Table line r, column c is sheet row r, column c, from 1; table
// column 0 is never transferred and line 0 only as column headings.
#ifndef KOLTRA_BRIDGE_TRANSFER_H
#define KOLTRA_BRIDGE_TRANSFER_H

#include <cstdint>
#include <string_view>

#include "koltra_abi.h"
#include "table/table.h"

namespace koltra::bridge {

// Transfer options: flags in the high 16 bits, the number of progress steps (signed;
// 0 or less for none) in the low 16 bits.
enum TransferFlag : uint32_t {
    kNumbers = 0x10u << 16,  // plain-number texts go as numbers, the rest as texts
    kWidths = 0x20u << 16,   // column widths from the longest texts
    kTitles = 0x40u << 16,   // line 0 becomes the column headings
};

// Called with 1, 2, 3, ... as a copy advances.
using ProgressCallback = void (*)(uint32_t step);

// Copies lines 1..lines() of the table into the sheet (nothing at all for a table
// without lines), sizing the sheet to the table first. Statuses are not looked at: a
// cell the sheet refuses is left out. The copy lets messages through at its progress
// steps, and a window procedure may then delete the table: after each step the copy
// looks at `handle` (the table's) and, when it names no live table any more, stops at
// once without touching the table again and gives false.
bool copyTableToSheet(int32_t sheet, uint32_t options, ProgressCallback progress, const Table &table,
                      KoltraTable handle);

// Makes the table as large as the sheet's last row and column and copies every
// non-empty cell; a number 0 stays empty, other numbers become text with
// maxDecimalsFromSheet decimals (which goes back to -1 afterwards). Gives the rows
// copied; 0, with the table and the decimals untouched, for an empty sheet. The table
// is a new one no program has a handle of yet, so no window procedure can delete it.
uint16_t copySheetToTable(int32_t sheet, int16_t steps, ProgressCallback progress, Table &table);

// True for a text that reads as a plain decimal number: an optional sign followed by at
// least one character, and then only digits with at most one point (a lone "." counts,
// as 0). The first character must not be above "9".
bool isPlainNumber(std::string_view text);

// The decimals for numbers read from a sheet: -1 (up to 15) until set, and again after
// each copy that found cells.
int16_t setMaxDecimalsFromSheet(int16_t decimals);
int16_t maxDecimalsFromSheet();

// Sheet width (a character count in the high byte) for a column whose longest text has
// `longest` characters: four characters more; from 252 characters on, 255 (65280).
uint16_t sheetColumnWidth(int16_t longest);

// Where progress steps come, for `total` lines in `steps` steps: every ceil(total/steps)
// lines; never for steps <= 0.
class Progress {
public:
    Progress(uint32_t total, int16_t steps, ProgressCallback callback);
    // Called at each line from 1 on; true when a step was taken there.
    bool at(uint32_t line)
    {
        if (line < threshold_)
            return false;
        callback_(++step_);
        threshold_ += stride_;
        return true;
    }

private:
    ProgressCallback callback_;
    uint32_t stride_ = 0, threshold_ = 0, step_ = 0;
};

}  // namespace koltra::bridge

#endif
