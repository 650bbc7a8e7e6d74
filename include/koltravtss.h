/*
 * koltravtss.h - the bridge library between tables and the in-memory spreadsheet.
 * Conventions: koltra_abi.h. Tables it makes are used and deleted through KOLTRA, and it
 * takes tables made by KOLTRA.
 *
 * A sheet is named by the spreadsheet DLL's 32-bit handle (vtssdll.h), passed through
 * unchanged; the DLL's statuses are not looked at except by VTSSPUT. Table line r,
 * column c is sheet row r, column c, from 1; table column 0 is never transferred.
 *
 * Every transfer runs busy: the mouse is captured for the active window, a busy cursor
 * shows, and at each of its progress steps (8 unless said otherwise, one every
 * ceil(lines / 8) lines) the stopwatch cursor moves on one frame (cursors 101 to 113 of
 * this library) and one waiting message of the queue is dispatched; a system Close
 * command met there is dropped. The previous cursor comes back and the mouse is
 * released before the export returns.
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

/* ---- Table and sheet transfer ---- */

/* Copies the table into the sheet: plain numbers (an optional sign, digits, at most one
   point) as numbers, other cells as texts, line 0 as the column headings, each column's
   width from its longest text (headings included) plus 4 characters. The sheet's row
   and column counts become the table's. A table without lines writes nothing. Shows
   the stopwatch, or the system hourglass while the stopwatch is switched off. */
KOLTRA_API void ITABCOPYTOVTSS(KoltraTable table, int32_t sheet);
/* As ITABCOPYTOVTSS without the headings (widths from lines 1 on), always with the
   stopwatch. */
KOLTRA_API void ITABCOPYDATATOVTSS(KoltraTable table, int32_t sheet);
/* As ITABCOPYDATATOVTSS with chosen options: options + 8 (as 32-bit values) gives the
   flags in its high 16 bits (0x10 numbers, 0x20 widths, 0x40 headings) and the number of
   progress steps in its low 16 bits (signed; 0 or less for none). */
KOLTRA_API void ITABTOVTSS(KoltraTable table, int32_t sheet, int32_t options);
/* A new table as large as the sheet's last row and column holding its cells: texts (at
   most 199 characters) as they are, numbers as decimal text (0 as an empty cell), with
   the decimals set by ITABSETMAXDECIMALSFROMVTSS for this copy only, otherwise up to 15.
   An empty sheet gives a table of 0 lines and 0 columns. 0 when no table can be made. */
KOLTRA_API KoltraTable ITABCOPYFROMVTSS(int32_t sheet);
/* Decimals for the numbers of the next ITABCOPYFROMVTSS that finds cells (-1: up to
   15); gives back the value. */
KOLTRA_API int16_t ITABSETMAXDECIMALSFROMVTSS(int16_t decimals);

/* ---- Single cells and headings ---- */

/* Sets the cell (row, column), or with column 0 the row's heading, with row 0 the
   column's heading, with both 0 the corner heading. Null text is empty (clearing the
   cell). Gives the DLL's status. */
KOLTRA_API int16_t VTSSPUT(int32_t sheet, int16_t row, int16_t column, const char *text);
/* The text of the cell or heading addressed as by VTSSPUT, at most 254 characters;
   empty when the DLL gives nothing. */
KOLTRA_API HostString VTSSGET(int32_t sheet, int16_t row, int16_t column);
/* Switches the stopwatch animation and with it the message pump of later transfers on
   (non-zero, the start) or off (0); gives back the flag. */
KOLTRA_API int16_t ITABVTSSCLOCK(int16_t flag);

/* ---- Export table ---- */

/* The address of the export with this ordinal, null if there is none. */
KOLTRA_API KoltraProc KoltravtssProcByOrdinal(uint16_t ordinal);
/* All exports; *count receives their number. */
KOLTRA_API const KoltraExport *KoltravtssExportTable(uint16_t *count);

#ifdef __cplusplus
}
#endif

#endif
