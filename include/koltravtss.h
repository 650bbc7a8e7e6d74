/*
 * koltravtss.h - the bridge library between tables and the in-memory spreadsheet.
 * Conventions: koltra_abi.h. Tables it makes are used and deleted through KOLTRA.
 */
#ifndef KOLTRAVTSS_H
#define KOLTRAVTSS_H

#include "koltra_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library lifecycle ---- */

/* Exit procedure, called when the library is unloaded. Always returns 1. */
KOLTRA_API int16_t WEP(int16_t systemExit);

/* ---- Export table ---- */

/* The address of the export with this ordinal, null if there is none. */
KOLTRA_API KoltraProc KoltravtssProcByOrdinal(uint16_t ordinal);
/* All exports; *count receives their number. */
KOLTRA_API const KoltraExport *KoltravtssExportTable(uint16_t *count);

#ifdef __cplusplus
}
#endif

#endif
