// Export tables: each library lists its exports by ordinal and name, as the Windows
// loader offered them, and answers lookups by ordinal.
//
// Each subsystem folder lists its own exports in an `exports.def` file of rows
//     KOLTRA_EXPORT(ordinal, NAME)
// which the library's table file includes.
#ifndef KOLTRA_HOST_EXPORT_TABLE_H
#define KOLTRA_HOST_EXPORT_TABLE_H

#include <cstddef>

#include "koltra_abi.h"

namespace koltra {

KoltraProc procByOrdinal(const KoltraExport *rows, size_t count, uint16_t ordinal);

// The rows of a library's table, with their number in *count (when given).
template <size_t N>
const KoltraExport *exportRows(const KoltraExport (&rows)[N], uint16_t *count)
{
    if (count)
        *count = static_cast<uint16_t>(N);
    return rows;
}

template <size_t N>
KoltraProc procByOrdinal(const KoltraExport (&rows)[N], uint16_t ordinal)
{
    return procByOrdinal(rows, N, ordinal);
}

}  // namespace koltra

#define KOLTRA_EXPORT_ROW(ordinal, name) {ordinal, #name, reinterpret_cast<KoltraProc>(&name)},

#endif
