// KOLTRAVTSS's export table and exit procedure.
#include "host/export_table.h"
#include "koltravtss.h"

namespace {

#define KOLTRA_EXPORT KOLTRA_EXPORT_ROW
const KoltraExport exportTable[] = {
#include "bridge/exports.def"
};
#undef KOLTRA_EXPORT

constexpr uint16_t exportCount = sizeof exportTable / sizeof exportTable[0];

}  // namespace

extern "C" {

int16_t WEP(int16_t) { return 1; }

KoltraProc KoltravtssProcByOrdinal(uint16_t ordinal)
{
    return koltra::procByOrdinal(exportTable, exportCount, ordinal);
}

const KoltraExport *KoltravtssExportTable(uint16_t *count)
{
    if (count)
        *count = exportCount;
    return exportTable;
}

}  // extern "C"
