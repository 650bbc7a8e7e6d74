// Tables made from text already in memory: a text cut at a separator into one line
// per field, and the process environment as names and values.
//
// Both fill a table the caller owns (usually one just made) and report nothing else:
// a table that cannot get its lines is left without them.
#ifndef KOLTRA_TABLE_SPLIT_H
#define KOLTRA_TABLE_SPLIT_H

#include <cstdint>
#include <string_view>

#include "table/table.h"

namespace koltra {

// Cuts `text` into one line per field, in one column, lines from 1. Every occurrence
// of `separator` separates (0: the whole text is one field) except inside a field
// that opens with a double quote right after a separator; such a field is stored
// without its quotes, doubled quotes inside becoming one (as pickQuotedField). A text
// ending in the separator makes no line for the empty field after it. An empty text
// gives no lines and no columns. The text is read up to String::kMaxLength bytes.
void splitTextIntoTable(std::string_view text, uint8_t separator, Table &table);

// The environment (GetDOSEnvironment), one line per "NAME=value" text in its order:
// column 1 the name (up to the first "="), column 2 the rest after it (further "="
// kept; empty without "="). At most Table::kMaxLines texts are taken. The line count.
uint16_t readEnvironment(Table &table);

}  // namespace koltra

#endif
