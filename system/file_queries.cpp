// File queries over a temporary listing table.
#include "system/file_queries.h"

#include "table/directory_listing.h"
#include "table/table.h"
#include "text/convert.h"
#include "text/positions.h"

namespace koltra {

namespace {

// Line 1 of a listing in `mode` (which lists that many columns), read at its last
// column; the empty text when nothing matched. The temporary table is gone on return.
String firstEntryColumn(const String &pattern, int16_t mode)
{
    Table listing;
    ListDirectory(pattern, mode, listing);
    return listing.getCell(1, static_cast<uint16_t>(mode));
}

}  // namespace

bool fileExists(const String &pattern)
{
    Table listing;
    return ListDirectory(pattern, 0, listing) != 0;
}

String fileDate(const String &pattern) { return firstEntryColumn(pattern, 4); }

String fileTime(const String &pattern) { return stripChar(firstEntryColumn(pattern, 5), ':', 4); }

int32_t fileSize(const String &pattern) { return textToLong(firstEntryColumn(pattern, 3).data()); }

String fileAttributes(const String &pattern) { return firstEntryColumn(pattern, 6); }

}  // namespace koltra
