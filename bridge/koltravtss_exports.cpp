// KOLTRAVTSS's export table and exit procedure.
#include "host/export_table.h"
#include "koltravtss.h"

namespace {

// Each line of exports.def expands through this macro into one table row; the macro is undefined
// right after the table.
#define KOLTRA_EXPORT KOLTRA_EXPORT_ROW
const KoltraExport exportTable[] = {
#include "bridge/exports.def"
};
#undef KOLTRA_EXPORT

}  // namespace

extern "C" {

int16_t WEP(int16_t) { return 1; }

// Looks the ordinal up in the table above.
KoltraProc KoltravtssProcByOrdinal(uint16_t ordinal) { return koltra::procByOrdinal(exportTable, ordinal); }

const KoltraExport *KoltravtssExportTable(uint16_t *count) { return koltra::exportRows(exportTable, count); }

}  // extern "C"
