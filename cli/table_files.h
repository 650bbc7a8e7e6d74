// Table files for the koltra tool: reading any of them whole into a table, and writing
// a table as CSV, a binary table file, plain text or an .xlsx workbook. Nothing is lost
// quietly: a field the target cannot hold, a cut file or a limit of the tables is a
// Failure naming the file, the line and the limit.
#ifndef KOLTRA_CLI_TABLE_FILES_H
#define KOLTRA_CLI_TABLE_FILES_H

#include <string>

#include "cli/support.h"
#include "cli/text_encoding.h"

namespace cli {

// Kinds of table file, numbered as the library's reader numbers them.
enum Kind { kKindPlain = 0, kKindBinary = 1, kKindSeparated = 2, kKindTitled = 4 };

struct TableSource {
    std::string path;        // "-" for standard input
    int kind = -1;           // -1: a binary table file by its magic number, else separated
    std::string separator;   // empty: "," for a .csv name, ";" otherwise
    bool titles = false;     // separated text whose first line holds the column titles
    bool legacy = false;     // separated text by the library's own rules, not CSV
    Encoding encoding = Encoding::kUtf8;
};

// The table the file holds; *kind receives the kind that was read. The table has a
// title line (line 0) only for kKindTitled.
KoltraTable readTable(const TableSource &s, int *kind);

// The separator byte of separated text from `s` (its option, else from its name).
char separatorOf(const TableSource &s);
// The separator option's byte ("tab" and "\t" give a tab); 0 for none.
char separatorNamed(const std::string &option, Encoding e);

struct TableTarget {
    std::string path;              // "-" for standard output
    std::string format;            // csv, bin, text or xlsx
    char separator = ',';          // of csv
    bool titles = false;           // line 0 holds column titles
    Encoding encoding = Encoding::kUtf8;
};

void writeTable(const OwnedTable &t, const TableTarget &target);

}  // namespace cli

#endif
