/*
 * Finds an export's address by ordinal with a linear scan; the first matching row wins.
 */
#include "host/export_table.h"

namespace koltra {

KoltraProc procByOrdinal(const KoltraExport *rows, size_t count, uint16_t ordinal)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].ordinal == ordinal)
            return rows[i].address;
    // An unknown ordinal, or an empty table, gives null.
    return nullptr;
}

}  // namespace koltra
