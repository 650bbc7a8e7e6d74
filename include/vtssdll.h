/*
 * vtssdll.h - libvtssdll.so, the in-memory spreadsheet that KOLTRAVTSS transfers tables
 * to and from.
 *
 * A sheet is made and freed by the calling program and named by a 32-bit handle. Its
 * operations are reached by ordinal through VtssProcByOrdinal, as the bridge imports
 * them; the typedefs below give each one's type. The file functions let a person open
 * what a transfer produced.
 *
 * Conventions, settled once:
 *  1. Rows and columns count from 1 up to the sheet's row and column counts (65535 each
 *     for a new sheet; ordinals 182 and 183 change them, dropping what lies beyond).
 *     Row and column 0 are not cells: headings have their own operations.
 *  2. A cell is empty, a number (type VTSS_TYPE_NUMBER = 1) or a text (type
 *     VTSS_TYPE_TEXT = 2); setting the empty text empties it. Numbers are finite.
 *  3. The last row and column (ordinals 84 and 82) are those of the highest non-empty
 *     cell: the greatest row holding one, the greatest column holding one; 0 for an
 *     empty sheet. Headings do not count.
 *  4. A number's text is its shortest decimal form that reads back as the same number
 *     ("2.5", "1e+21"); an empty cell's text and number are "" and 0.
 *  5. Texts are bytes (Latin-1 as the libraries hold them), copied in; a null text is
 *     the empty text. A buffer of `size` bytes receives at most size - 1 bytes and a 0;
 *     a size of 0 writes nothing.
 *  6. Every operation gives a 16-bit status: VTSS_OK (0), VTSS_ERROR_SHEET for a handle
 *     that is no sheet, VTSS_ERROR_ARGUMENT for a row, column or count out of range, a
 *     null pointer where a result goes, or a number that is not finite. When the status
 *     is not VTSS_OK nothing is written, neither in the sheet nor in a buffer.
 *  7. One thread, like the libraries that call it.
 */
#ifndef VTSSDLL_H
#define VTSSDLL_H

#include <stdint.h>

#if defined(__GNUC__)
#define VTSS_API __attribute__((visibility("default")))
#else
#define VTSS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { VTSS_OK = 0, VTSS_ERROR_SHEET = 20001, VTSS_ERROR_ARGUMENT = 20002, VTSS_ERROR_FILE = 20003 };
enum { VTSS_TYPE_EMPTY = 0, VTSS_TYPE_NUMBER = 1, VTSS_TYPE_TEXT = 2 };

/* The operations by ordinal, with their arguments in order. */
enum {
    VTSS_GET_LAST_COLUMN = 82,     /* sheet, uint16_t *column */
    VTSS_GET_LAST_ROW = 84,        /* sheet, uint16_t *row */
    VTSS_GET_NUMBER = 90,          /* sheet, row, column, double *value */
    VTSS_GET_TEXT = 122,           /* sheet, row, column, buffer, size */
    VTSS_GET_TYPE = 125,           /* sheet, row, column, int16_t *type */
    VTSS_SET_COLUMN_HEADING = 160, /* sheet, column, text */
    VTSS_SET_COLUMN_WIDTH = 161,   /* sheet, first column, last column, width, 0 */
    VTSS_SET_COLUMNS = 182,        /* sheet, count */
    VTSS_SET_ROWS = 183,           /* sheet, count */
    VTSS_SET_NUMBER = 186,         /* sheet, row, column, value */
    VTSS_SET_ROW_HEADING = 211,    /* sheet, row, text */
    VTSS_SET_TEXT = 224,           /* sheet, row, column, text */
    VTSS_SET_CORNER_HEADING = 226, /* sheet, text */
    VTSS_SET_READY = 227,          /* sheet, 1: the sheet is sized; no effect here */
    VTSS_GET_ROW_HEADING = 296,    /* sheet, row, buffer, size */
    VTSS_GET_COLUMN_HEADING = 297, /* sheet, column, buffer, size */
    VTSS_GET_CORNER_HEADING = 309  /* sheet, buffer, size */
};

typedef int16_t (*VtssGetExtentProc)(int32_t sheet, uint16_t *last);
typedef int16_t (*VtssGetNumberProc)(int32_t sheet, uint16_t row, uint16_t column, double *value);
typedef int16_t (*VtssGetTextProc)(int32_t sheet, uint16_t row, uint16_t column, char *buffer, uint16_t size);
typedef int16_t (*VtssGetTypeProc)(int32_t sheet, uint16_t row, uint16_t column, int16_t *type);
typedef int16_t (*VtssSetHeadingProc)(int32_t sheet, uint16_t index, const char *text);
/* The width is a character count times 256 (the count in the high byte). */
typedef int16_t (*VtssSetColumnWidthProc)(int32_t sheet, uint16_t first, uint16_t last, uint16_t width,
                                          uint16_t reserved);
typedef int16_t (*VtssSetCountProc)(int32_t sheet, uint16_t count);
typedef int16_t (*VtssSetNumberProc)(int32_t sheet, uint16_t row, uint16_t column, double value);
typedef int16_t (*VtssSetTextProc)(int32_t sheet, uint16_t row, uint16_t column, const char *text);
typedef int16_t (*VtssSetCornerHeadingProc)(int32_t sheet, const char *text);
typedef int16_t (*VtssSetReadyProc)(int32_t sheet, uint16_t one);
typedef int16_t (*VtssGetHeadingProc)(int32_t sheet, uint16_t index, char *buffer, uint16_t size);
typedef int16_t (*VtssGetCornerHeadingProc)(int32_t sheet, char *buffer, uint16_t size);

/* The operation with this ordinal, to be cast to its type above; null for an ordinal
   not in the table. */
VTSS_API void *VtssProcByOrdinal(uint16_t ordinal);

/* A new empty sheet (never 0); 0 when refused. */
VTSS_API int32_t VtssNewSheet(void);
/* Frees a sheet; an unknown handle does nothing. */
VTSS_API void VtssFreeSheet(int32_t sheet);

/* A column's width as set by ordinal 161; -1 for an unknown sheet or a column out of
   range, 0 for a column never set. */
VTSS_API int32_t VtssColumnWidth(int32_t sheet, uint16_t column);
/* Operations called by ordinal so far, on any sheet (for tests). */
VTSS_API uint32_t VtssCalls(void);

/* Files. Each gives VTSS_OK, or VTSS_ERROR_SHEET / VTSS_ERROR_FILE.
 *
 * Both formats hold the sheet as a grid whose first row holds the corner and the column
 * headings and whose first column holds the row headings, so that sheet cell (r, c)
 * sits at file row r + 1, column c + 1 (counting from 1); the grid reaches the last
 * cell or heading. .xlsx: one worksheet "Sheet1", texts converted from Windows-1252
 * to UTF-8, widths in characters. CSV: comma-separated, CRLF line ends, Latin-1 bytes;
 * a number is written unquoted in its shortest form, a text in quotes when it holds a
 * comma, quote, CR or LF, would read as a number or is empty at a heading.
 * VtssLoadCsv replaces the sheet's cells and headings (its counts and widths stay):
 * an unquoted field that is a decimal number (optional sign, digits with at most one
 * point, optional exponent) becomes a number, every other non-empty field a text. A
 * file with more rows or columns than the sheet holds, or an unterminated quote, is
 * refused with VTSS_ERROR_FILE and the sheet is left as it was. */
VTSS_API int16_t VtssSaveXlsx(int32_t sheet, const char *path);
VTSS_API int16_t VtssSaveCsv(int32_t sheet, const char *path);
VTSS_API int16_t VtssLoadCsv(int32_t sheet, const char *path);

#ifdef __cplusplus
}
#endif

#endif
