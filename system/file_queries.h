// One file's existence, date, time, size and attributes, read from a one-entry
// directory listing (table/directory_listing.h), so that each text is exactly what a
// listing shows in its column. Only ordinary files (read-only and archive ones
// included) are found: directories, hidden and system files are not. A pattern with
// wildcards answers for the first match in the listing's order. A missing file gives
// false, the empty text or 0.
#ifndef KOLTRA_SYSTEM_FILE_QUERIES_H
#define KOLTRA_SYSTEM_FILE_QUERIES_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

bool fileExists(const String &pattern);
// YYYYMMDD.
String fileDate(const String &pattern);
// HHMMSS.
String fileTime(const String &pattern);
int32_t fileSize(const String &pattern);
// The letters A and R at positions 1 and 4, no trailing spaces.
String fileAttributes(const String &pattern);

}  // namespace koltra

#endif
