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

/* A new table of `lines` lines and `columns` columns, all cells empty. lines = 0 gives
   a table with only its title line. Both counts are unsigned 16-bit (-1 columns is
   65535). 0 when the table itself cannot be allocated; when
   only its array of lines is refused, a live table of 0 lines and no title line, whose
   cells read empty and ignore writes (ITABGETNUMLINES tells; delete it as usual). */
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
   count; 0 when memory was refused on the way (the lines that could be made are
   copied, the others left empty). A count of 0 empties the destination from `first`
   to its end. Error 420 if either table is 0. */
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
   line's collation key. When memory for the keys is refused the table is left exactly
   as it was: lines in their order, column 0 with its texts, unallocated lines still
   unallocated. Shows the wait cursor. */
KOLTRA_API void ITABSMARTSORT(KoltraTable table, int16_t column);
/* Sorts lines 1..last by the raw bytes of `column` (unsigned byte order); a negative
   column -c sorts column c descending. Unallocated lines come first ascending, last
   descending. Shows the wait cursor.
   Where lines with equal cells end: the sort is a fixed quicksort (the median of the
   first, middle and last line as pivot, lines equal to it gathered beside it), and
   such lines end where its swaps leave them as long as it needs at most
   16 * n * ceil(log2 n) + 1 000 000 comparisons for n lines, which every table of up
   to about 2000 lines does in any order, and tables in a random order do at any size.
   A table that would take it more (a sorted table with one line added on top, say)
   is sorted in O(n log n) time with lines with equal cells in their previous order.
   The sort needs 40 bytes a line of working memory (48 for such slow tables); when
   the heap refuses the first 40 it sorts the line slots in place by the same rule,
   except that past the budget lines with equal cells may then end in any order. */
KOLTRA_API void ITABFASTSORT(KoltraTable table, int16_t column);

/* ---- Tables: files ---- */
/* File names are DOS names ("C:\\DATA\\LIST.TXT", drives as set up by KOLTRA_DRIVE_x).
   A line ends at LF; a CR right before the LF (or ending the file) is dropped, any
   other byte is text. A line longer than 31999 bytes (with its LF, 32000) fails the
   read. The readers show the wait cursor and give a new table, or 0 (with no table
   left behind) when nothing could be read: a missing, unreadable or empty file, an unknown kind, a line too
   long, more than 65535 lines. */

/* Reads a file into a new table by kind (mode bits 0-7):
     0 each line into column 1 of lines 1.. (at most 16128 lines);
     1 the binary table file ITABWRITE mode 1 writes;
     2 fields at the separator into columns 1.. of lines 1..; the first line's
       separators give the column count; a field opening with a double quote right
       after a separator may hold separators and loses its quotes;
     4 as 2, the first line going to the title line 0.
   opt bits 0-7: the separator byte (128 and above: runs of character 256 - s split
   once); bits 8-10: the strip mode for spaces (kind 0; kind 1 strips trailing bytes
   up to 32 when it is not 0): 1 leading, 2 trailing, 3 both ends, 4-7 every space.
   A negative mode lists the entries the pattern fileName matches, as ITABDIR with
   opt as its listing mode, but gives 0 when nothing matches. */
KOLTRA_API KoltraTable ITABREAD(const char *fileName, int16_t mode, int16_t opt);
/* Reads fixed-position columns described by a template: each character from "A"
   (column 1) to "~" (column 62) marks its column's positions (its first run counts);
   other characters mark positions not read. Each cell is stripped of spaces by mode
   opt / 256. 0 for a template without column characters. */
KOLTRA_API KoltraTable ITABREADFMT(const char *fileName, const char *columnTemplate, int16_t opt);
/* ITABREADFMT with spaces stripped at both ends of every cell. */
KOLTRA_API KoltraTable ITABREADFIXEDRECLENFILE(const char *fileName, const char *columnTemplate);
/* Creates or empties the file and writes the table: mode 0 column 1 of lines 1..n,
   each followed by CR LF; mode 1 the binary table file (lines 1..n, columns 1..m);
   other modes leave the file empty. When the disk is full the user is asked to free
   space and retry, or the application ends (runtime error 17). 0 on success; -1 when
   the file cannot be created or written (a folder, a FIFO, a socket: only regular files
   and character devices are written, and the call never waits), when the handle names
   no table (runtime error 420 too), or mode 1 meets a cell over 255 bytes (the file is
   then not touched). */
KOLTRA_API int16_t ITABWRITE(KoltraTable table, const char *fileName, int16_t mode, int16_t reserved);

/* ---- Tables: from texts and the environment ---- */

/* A new table of one column with one line per field of `text` cut at the first
   character of `separator` (empty: the whole text is one line). A separator inside a
   field that opens with a double quote right after a separator does not cut; such a
   field loses its quotes and doubled quotes in it become one. A text ending in the
   separator has no line after it. An empty text gives a table without lines or
   columns. 0 only when out of memory. */
KOLTRA_API KoltraTable ITABFROMSTRING(const char *text, const char *separator);
/* A new table of the environment, one line per variable in its order: column 1 the
   name, column 2 the value (everything after the first "="). 0 only when out of
   memory. */
KOLTRA_API KoltraTable ITABENVLIST(void);
/* A new table of one column with the elements of the variable `name` (exact, case
   counts) cut at ";", each ending in a backslash (an empty element becomes "\"); no
   line for a final ";". 0 when no variable has that name. */
KOLTRA_API KoltraTable ITABENVSTRING(const char *name);

/* ---- Tables: directory listings ---- */

/* A new table listing the entries that a DOS wildcard pattern ("C:\DATA\*.TXT")
   matches, one line per entry, titles in line 0. Mode (its low 4 bits): 0 six columns
   of ordinary files; 1..6 that many columns; 7 hidden and system files too; 8 files and
   directories; 9, 11..15 directories only; 10 directories without "." and "..".
   Columns: File, Ext, Size, Date (YYYYMMDD), Time (HH:MM:SS), Attr (letters A D H R S
   at positions 1..5); a directory's name ends in "\". Drive letters name host folders
   (KOLTRA_DRIVE_A..Z; C: is "/"), names match without regard to case, entries come in
   byte order of their names. A table without lines when nothing matches; 0 when no
   table could be made or memory for any part of the listing was refused (a listing
   short of a line or a text is never handed out). `reserved` is ignored. Shows the
   wait cursor. */
KOLTRA_API KoltraTable ITABDIR(const char *pattern, int16_t reserved, int16_t mode);
/* ---- Tables: grid control ---- */

/* Shows the table in the grid control owning the window in the low 16 bits of `window`,
   through the host's control services: the grid gets lines + 1 rows and columns + 1
   columns, row 0 the title line, column 0 the line numbers, each column j a width of
   (longest cell of lines 1 on + 1) x 140 units (at most 65535); table column 0 is not
   shown. 0 when every property was set, otherwise the status of the property call that
   failed, where the copy stopped. */
KOLTRA_API int16_t ITABCOPYTOGRID(KoltraTable table, int32_t window);

/* ---- Tables: file version information ---- */

/* A new table of 3 columns describing a file, titles in column 1: 1 Name and 2 Path
   (upper case), 3..6 Ver1..Ver4 (file version high and low pair, product version high
   and low pair, each "high.low"), 7 Type (text; column 3 "type.subtype"), 8 Flag
   (words; column 3 the flags), 9 OS (text; column 3 the number), 10 Language (name;
   column 3 the identifier), 11 Size, 12 Date (YYYYMMDD), 13 Time ("HHMMSS "), 14 Attr,
   and with a version resource 15..26 the twelve standard strings of the block
   "040904E4". Without a version resource Ver1 is "0." and Ver2 "0.0" followed by the
   date and time; one that cannot be read leaves lines 3 to 10 empty. The file is
   looked for at the name (completed like FULLPATH), then in the system directory,
   then in each PATH element; hidden and system files count. 0 when it is nowhere. */
KOLTRA_API KoltraTable ITABFILEINFO(const char *fileName);
/* The file version as one text: Ver1, then the digits of Ver2 read as a number times
   0.001, without the point (3.10.0.103 gives "3.10000103"); "" when not found. */
KOLTRA_API HostString FILEGETVERSION(const char *fileName);
/* The full path, upper case, where ITABFILEINFO finds the file; "" when not found. */
KOLTRA_API HostString FILEFINDPATH(const char *fileName);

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
/* A day number counts days with 1 January 1800 as day 1 (proleptic Gregorian). A
   layout marks the year, month and day digits of a date text with runs of Y, M and D,
   in either case ("DD.MM.YYYY", "yymmdd"); other characters below code 64 are fixed.
   Date texts are read by position and must follow their layout. Day numbers of 0 and
   below, and above 2994988 (31 December 9999), answer 1 January 1800. */

/* The day number of a date text; fields are not validated (day 0 is the last day of
   the month before, 31 February is 3 March). A missing letter reads as 0. */
KOLTRA_API int32_t GETDAYNUMBER(const char *date, const char *layout);
/* Days from the first date to the second (positive when the second is later). flags:
   1 counts by the European 30/360 rule. A day outside 1..31 or a month outside 1..12
   gives -1 and raises runtime error 290, unless flags has 16384. */
KOLTRA_API int32_t GETNUMDAYS(const char *first, const char *second, const char *layout, int16_t flags);
/* Stores year, month, day and day of the year of a day number through the non-null
   pointers and returns the day. Out of range: 1800, 1, 1, day of the year 0, *reserved
   0, result 0; *reserved is otherwise left unchanged. */
KOLTRA_API int16_t GETDATEINFO(int32_t dayNumber, int16_t *year, int16_t *month, int16_t *day,
                               int16_t *reserved, int16_t *dayOfYear);
/* year * 10000 + month * 100 + day of a day number (18000101 out of range). */
KOLTRA_API int32_t GETDATELONG(int32_t dayNumber);
/* A day number as a date text in the layout: shorter runs keep the rightmost digits
   ("YY" the last two of the year), longer ones are padded with "0". */
KOLTRA_API HostString GETDATESTR(int32_t dayNumber, const char *layout);
/* YYMMDD to DDMMYY and back (characters 1 and 5, 2 and 6 exchanged); a text of fewer
   than 6 characters comes back unchanged. */
KOLTRA_API HostString SWAPDATE(const char *text);

/* ---- Interest ---- */

/* Simple interest on *principal at *rate percent a year from the first date to the
   second (dates and flags as GETNUMDAYS: invalid dates count as -1 days). Year basis:
   flags 2 gives 360 days, else flags 4 gives 365, else 366 when the first date's year
   is a leap year and 365 otherwise ("YY" reads as a year from 0 to 99). A null
   pointer gives 0.0. */
KOLTRA_API double INTEREST(const char *first, const char *second, const char *layout, const double *principal,
                           const double *rate, int16_t flags);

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
/* Reversible keyed obfuscation of texts for compatibility with stored data, not
   protection for secrets. An empty text or a key of fewer than two characters
   encrypts to "". Decryption with a wrong key or of an altered text raises nothing:
   after at least half a second it returns base-32 digits (0-9, A-N, R-Y), as many as
   the base ciphertext has bytes. Fixed values of the format: docs/ciphers.md. */

/* The base ciphertext: n + ceil(n/6) + 2 bytes for a text of n characters. */
KOLTRA_API HostString ENCRYPT(const char *text, const char *key);
/* The text ENCRYPT was given; "" for "". */
KOLTRA_API HostString DECRYPT(const char *ciphertext, const char *key);
/* The base ciphertext recoded to bytes below 0x80: m + ceil(m/6) bytes for m base bytes. */
KOLTRA_API HostString ENCRYPT7(const char *text, const char *key);
/* The text ENCRYPT7 was given; "" for "" and for a single byte. */
KOLTRA_API HostString DECRYPT7(const char *ciphertext, const char *key);
/* The base ciphertext as base-32 digits: ceil(8m/5) for m base bytes. "" for a text
   of more than 3508 characters (a base ciphertext of 4096 bytes or more). */
KOLTRA_API HostString ENCRYPTZ(const char *text, const char *key);
/* The text ENCRYPTZ was given; other characters are not rejected but fail the check. */
KOLTRA_API HostString DECRYPTZ(const char *ciphertext, const char *key);

/* ---- Files: path names and file queries ---- */
/* Text arguments are DOS names: an optional drive letter and colon, components
   separated by backslashes. Drive letters name host folders (KOLTRA_DRIVE_A..Z; C: is
   "/"); the current drive and directory follow the process's working directory. */

/* The name completed to an absolute path without asking the disk: relative names from
   the drive's current directory, "." and ".." resolved (".." stays at the root), "/"
   becomes "\", no trailing backslash except at a root ("C:\"). An empty name gives
   the current directory. "\\SERVER\SHARE" is a root of its own. "" for a result
   longer than 254 characters. */
KOLTRA_API HostString FULLPATH(const char *name);
/* The same as FULLPATH. */
KOLTRA_API HostString FILEFIND(const char *name);
/* The drive and directories up to the last backslash after the first colon, with that
   backslash ("C:\DATA\"); the drive and colon alone ("C:"); "" for a bare name. */
KOLTRA_API HostString FILEGETPATH(const char *name);
/* What follows FILEGETPATH's part: the name with its extension. */
KOLTRA_API HostString FILEGETNAME(const char *name);
/* FILEGETNAME's text before its first period. */
KOLTRA_API HostString FILEGETFILENAME(const char *name);
/* FILEGETNAME's text between its first and second period ("" without a period). */
KOLTRA_API HostString FILEGETEXT(const char *name);

/* The file queries find ordinary files only (read-only ones included; no directories,
   hidden or system files); a pattern with wildcards answers for the first match in
   byte order of the names. A missing file gives 0 or "". */

/* -1 when at least one file matches, else 0. */
KOLTRA_API int16_t FILEEXIST(const char *name);
/* The last-write date as YYYYMMDD (local time; 1980..2107). */
KOLTRA_API HostString FILEGETDATE(const char *name);
/* The last-write time as HHMMSS, seconds even. */
KOLTRA_API HostString FILEGETTIME(const char *name);
/* The size in bytes, at most 2147483647. */
KOLTRA_API int32_t FILEGETSIZE(const char *name);
/* Attribute letters: A at position 1 (archive: every file), R at position 4
   (read-only: the owner may not write), spaces between, none after ("A", "A  R"). */
KOLTRA_API HostString FILEGETATTR(const char *name);
/* ---- System information ---- */
/* An information code: 1 screen width, 2 screen height, 3 colours, 4 free memory (KB),
   5 largest free block (KB), 6 current drive (1 = A). Codes 128 and up name a drive in
   their low 5 bits (1 = A, 0 = the current drive) and a query in the rest (bits 5 and
   6 ignored): 128 free KB, 256 total KB, 384 bytes per cluster, 512 bytes per sector,
   640 sectors per cluster, 768 free clusters, 896 total clusters (all 0 for a missing
   drive), 4224 drive type (2 removable, 3 fixed, 4 remote, 5 CD-ROM). Any other code
   gives -1. */
KOLTRA_API int32_t SYSINFONUM(int16_t code);
/* SYSINFONUM as decimal text, except for the text codes: 6 the current drive's letter,
   7 the Windows directory, 8 the system directory (both ending in one backslash);
   with a drive in the low 5 bits: 4096 its current directory ("C:\DATA\"), 4224
   "REMOVABLE", "FIXED", "CDROM", "REMOTE" or "?", 4352 the volume serial number
   ("1A2B-3C4D"), 4480 the volume label, 4608 its date ("YYYYMMDD"), 4736 its time
   ("HH:MM:SS"). */
KOLTRA_API HostString SYSINFO(int16_t code);

/* ---- Environment services ---- */

/* The value of `key` in `section` of a profile file, at most 299 bytes; "" when the
   file, section or key is missing. A file name without a folder lives in the Windows
   directory. Null pointers are passed on with their profile meaning: a null section
   gives the section names and a null key the key names of the section, each followed
   by a 0 byte. A file over 16 MB is not read (""). */
KOLTRA_API HostString INIFILEGETSTRING(const char *file, const char *section, const char *key);
/* Writes `value` under `key` in `section`, creating the file, section or key as needed
   and keeping every other line as it was (new lines end as the file's lines do); a null
   value deletes the key and a null key the section. Writers of one file, in any
   process, take turns, so none loses another's keys; the file keeps its owner, mode
   and links, and a symbolic link is written through. -1 when written, else 0 with
   errno telling why: a folder that does not exist (ENOENT), a file the caller may not
   write or that no one may (EACCES), a folder or FIFO (EISDIR, ENXIO), a file over
   16 MB (EFBIG), a full disk (ENOSPC), a name or value that cannot be written (EINVAL).
   A file name containing WIN.INI, in any case, tells every registered window of the
   change (WM_WININICHANGE with the section), whether or not the write succeeded. */
KOLTRA_API int16_t INIFILEPUTSTRING(const char *file, const char *section, const char *key, const char *value);
/* The running program's module name: its file name without extension, upper case, at
   most 8 characters; "?" when it cannot be found. */
KOLTRA_API HostString GETAPPNAME(void);
/* The class name of a window (at most 254 characters); "" for a handle that is no window, "()" for 0. */
KOLTRA_API HostString GETWINCLASSNAME(int16_t window);
/* A name starting with a character from '@' on names a wave file (found as named, or
   else in the Windows directory), which is played, giving the play call's result.
   Otherwise, and when no such file exists, a message beep chosen by the first
   character: '?' question, '!' exclamation, '*' asterisk, '.' hand, '-' the speaker,
   anything else the default sound; the result is then 0. */
KOLTRA_API int16_t SOUND(const char *name);
/* Writes the text and a line end to the debug output. */
KOLTRA_API void TRACE(const char *text);
/* Writes the text alone to the debug output. */
KOLTRA_API void TRACESTR(const char *text);
/* The text converted from the Windows character set to the DOS (OEM) one, same length. */
KOLTRA_API HostString ANSITOASCII(const char *text);
/* The text converted from the DOS (OEM) character set to the Windows one, same length. */
KOLTRA_API HostString ASCIITOANSI(const char *text);

#ifdef __cplusplus
}
#endif

#endif
