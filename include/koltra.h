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

/* Positions are 1-based and bytes compare exactly. A separator code names its character
   by the low 8 bits of its absolute value: positive, every occurrence separates; negative,
   a run separates once and a leading run opens no field; 0, the whole text is one field. */

/* `length` characters at `position` (<= 0 counts from the end: -1 the last, 0 just past
   it); length 0 takes the rest, a negative length the characters ending at the position.
   Padded with spaces past the end; the part before the first character is dropped. */
KOLTRA_API HostString PICK(const char *text, int16_t position, int16_t length);
/* Field `field` of text; empty when missing or below 1. */
KOLTRA_API HostString PICKWORD(const char *text, int16_t field, int16_t separator);
/* `count` fields from `first` on (0: all the rest, at most 9999), joined by one separator
   character; with a negative code trailing separators go. Fields below 1 count as empty. */
KOLTRA_API HostString PICKWORDS(const char *text, int16_t first, int16_t count, int16_t separator);
/* target with source written over `length` characters at `position` (0: the source's
   length), padding with spaces; empty for a position below 1 or a negative length. */
KOLTRA_API HostString PLACE(const char *source, const char *target, int16_t position, int16_t length);
/* text without the first character of `character`: mode 1 leading, 2 trailing, 3 or -1
   both ends, above 3 everywhere; a mode of 256 or more is taken from its high byte. */
KOLTRA_API HostString STRIP(const char *text, const char *character, int16_t mode);

/* ---- Text: search, substitution, rearrangement ---- */

/* Position of pattern in text at or after `start` (0, 1 or negative: from the start);
   0 when absent or the pattern is empty. */
KOLTRA_API int16_t FIND(const char *pattern, const char *text, int16_t start);
/* text with the first occurrence of pattern at or after *position replaced. *position
   receives the position of the next occurrence after the replacement, or 0. A null
   position searches from the start and receives nothing. */
KOLTRA_API HostString SUBST(const char *pattern, const char *replacement, const char *text, int16_t *position);
/* text with every occurrence of pattern replaced, left to right, without overlaps.
   Replacing stops where the text would pass 32767 bytes; the rest stays unchanged. */
KOLTRA_API HostString SUBSTALL(const char *pattern, const char *replacement, const char *text);
/* text, laid out by letter pattern `from` ("YYYYMMDD"), rearranged into pattern `to`
   ("DD.MM.YYYY"): letters are characters from '@' up, the rest stay fixed. */
KOLTRA_API HostString SWAPSTR(const char *text, const char *from, const char *to);
/* text with the two characters of pair exchanged (one character: it becomes a 0 byte;
   empty: unchanged). */
KOLTRA_API HostString SWAPCHRS(const char *text, const char *pair);
/* code < 0: each character -code becomes CR LF (while the result stays within 32767
   bytes); code >= 0: each CR LF becomes the character code (a 0 byte for 0). */
KOLTRA_API HostString CRLF(const char *text, int16_t code);

/* ---- Number formatting ---- */

/* value rounded to `decimals` decimals (negative: 0), trailing zeros of the decimals
   dropped where the rounded value has none (1.995 -> "2"), no digit before the point
   below 1 (".50"). format: fill character, thousands separator, decimal separator
   (missing ones: space, comma, full stop). width > 0 groups thousands while the text is
   shorter than width, then fills in front to width; width < 0 fills to -width without
   grouping; a text already as wide is returned bare. */
KOLTRA_API HostString FORMNUM(double value, int16_t decimals, int16_t width, const char *format);
/* value with leading zeros to `digits` digits (1 to 9); plain decimal for negative
   values, values too long for the digits and other digit counts. */
KOLTRA_API HostString NUM0(int32_t value, int16_t digits);

/* ---- Dates ---- */

/* ---- Interest ---- */

/* ---- Check digits ---- */

/* Only the digits of a text count; other characters are skipped. Modulus 10 is the Luhn
   algorithm; modulus 11 weighs the digits 2, 3, ..., 7, 2, ... from the right, and its
   check character is '-' where no digit fits. */

/* text followed by its modulus-10 check character ("0" for the empty text); empty when
   the text is already 32767 bytes long. */
KOLTRA_API HostString MODULUS10(const char *text);
/* The modulus-10 check character of text, alone. */
KOLTRA_API HostString MODULUS10CALC(const char *text);
/* -1 when the last character is the modulus-10 check character of the rest, else 0
   (0 for the empty text). */
KOLTRA_API int16_t MODULUS10VALID(const char *text);
/* text followed by its modulus-11 check character; empty when the text is already 32767
   bytes long. */
KOLTRA_API HostString MODULUS11(const char *text);
/* The modulus-11 check character of text, alone. */
KOLTRA_API HostString MODULUS11CALC(const char *text);
/* -1 when the last character is the modulus-11 check character of the rest, else 0. */
KOLTRA_API int16_t MODULUS11VALID(const char *text);

/* ---- Ciphers ---- */

#ifdef __cplusplus
}
#endif

#endif
