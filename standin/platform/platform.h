/*
 * platform.h - stand-in for the platform services the libraries were written against:
 * the far heap shared by both deliverables, the handles of live tables
 * (table_handles.h), cursors, and the millisecond tick count.
 *
 * One process-wide instance lives in libplatform.so, so a block allocated by one
 * deliverable can be freed by the other. Like the libraries it serves, it is meant for
 * one thread.
 */
#ifndef KOLTRA_PLATFORM_H
#define KOLTRA_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define PLATFORM_API __attribute__((visibility("default")))
#else
#define PLATFORM_API
#endif

#include "platform/table_handles.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Far heap ------------------------------------------------------------------
 * One heap per process, shared by both libraries, so a block made by one is freed by
 * the other. Blocks are freed with the size they were allocated with: every block the
 * libraries own (a text buffer, a line block, a slot array, a table) knows its own
 * size, and the heap counts them by it. */

/* A block of `bytes` bytes rounded up to a multiple of 8, all of them the caller's,
   8-byte aligned; null when refused. */
PLATFORM_API void *FarAlloc(size_t bytes);
/* The bytes a block of n bytes owns: n rounded up to a multiple of 8. */
#define FAR_BLOCK_BYTES(n) (((n) + 7) & ~(size_t)7)
/* Frees a block from FarAlloc; `bytes` must be the size it was allocated with.
   A null pointer does nothing. */
PLATFORM_API void FarFree(void *block, size_t bytes);
/* Resizes a block of `oldBytes` to `newBytes`, keeping the bytes both sizes share; it
   may move. Null when refused, and the old block is then untouched. A null block is
   FarAlloc(newBytes). */
PLATFORM_API void *FarRealloc(void *block, size_t oldBytes, size_t newBytes);
/* Test hook: the n-th allocation from now is refused (1 = the next one); 0 cancels. */
PLATFORM_API void FarFailAllocation(int32_t n);
/* The most bytes the heap holds for live blocks, counted as FarBytesInUse counts them:
   KOLTRA_HEAP_LIMIT as read at load, by default a quarter of the physical memory and at
   most 4 GiB. A block or a growth that would take the live bytes past it is refused. */
PLATFORM_API int64_t FarHeapLimit(void);
/* Test hook: sets the limit; 0 or less restores the one read at load. */
PLATFORM_API void FarSetHeapLimit(int64_t bytes);
/* Bytes the live blocks take from the system's allocator, each block's header and
   rounding included. */
PLATFORM_API int64_t FarBytesInUse(void);
/* Number of live blocks. */
PLATFORM_API int64_t FarBlocksInUse(void);

/* ---- Cursors --------------------------------------------------------------------
 * A system cursor's handle is its identifier (IDC_ARROW, IDC_WAIT). A module's own
 * cursors are resources it registers under its instance handle when it loads; their
 * handles are the addresses of their images and LoadCursor finds them by instance and
 * identifier, as the old loader found a module's cursor resources. */
typedef uintptr_t PlatformCursor;
enum { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515 };

/* A 32 x 32 monochrome cursor: 32 rows of 4 bytes each, leftmost pixel in the high bit.
   Where the AND mask is 1 the screen shows through; elsewhere the XOR mask picks white
   (1) or black (0). (hotX, hotY) is the pixel that points. */
typedef struct PlatformCursorImage {
    uint16_t id;
    uint8_t hotX, hotY;
    uint8_t andMask[128];
    uint8_t xorMask[128];
} PlatformCursorImage;

/* Makes `count` images known as the cursor resources of `instance` (non-zero); the
   images must live until PlatformUnregisterCursors(instance). A later registration of
   the same instance replaces the earlier one. */
PLATFORM_API void PlatformRegisterCursors(uintptr_t instance, const PlatformCursorImage *images, uint16_t count);
PLATFORM_API void PlatformUnregisterCursors(uintptr_t instance);

/* The cursor with the given identifier: instance 0 asks for a system cursor, any other
   instance for that module's resource. 0 (no cursor) when there is none. */
PLATFORM_API PlatformCursor LoadCursor(uintptr_t instance, uint16_t id);
/* Makes `cursor` current and returns the previous one. */
PLATFORM_API PlatformCursor SetCursor(PlatformCursor cursor);
/* The current cursor (the arrow at start). */
PLATFORM_API PlatformCursor GetCursor(void);
/* How many times SetCursor has been called (for tests). */
PLATFORM_API uint32_t PlatformCursorChanges(void);
/* The identifier a cursor was loaded from (a module's resource number or the system
   identifier); 0 for a handle that is neither. */
PLATFORM_API uint16_t PlatformCursorId(PlatformCursor cursor);
/* The image of a module's cursor; null for system cursors and unknown handles. */
PLATFORM_API const PlatformCursorImage *PlatformCursorImageOf(PlatformCursor cursor);
/* Called with the new cursor at every SetCursor, so that a sequence of cursors can be
   observed; null stops it. */
PLATFORM_API void PlatformSetCursorObserver(void (*observer)(PlatformCursor cursor));

/* ---- Time ----------------------------------------------------------------------- */
/* Milliseconds since an arbitrary start, wrapping at 2^32. */
PLATFORM_API uint32_t GetTickCount(void);
/* Test hook: GetTickCount answers from `source` instead of the clock; null restores
   the clock. */
PLATFORM_API void PlatformSetTickSource(uint32_t (*source)(void));

#ifdef __cplusplus
}
#endif

#include "platform/windows.h"

#endif
