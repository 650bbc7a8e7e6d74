// A table as an .xlsx workbook, made by the spreadsheet DLL (vtssdll.h).
#ifndef KOLTRA_CLI_XLSX_WRITER_H
#define KOLTRA_CLI_XLSX_WRITER_H

#include <string>

#include "cli/support.h"

namespace cli {

// Writes lines 1 to n (0 to n with `titles`) of the table so that the workbook's first
// row is the first line written and its column A the table's column 1: no empty row or
// column comes before the data. A cell goes in as a number only where the number's own
// text is the cell's text ("12", "-3.5"); every other cell is a text, so "002272", "+5"
// and "2.0" stay as they are. `path` is an Output path ("-" for standard output).
void writeXlsx(const OwnedTable &t, bool titles, const std::string &path);

}  // namespace cli

#endif
