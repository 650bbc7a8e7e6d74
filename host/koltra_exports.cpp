// KOLTRA's export table and exit procedure.
#include "host/export_table.h"
#include "koltra.h"

namespace {

// Each row in the included .def files expands through KOLTRA_EXPORT into one KoltraExport entry of
// this array.
#define KOLTRA_EXPORT KOLTRA_EXPORT_ROW
const KoltraExport exportTable[] = {
#include "host/exports.def"
#include "table/exports.def"
#include "text/exports.def"
#include "date/exports.def"
#include "check/exports.def"
#include "system/exports.def"
};
#undef KOLTRA_EXPORT

// The row count is taken from the array's size, so it follows whatever the included files supply.
constexpr uint16_t exportCount = sizeof exportTable / sizeof exportTable[0];

}  // namespace

extern "C" {

int16_t WEP(int16_t) { return 1; }

KoltraProc KoltraProcByOrdinal(uint16_t ordinal) { return koltra::procByOrdinal(exportTable, exportCount, ordinal); }

const KoltraExport *KoltraExportTable(uint16_t *count)
{
    // A null count pointer is accepted; only the table's address is returned then.
    if (count)
        *count = exportCount;
    return exportTable;
}

}  // extern "C"
