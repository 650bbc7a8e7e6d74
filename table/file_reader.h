// Reading text files and binary table files into a table, by DOS name.
//
// Every reader reads its file once, making each line's cells as it goes; the table is
// dimensioned at the end, when the line count is known. A read that fails leaves the
// table without lines and gives 0; the readers show nothing and raise nothing.
//
// Failures: a missing, unreadable or empty file (or a folder), no buffer, an unknown
// read kind, a line that does not fit with its LF in the 32000-byte buffer, more lines
// than a table holds (65535; kind 0 instead stops at 16128 lines), a binary table file
// shorter than its header or without the magic number.
#ifndef KOLTRA_TABLE_FILE_READER_H
#define KOLTRA_TABLE_FILE_READER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "table/table.h"

namespace koltra {

// Read kinds: the low 8 bits of ITABREAD's mode.
enum ReadKind : uint8_t {
    kReadPlainLines = 0,   // one line per table line, column 1; strip mode applies
    kReadTableFile = 1,    // the binary table file; strip mode on: trailing bytes <= 32 go
    kReadSeparated = 2,    // columns split at the separator, quote-aware
    kReadWithTitles = 4,   // as 2, the first line going to the title line 0
};

// Kind 0 keeps at most this many lines, as programs have always relied on.
constexpr uint32_t kPlainLinesCap = 16128;

// The binary table file: magic, widest cell (low 8 bits), columns, lines, 0; then the
// cells of lines 1.. as a length byte and the bytes.
constexpr uint16_t kTableFileMagic = 0x1ACB;
constexpr int kTableFileHeader = 9;

// Fills `table` from the file by read kind (mode bits 0-7). opt: bits 0-7 the
// separator byte (kinds 2 and 4; 128 and above splits at runs of the character
// 256 - s), bits 8-10 the strip mode for the space (kinds 0 and 1). The line count,
// 0 on failure.
uint16_t readTextFile(const char *dosName, int16_t mode, int16_t opt, Table &table);

// Fills `table` from a file of fixed-position columns described by a letter template
// (see parseColumnTemplate); each cell is stripped of spaces by mode opt / 256. The
// line count, 0 on failure or for a template without column letters.
uint16_t readTemplateFile(const char *dosName, std::string_view columnTemplate, int16_t opt, Table &table);

// ---- Pieces, for the readers and their tests ----

// A template column: 1-based start and width; start 0 when the letter is absent.
struct TemplateColumn {
    uint16_t start = 0;
    uint16_t width = 0;
};
constexpr int kTemplateColumns = 62;  // "A" (65) is column 1, "~" (126) column 62
// The first run of each letter from "A" to "~" gives its column's start and width;
// later runs of a letter and other characters are not read. columns[1..62] are
// filled; the result is the highest column named, 0 when none is.
int parseColumnTemplate(std::string_view columnTemplate, TemplateColumn (&columns)[kTemplateColumns + 1]);

// The number of columns a separated file gets from its first line: 1 + the bytes
// equal to s for s below 128 (quotes not considered); for s of 128 and above, 1 +
// the runs of the character 256 - s that open a field (none at the very start).
uint32_t separatedColumnCount(std::string_view firstLine, uint8_t s);

}  // namespace koltra

#endif
