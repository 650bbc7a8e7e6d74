/*
 * table_handles.h - the handles programs hold for tables, shared by both deliverables.
 *
 * A handle is a slot index and that slot's generation packed into one pointer-sized
 * value. The slot records the live table; when the table dies the slot's generation
 * moves on before the slot is reused, so a handle names one table for its whole life,
 * even when a new table is later built at the same address. Checking a handle is an
 * index into the slot array and a compare. Either deliverable may make, check and
 * retire a handle of a table the other made.
 */
#ifndef KOLTRA_PLATFORM_TABLE_HANDLES_H
#define KOLTRA_PLATFORM_TABLE_HANDLES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Gives a new table its handle and returns it; null when no slot can be had (the
   table then has no handle, and nothing can name it). */
PLATFORM_API void *FarTableBorn(void *table);
/* Retires the handle of a table that is going away; a table without one is ignored. */
PLATFORM_API void FarTableDied(const void *table);
/* The live table a handle names, or null for 0, a dead handle or any other value. */
PLATFORM_API void *FarTableOf(const void *handle);
/* The handle of a live table, or null for a table that has none. */
PLATFORM_API void *FarTableHandle(const void *table);
/* 1 when the handle names a live table, else 0. */
PLATFORM_API int FarIsLiveTable(const void *handle);

#ifdef __cplusplus
}
#endif

#endif
