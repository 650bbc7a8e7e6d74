// KOLTRA's export table and exit procedure: the one place that gathers the export
// lists of every subsystem, so that no subsystem depends on the others.
#include "host/export_table.h"
#include "koltra.h"

namespace {

#define KOLTRA_EXPORT KOLTRA_EXPORT_ROW
const KoltraExport exportTable[] = {
#include "koltra/exports.def"
#include "table/exports.def"
#include "text/exports.def"
#include "date/exports.def"
#include "check/exports.def"
#include "system/exports.def"
};
#undef KOLTRA_EXPORT

}  // namespace

extern "C" {

int16_t WEP(int16_t) { return 1; }

KoltraProc KoltraProcByOrdinal(uint16_t ordinal) { return koltra::procByOrdinal(exportTable, ordinal); }

const KoltraExport *KoltraExportTable(uint16_t *count) { return koltra::exportRows(exportTable, count); }

}  // extern "C"
