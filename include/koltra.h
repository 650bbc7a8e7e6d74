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

/* Inserts one empty line before `line` (1 to last + 1; last + 1 appends). Returns 1;
   an invalid line, more than 65535 lines or no memory raise error 51 and change
   nothing. */
KOLTRA_API int16_t ITABINSERTLINE(KoltraTable table, int16_t line);
/* Inserts `count` empty lines before `line`; as ITABINSERTLINE (count 0 raises 51). */
KOLTRA_API int16_t ITABINSERTLINES(KoltraTable table, int16_t line, int16_t count);
/* Removes a line; the lines after it move up. Nothing happens past the last line. */
KOLTRA_API void ITABREMOVELINE(KoltraTable table, int16_t line);
/* Removes `count` lines from `first` on; a count of 0 or past the end removes to the
   end. Removing every line from line 0 leaves no lines and line 0 empty. */
KOLTRA_API void ITABREMOVELINES(KoltraTable table, int16_t first, int16_t count);
/* Empties every cell of a line; the line stays. */
KOLTRA_API void ITABBLANKLINE(KoltraTable table, int16_t line);
/* Empties `count` lines from `first` on (0 or past the end: to the end). */
KOLTRA_API void ITABBLANKLINES(KoltraTable table, int16_t first, int16_t count);
/* Copies `count` lines of `source` from line `sourceFirst` into `destination` from
   line `first`, columns 1 up to the narrower table's last. The destination range is
   emptied first and the destination grows as needed. Returns the destination's line
   count. A count of 0 empties the destination from `first` to its end. Error 420 if
   either table is 0. */
KOLTRA_API int16_t ITABCOPY(KoltraTable source, int16_t sourceFirst, KoltraTable destination, int16_t first,
                            int16_t count);

/* ---- Tables: search ---- */

/* The first line from `first` on whose cell in `column` matches `text`, 0 if none.
   Rules: 0 the cell equals the text; 1024 the cell's first strlen(text) bytes are not
   below the text (byte order); 2048 the cell contains the text. An empty text, a
   column past the last or another rule find nothing. Case-sensitive. */
KOLTRA_API int16_t ITABFIND(KoltraTable table, const char *text, int16_t first, int16_t column, int16_t rule);
/* Bisection over lines 1..last of a column sorted by ITABFASTSORT ascending: the first
   line whose cell is not below `text` (the first of several equal ones), last + 1 if
   every cell is below, 1 for a table without lines. Empty cells at the top are
   skipped. */
KOLTRA_API int16_t ITABFINDGE(KoltraTable table, const char *text, int16_t column);

/* ---- Tables: sorting ---- */

/* Sorts lines 1..last by `column` in alphabetical order regardless of case and accent
   (AE, O-slash and A-ring after Z), with embedded numbers by value; upper case before
   lower case where all else is equal, and equal texts keep their order. A negative
   column -c sorts column c in descending order. Column 0 of every line receives the
   line's collation key. Shows the wait cursor. */
KOLTRA_API void ITABSMARTSORT(KoltraTable table, int16_t column);
/* Sorts lines 1..last by the raw bytes of `column` (unsigned byte order); a negative
   column -c sorts column c descending. Unallocated lines come first ascending, last
   descending. Equal cells may change order. Shows the wait cursor. */
KOLTRA_API void ITABFASTSORT(KoltraTable table, int16_t column);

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
