// Directory listings into tables: one line per entry that a DOS wildcard pattern
// matches, in up to six columns, with the column titles in line 0.
//
// Listing mode (the low 4 bits of the mode word; the other bits are ignored):
//   0        6 columns   ordinary files (read-only and archive ones included)
//   1..6     that many   as 0
//   7        6 columns   ordinary, hidden and system files
//   8        6 columns   ordinary files and directories
//   9, 11-15 6 columns   directories only
//   10       6 columns   directories only, without the lines of "." and ".."
// Columns: 1 "File" the name before its first dot (the whole name with one column),
// 2 "Ext" what follows that dot, 3 "Size" bytes in decimal, 4 "Date" YYYYMMDD,
// 5 "Time" HH:MM:SS, 6 "Attr" the letters A, D, H, R, S at positions 1 to 5. A
// directory's name ends in "\"; "." and ".." stay whole in column 1. The file queries,
// the file search and the sound export read these columns, so they are fixed.
//
// Entries come from the DOS view's directory search (platform/dos_find.h), through one
// process-wide find state: a search is counted, then walked again to fill the table
// from the same snapshot. Nothing here is re-entrant, and no error is reported: a
// missing drive or folder, an unreadable folder or a pattern that matches nothing
// lists 0 entries.
#ifndef KOLTRA_TABLE_DIRECTORY_LISTING_H
#define KOLTRA_TABLE_DIRECTORY_LISTING_H

#include <cstdint>

#include "host/string.h"
#include "table/table.h"

namespace koltra {

// Fills `table` with the entries `pattern` matches under listing mode `mode`; the
// number of entry lines, at most 65535 (so read it as unsigned: 65535 comes back as
// -1). With nothing listed (an empty pattern, no match, a refused slot array) the
// result is 0 and the table is left as it was, unless the refusal came while
// redimensioning it. *complete (when given) becomes false when the heap refused any
// part of the listing (the slot array, a line, a cell, a name): the table may then
// lack lines or texts and must not be taken for the folder's listing.
int16_t ListDirectory(const String &pattern, int16_t mode, Table &table, bool *complete = nullptr);

// The walk ListDirectory is made of, over the process-wide find state.

// Starts a search for `pattern` with DOS attribute mask `attribute` and counts the
// matching entries (at most 65535); with the mask 0x10 exactly, only directories
// count. Leaves the search on its first entry, ready for nextEntryName.
uint16_t countEntries(const String &pattern, uint8_t attribute);
// The next entry's name, with "\" appended for a directory; empty after the last.
String nextEntryName();
// The current entry's size, and its date, time and attribute columns.
int32_t entrySize();
String entryDateText();
String entryTimeText();
String entryAttributeText();
// Ends the search and frees its snapshot (the find buffer stays as it was).
void endDirectorySearch();

}  // namespace koltra

#endif
