/*
 * koltra.h - KOLTRA, the main library: tables of text cells, text and number
 * functions, dates and interest, check digits, ciphers, file and system services.
 *
 * Conventions (booleans, text, handles, who frees what, bad input): koltra_abi.h.
 * Line and column numbers are 1-based in ordinary use; line 0 is a title line and
 * column 0 holds the smart sort's keys, and both can be addressed. Lines are
 * unsigned 16-bit numbers: a negative line argument addresses lines above 32767.
 */
#ifndef KOLTRA_H
#define KOLTRA_H

#include "koltra_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library lifecycle ---- */

/* Exit procedure, called when the library is unloaded. Always returns 1; tables still
   alive are not released. */
KOLTRA_API int16_t WEP(int16_t systemExit);

/* ---- Export table ---- */

/* The address of the export with this ordinal, null if there is none. */
KOLTRA_API KoltraProc KoltraProcByOrdinal(uint16_t ordinal);
/* All exports; *count receives their number. */
KOLTRA_API const KoltraExport *KoltraExportTable(uint16_t *count);

/* ---- Tables: creation, cells, measures, the chain ---- */

/* A new table of `lines` lines and `columns` columns, all cells empty; 0 when out of
   memory. lines = 0 gives a table with only its title line. */
KOLTRA_API KoltraTable ITABNEW(int16_t lines, int16_t columns);
/* ITABNEW with one column. */
KOLTRA_API KoltraTable ITABNEWARRAY(int16_t lines);
/* Deletes the table *table and sets *table to 0. Returns 0. */
KOLTRA_API int16_t ITABDELETE(KoltraTable *table);
/* Stores text into a cell; ignored out of range. */
KOLTRA_API void ITABPUT(KoltraTable table, int16_t line, int16_t column, const char *text);
/* Stores text into column 1 of a line. */
KOLTRA_API void ITABPUTLINE(KoltraTable table, int16_t line, const char *text);
/* Stores an integer as decimal text. */
KOLTRA_API void ITABPUTINT(KoltraTable table, int16_t line, int16_t column, int16_t value);
/* Stores a long as decimal text. */
KOLTRA_API void ITABPUTLONG(KoltraTable table, int16_t line, int16_t column, int32_t value);
/* Stores *value as text with up to 15 decimals, trailing zeros cut (".25", "-.5").
   A null pointer stores nothing. */
KOLTRA_API void ITABPUTREAL(KoltraTable table, int16_t line, int16_t column, const double *value);
/* The text of a cell; empty out of range. */
KOLTRA_API HostString ITABGET(KoltraTable table, int16_t line, int16_t column);
/* The text of column 1 of a line. */
KOLTRA_API HostString ITABGETLINE(KoltraTable table, int16_t line);
/* The cell read as a decimal integer (blanks skipped, optional sign, digits up to the
   first other character; low 16 bits). 0 without digits. */
KOLTRA_API int16_t ITABGETINT(KoltraTable table, int16_t line, int16_t column);
/* The cell read as a decimal long (as ITABGETINT, 32 bits, wrapping). */
KOLTRA_API int32_t ITABGETLONG(KoltraTable table, int16_t line, int16_t column);
/* The cell read as a real (atof rules; 0.0 if it holds no number). */
KOLTRA_API double ITABGETREAL(KoltraTable table, int16_t line, int16_t column);
/* Number of lines (the highest line index). */
KOLTRA_API int16_t ITABGETNUMLINES(KoltraTable table);
/* Number of columns (the highest column index). */
KOLTRA_API int16_t ITABGETNUMCOLUMNS(KoltraTable table);
/* Approximate memory the table holds, in bytes. */
KOLTRA_API int32_t ITABGETSIZE(KoltraTable table);
/* Longest text in a column over lines 1..last; a negative column -c measures column
   c including the title line 0. */
KOLTRA_API int16_t ITABGETCOLWIDTH(KoltraTable table, int16_t column);
/* Number of live tables made by KOLTRA. */
KOLTRA_API int32_t ITABUSED(void);
/* The oldest live table made by KOLTRA, 0 if none. */
KOLTRA_API KoltraTable ITABCHAINGETFIRST(void);
/* The next newer table after `table`, 0 after the newest (and for 0 or a dead handle,
   without raising an error). */
KOLTRA_API KoltraTable ITABCHAINGETNEXT(KoltraTable table);
/* Deletes every live table made by KOLTRA, oldest first. 1 if there was one, else 0.
   Handles the program still holds become invalid. */
KOLTRA_API int32_t ITABDELETEALL(void);

/* ---- Tables: line editing and copying ---- */

/* ---- Tables: search ---- */

/* ---- Tables: sorting ---- */

/* ---- Text: fields and positions ---- */

/* ---- Text: search, substitution, rearrangement ---- */

/* ---- Number formatting ---- */

/* ---- Dates ---- */

/* ---- Interest ---- */

/* ---- Check digits ---- */

/* ---- Ciphers ---- */

#ifdef __cplusplus
}
#endif

#endif
