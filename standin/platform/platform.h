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
 * Blocks are freed with the size they were allocated with: every block the libraries
 * own (a text buffer, a line block, a slot array, a table) knows its own size, so the
 * heap keeps no per-block header and small blocks cost only their rounded size. */

/* A block of `bytes` bytes rounded up to a multiple of 8, all of them the caller's,
   8-byte aligned; null when refused. */
PLATFORM_API void *FarAlloc(size_t bytes);
/* Frees a block from FarAlloc; `bytes` must be the size it was allocated with.
   A null pointer does nothing. */
PLATFORM_API void FarFree(void *block, size_t bytes);
/* Resizes a block of `oldBytes` to `newBytes`, keeping the bytes both sizes share; it
   may move. Large blocks can grow in place, without copying. Null when refused, and
   the old block is then untouched. A null block is FarAlloc(newBytes). */
PLATFORM_API void *FarRealloc(void *block, size_t oldBytes, size_t newBytes);
/* `count` blocks in one call, blocks[i] of sizes[i] bytes, each counted, limited and
   refusable as one FarAlloc. All or nothing: when one is refused, those made before it
   are freed again, every blocks[i] is null and the result is 0; otherwise 1. */
PLATFORM_API int FarAllocBlocks(size_t count, const size_t *sizes, void **blocks);
/* `count` blocks side by side in one span of `bytes` bytes, for the caller to lay out:
   a block of n bytes takes FAR_BLOCK_BYTES(n) of the span, and none may be larger than
   FAR_SPAN_LARGEST bytes. Each is then freed on its own with FarFree. Counted and
   limited as `count` blocks; refused as one. Null when refused, and also when a
   refusal is pending (FarFailAllocation) or the heap lays out no spans (a build that
   makes every block its own): the caller then asks FarAllocBlocks, which refuses block
   by block. */
PLATFORM_API void *FarAllocSpan(size_t count, size_t bytes);
#define FAR_BLOCK_BYTES(n) (((n) + 7) & ~(size_t)7)
#define FAR_SPAN_LARGEST 256
/* Gives back the end of a span from FarAllocSpan(oldCount, oldBytes), asked for at its
   widest before its caller knew its layout: the span keeps its first `count` blocks in
   its first `bytes` bytes (a multiple of 8; both 0 give it all back). The blocks given
   back must not have been freed. */
PLATFORM_API void FarShrinkSpan(void *span, size_t oldCount, size_t oldBytes, size_t count, size_t bytes);
/* FarFree of `count` blocks side by side, from `span` on, in a span FarAllocSpan gave,
   which take `bytes` bytes together: the blocks of a piece of a span that are still
   live, freed at once. The block at `span` must be one of them. */
PLATFORM_API void FarFreeSpan(void *span, size_t count, size_t bytes);
/* FarFree of `count` blocks, blocks[i] of sizes[i] bytes; null entries are skipped. */
PLATFORM_API void FarFreeBlocks(size_t count, void *const *blocks, const size_t *sizes);
/* Test hook: the n-th allocation from now is refused (1 = the next one); 0 cancels. */
PLATFORM_API void FarFailAllocation(int32_t n);
/* The most bytes the heap holds for live blocks, counted as FarBytesInUse counts them:
   KOLTRA_HEAP_LIMIT as read at load, by default half the physical memory. A block or a
   growth that would go past it is refused. */
PLATFORM_API int64_t FarHeapLimit(void);
/* Test hook: sets the limit; 0 or less restores the one read at load. */
PLATFORM_API void FarSetHeapLimit(int64_t bytes);
/* Bytes the heap holds for live blocks, counting the rounding of each block. */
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
