/*
 * hostrt.h - the host runtime that calls KOLTRA and KOLTRAVTSS.
 *
 * The libraries reach their host only through a table of four services, named here by
 * the index they had in the original host's service table:
 *
 *   79  create host string      bytes + 16-bit count -> new host string (a copy)
 *   85  raise runtime error     16-bit error number; the library then carries on and
 *                               returns its neutral result
 *   25  control from window     16-bit window handle -> 32-bit control handle
 *    4  set control property    control, property index, value -> 16-bit status
 *
 * A property value is a number or the address of a text or an array-property record.
 * On the old platform both fitted in 32 bits; here the value is as wide as an address.
 *
 * libhostrt.so provides a default table and the functions a calling program uses to
 * read and free the host strings that text exports return.
 *
 * Conventions:
 *  1. A host string belongs to the caller that received it; free it with
 *     HostStringFree. Freeing a null handle does nothing.
 *  2. The default error service remembers the last error number raised; HostTakeError
 *     returns it once and clears it.
 *  3. One thread: the libraries and this runtime are not meant to be called from
 *     several threads at once.
 */
#ifndef KOLTRA_HOSTRT_H
#define KOLTRA_HOSTRT_H

#include <stdint.h>

#if defined(__GNUC__)
#define HOSTRT_API __attribute__((visibility("default")))
#else
#define HOSTRT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handle of a host string. */
typedef struct HostStringRec *HostString;

/* The four services. Any entry left null falls back to the default one. */
typedef struct HostServiceTable {
    HostString (*createString)(const char *bytes, uint16_t count);               /* 79 */
    void (*raiseError)(int16_t number);                                          /* 85 */
    int32_t (*controlFromWindow)(uint16_t window);                               /* 25 */
    int16_t (*setControlProperty)(int32_t control, int16_t property, intptr_t value); /* 4 */
} HostServiceTable;

/* The service table the libraries call through. Never null, and the same address for
   the life of the process (installing services rewrites the table in place), so a
   library may look it up once and keep it. */
HOSTRT_API const HostServiceTable *HostServices(void);

/* Installs a program's own services (copied); null restores the defaults. */
HOSTRT_API void HostInstallServices(const HostServiceTable *table);

/* The default services, callable directly (for instance from an installed table
   that wraps them). */
HOSTRT_API HostString HostCreateString(const char *bytes, uint16_t count);
HOSTRT_API void HostRaiseError(int16_t number);

/* The bytes of s followed by a NUL byte; "" for a null handle. Valid until freed. */
HOSTRT_API const char *HostStringData(HostString s);
/* Number of bytes in s (the NUL is not counted); 0 for a null handle. */
HOSTRT_API uint16_t HostStringLength(HostString s);
/* Frees s; a null handle does nothing. */
HOSTRT_API void HostStringFree(HostString s);
/* Host strings made and not yet freed (for leak checks in tests). */
HOSTRT_API int32_t HostStringsAlive(void);

/* The last error raised through the default service 85 since the previous call,
   0 if none; the call clears it. */
HOSTRT_API int16_t HostTakeError(void);

/* ---- Grid controls -----------------------------------------------------------------
 * The default services 25 and 4 serve grid controls that a calling program makes for
 * window handles. A grid has rows and columns counted from 0, a width per column, a
 * current row and column, and a text per cell. Service 25 gives a grid window's control
 * handle (0 for a window without a grid); service 4 sets these properties of it: */
enum {
    HOST_GRID_TEXT = 22,         /* text of the current cell: address of a NUL-terminated text (null = empty) */
    HOST_GRID_ROWS = 23,         /* number of rows, 0 .. HOST_GRID_MAX_ROWS */
    HOST_GRID_COLUMNS = 24,      /* number of columns, 0 .. HOST_GRID_MAX_COLUMNS */
    HOST_GRID_ROW = 27,          /* current row, below the number of rows */
    HOST_GRID_COLUMN = 28,       /* current column, below the number of columns */
    HOST_GRID_COLUMN_WIDTH = 31, /* a column's width: address of a HostArrayProperty */
    HOST_GRID_MAX_ROWS = 1048576,
    HOST_GRID_MAX_COLUMNS = 16384,
    HOST_GRID_DEFAULT_WIDTH = 1000 /* width of a column that was never set */
};
/* Status values of service 4: 0 is success; a value out of range, an index record not of
   one index of type 2, or a text for a grid without cells gives HOST_STATUS_BAD_VALUE; a
   property not listed above HOST_STATUS_NO_PROPERTY; a control that is no grid
   HOST_STATUS_NO_CONTROL. Nothing changes when the status is not 0. */
enum { HOST_STATUS_NO_CONTROL = 91, HOST_STATUS_BAD_VALUE = 380, HOST_STATUS_NO_PROPERTY = 422 };

/* The record of an array property (31): the value, then one index of data type 2. */
typedef struct HostArrayProperty {
    int32_t value;
    int16_t indexCount; /* always 1 */
    int16_t indexType;  /* always 2 */
    int32_t index;      /* the column */
} HostArrayProperty;

/* Makes an empty grid of 2 rows and 2 columns for `window`, replacing one it had.
   -1 when made, 0 for window 0. */
HOSTRT_API int16_t HostGridCreate(uint16_t window);
/* Forgets the window's grid; a window without one does nothing. */
HOSTRT_API void HostGridDestroy(uint16_t window);
/* Rows and columns of the window's grid; -1 when it has none. */
HOSTRT_API int32_t HostGridRows(uint16_t window);
HOSTRT_API int32_t HostGridColumns(uint16_t window);
/* Width of a column; -1 for a column out of range or a window without a grid. */
HOSTRT_API int32_t HostGridColumnWidth(uint16_t window, int32_t column);
/* The current row and column; -1 when the window has no grid. */
HOSTRT_API int32_t HostGridCurrentRow(uint16_t window);
HOSTRT_API int32_t HostGridCurrentColumn(uint16_t window);
/* A cell's text ("" for a cell never written), null out of range or without a grid.
   Valid until the grid next changes. */
HOSTRT_API const char *HostGridCellText(uint16_t window, int32_t row, int32_t column);
/* The n-th property call from now (1 = the next) fails with `status` and changes
   nothing; n = 0 cancels. */
HOSTRT_API void HostGridFailCall(uint32_t n, int16_t status);
/* Property calls made through the default service 4 so far (for benchmarks and tests). */
HOSTRT_API uint32_t HostGridPropertyCalls(void);
/* The grid for a person to look at, as host strings the caller frees: text with the
   columns aligned and separated by " | ", one line per row ending in "\n"; and an HTML
   table with row 0 as headings, widths in pixels (15 width units each) and every byte
   above 127 written as a character reference, since cell texts are Latin-1. Null for a
   window without a grid. */
HOSTRT_API HostString HostGridRenderText(uint16_t window);
HOSTRT_API HostString HostGridRenderHtml(uint16_t window);

#ifdef __cplusplus
}
#endif

#endif
