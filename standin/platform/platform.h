/*
 * platform.h - stand-in for the platform services the libraries were written against:
 * the far heap shared by both deliverables, cursors, and the millisecond tick count.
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

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Far heap ------------------------------------------------------------------
 * Blocks are freed with the size they were allocated with: every block the libraries
 * own (a text buffer, a line block, a slot array, a table) knows its own size, so the
 * heap keeps no per-block header and small blocks cost only their rounded size. */

/* A block of at least `bytes` bytes, 8-byte aligned; null when refused. */
PLATFORM_API void *FarAlloc(size_t bytes);
/* Frees a block from FarAlloc; `bytes` must be the size it was allocated with.
   A null pointer does nothing. */
PLATFORM_API void FarFree(void *block, size_t bytes);
/* Resizes a block of `oldBytes` to `newBytes`, keeping the bytes both sizes share; it
   may move. Large blocks can grow in place, without copying. Null when refused, and
   the old block is then untouched. A null block is FarAlloc(newBytes). */
PLATFORM_API void *FarRealloc(void *block, size_t oldBytes, size_t newBytes);
/* Test hook: the n-th allocation from now is refused (1 = the next one); 0 cancels. */
PLATFORM_API void FarFailAllocation(int32_t n);
/* Bytes the heap holds for live blocks, counting the rounding of each block. */
PLATFORM_API int64_t FarBytesInUse(void);
/* Number of live blocks. */
PLATFORM_API int64_t FarBlocksInUse(void);

/* Live tables. A table announces itself while it exists, so that a handle can be
   checked without reading through it, whichever deliverable made the table. */
PLATFORM_API void FarTableBorn(const void *table);
PLATFORM_API void FarTableDied(const void *table);
PLATFORM_API int FarIsLiveTable(const void *table);

/* ---- Cursors -------------------------------------------------------------------- */
typedef uintptr_t PlatformCursor;
enum { IDC_WAIT = 32514, IDC_ARROW = 32512 };

/* The cursor with the given identifier; instance 0 asks for a system cursor. */
PLATFORM_API PlatformCursor LoadCursor(uintptr_t instance, uint16_t id);
/* Makes `cursor` current and returns the previous one. */
PLATFORM_API PlatformCursor SetCursor(PlatformCursor cursor);
/* The current cursor (the arrow at start). */
PLATFORM_API PlatformCursor GetCursor(void);
/* How many times SetCursor has been called (for tests). */
PLATFORM_API uint32_t PlatformCursorChanges(void);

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
