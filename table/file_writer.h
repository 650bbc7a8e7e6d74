// Writing a table to a file, by DOS name: as text lines or as the binary table file
// that kind 1 of the reader takes back.
#ifndef KOLTRA_TABLE_FILE_WRITER_H
#define KOLTRA_TABLE_FILE_WRITER_H

#include <cstdint>

#include "table/table.h"

namespace koltra {

// Write modes: the low 8 bits of ITABWRITE's mode.
enum WriteMode : uint8_t {
    kWriteLines = 0,      // column 1 of lines 1..n, each followed by CR LF
    kWriteTableFile = 1,  // the 9-byte header, then every cell of lines 1..n, columns 1..m
};

// Creates or empties the file and writes the table in `mode`; any other mode leaves
// the file empty. Line 0 and column 0 are never written. 0 on success; -1 when the
// file cannot be created, no buffer can be had, a write fails (other than for a full
// disk, which asks the user), or the user's program let the application go on after
// giving up on a full disk. Mode 1 refuses, before touching the file, a table with a
// cell of more than 255 bytes, which the format cannot hold.
int16_t writeTableFile(const char *dosName, int16_t mode, const Table &table);

}  // namespace koltra

#endif
