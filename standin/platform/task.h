/*
 * task.h - the running task and its module name.
 *
 * There is one task, the calling program. Its module name is the program's file name
 * without its extension, upper-cased (ASCII letters) and cut to 8 characters.
 */
#ifndef KOLTRA_PLATFORM_TASK_H
#define KOLTRA_PLATFORM_TASK_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A task entry record: the caller sets `size` to sizeof(TaskEntry) (40) first. */
typedef struct TaskEntry {
    uint32_t size;
    uint16_t task;
    uint16_t parent;
    uint16_t instance;
    uint16_t module;
    uint16_t reserved[6];
    char moduleName[9];  /* NUL-terminated */
    char padding[5];
} TaskEntry;

/* The handle of the running task (never 0). */
PLATFORM_API uint16_t GetCurrentTask(void);
/* Fills `entry` for `task`: non-zero, or 0 for a handle that is no task, a null entry
   or an entry whose size is not sizeof(TaskEntry). */
PLATFORM_API int16_t TaskFindHandle(TaskEntry *entry, uint16_t task);

#ifdef __cplusplus
}
#endif

#endif
