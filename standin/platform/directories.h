/*
 * directories.h - the Windows directory and the system directory, as DOS names.
 *
 * KOLTRA_WINDIR (default C:\WINDOWS) and KOLTRA_SYSDIR (default C:\WINDOWS\SYSTEM) give
 * them; they are resolved through the DOS view when a file is opened in them.
 */
#ifndef KOLTRA_PLATFORM_DIRECTORIES_H
#define KOLTRA_PLATFORM_DIRECTORIES_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the directory and a NUL into `buffer` and returns its length. When `size`
   cannot hold both, nothing is copied and the result is the size needed, NUL
   included. */
PLATFORM_API uint16_t GetWindowsDirectory(char *buffer, uint16_t size);
PLATFORM_API uint16_t GetSystemDirectory(char *buffer, uint16_t size);

#ifdef __cplusplus
}
#endif

#endif
