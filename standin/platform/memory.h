/*
 * memory.h - free global memory, as the host reports it.
 *
 * Both answers are the host's MemAvailable (/proc/meminfo) in bytes, as 64-bit counts:
 * the host's memory does not fit the 32 bits the old calls returned.
 */
#ifndef KOLTRA_PLATFORM_MEMORY_H
#define KOLTRA_PLATFORM_MEMORY_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Free global memory in bytes; 0 when it cannot be read. `flags` plays no part. */
PLATFORM_API uint64_t GetFreeSpace(uint16_t flags);
/* The largest free block in bytes, the same value; `minFree` plays no part. */
PLATFORM_API uint64_t GlobalCompact(uint32_t minFree);
/* Test hook: read this file in place of /proc/meminfo (null restores it). */
PLATFORM_API void PlatformSetMemInfoFile(const char *path);

#ifdef __cplusplus
}
#endif

#endif
