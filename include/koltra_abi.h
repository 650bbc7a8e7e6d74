/*
 * koltra_abi.h - what KOLTRA and KOLTRAVTSS share at their C boundary.
 *
 * Conventions of every export:
 *  1. Integers and booleans are int16_t; a boolean is -1 for true and 0 for false.
 *     Longs are int32_t, reals double; a real or integer "by reference" is a pointer.
 *  2. Text arguments are NUL-terminated; a null pointer counts as empty text. The
 *     libraries never write through them. A text argument longer than 32 767 bytes
 *     cannot be held and is refused, by every export alike: the export gives its
 *     neutral result (see 5), raises no error and changes nothing (ITABPUT leaves the
 *     cell as it was, SUBST leaves *position alone). Two exports whose neutral result
 *     would read as success pass the text on instead: ITABWRITE to the file system,
 *     which refuses such a name (-1), and VTSSPUT to the spreadsheet DLL.
 *  3. Text results are host strings (hostrt.h), made for the caller, who frees them
 *     with HostStringFree.
 *  4. A table is held through a KoltraTable handle. It belongs to the program from the
 *     export that made it until ITABDELETE or ITABDELETEALL, and either library
 *     accepts a table made by the other. A handle names one table for its whole life:
 *     once the table is deleted the handle stays dead, even after new tables are made.
 *  5. Bad input never crashes: a zero or dead table handle raises host runtime error
 *     420 and the export returns its neutral result (0, 0.0, a null handle or an empty
 *     host string); out-of-range lines and columns read as empty and write nothing.
 *     When memory runs out during a call, the export gives its neutral result too,
 *     never a result built from the part it could not make, and raises no error for
 *     it (ITABINSERTLINE's error 51 excepted); a cell whose new text finds no memory
 *     keeps its old one.
 *  6. Every export is also found by its ordinal, as the original loader offered.
 */
#ifndef KOLTRA_ABI_H
#define KOLTRA_ABI_H

#include <stdint.h>

#include "hostrt.h"

#if defined(__GNUC__)
#define KOLTRA_API __attribute__((visibility("default")))
#else
#define KOLTRA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handle of a table. */
typedef struct KoltraTableRec *KoltraTable;

/* One row of a library's export table. Cast `address` to the export's own type. */
typedef void (*KoltraProc)(void);
typedef struct KoltraExport {
    uint16_t ordinal;
    const char *name;
    KoltraProc address;
} KoltraExport;

#ifdef __cplusplus
}
#endif

#endif
