/*
 * dos_view.h - the DOS view of the host file system.
 *
 * Programs written for DOS name files as "C:\DATA\REPORT.TXT". Every export that
 * touches a file goes through this module, so that such a name finds the same file on
 * Linux:
 *
 *  - Drive letters A to Z map to host folders. C: is "/" unless KOLTRA_DRIVE_C names
 *    another absolute folder; KOLTRA_DRIVE_A ... KOLTRA_DRIVE_Z map the others. A letter
 *    without a folder is a missing drive. The settings are read when the library loads.
 *  - The current drive is the one whose folder holds the working directory (the longest
 *    folder wins, C: on a tie); its current directory is the working directory below
 *    that folder. Every other drive's current directory is its root.
 *  - "\" and "/" both separate. Each component is taken as spelled when it exists,
 *    otherwise matched without regard to case (ASCII and Latin-1 letters) against the
 *    folder's entries, the first in byte order winning. A file created by name keeps the
 *    spelling of its last component.
 *
 * Names are Latin-1 bytes, as the libraries hold them. File handles are host file
 * descriptors. Meant for one thread, like the libraries it serves.
 */
#ifndef KOLTRA_PLATFORM_DOS_VIEW_H
#define KOLTRA_PLATFORM_DOS_VIEW_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Drives --------------------------------------------------------------------- */

/* The host folder of drive `letter` ('A'..'Z', either case), without a trailing "/"
   except for "/" itself; null for a missing drive. Valid for the life of the process. */
PLATFORM_API const char *DosDriveFolder(char letter);
/* The current drive, 'A'..'Z'. */
PLATFORM_API char DosCurrentDrive(void);
/* The current directory of drive `letter` as DOS shows it, without the drive and
   without a trailing backslash except at the root ("\" or "\DATA\SUB"). Writes at most
   `size` bytes including the NUL; the length, or -1 for a missing drive or a buffer
   too small. */
PLATFORM_API int DosCurrentDirectory(char letter, char *out, size_t size);

/* ---- Names ---------------------------------------------------------------------- */

/* The host path a DOS name resolves to, written to `hostPath` (at most `size` bytes
   including the NUL). With `create` nonzero the last component need not exist: when no
   entry matches it, it keeps its spelling. The length, or -1 when a drive or folder on
   the way is missing, for a network name ("\\SERVER\SHARE"), or when the buffer is
   too small. A ".." at a drive's root stays at the root; empty components and "." are
   dropped. */
PLATFORM_API int DosHostPath(const char *dosName, int create, char *hostPath, size_t size);

/* ---- File access by DOS name ------------------------------------------------------ */

enum { DOS_OPEN_READ = 0, DOS_OPEN_WRITE = 1, DOS_OPEN_READWRITE = 2 };
enum { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };

/* Opens an existing file; a handle, or -1 (errno tells why). A folder is refused
   (EISDIR), and for reading anything but a regular file (ENXIO: a FIFO, a socket, a
   device), which could keep a reader waiting forever. Opening never waits for the
   other end of a FIFO. */
PLATFORM_API int DosOpen(const char *dosName, int access);
/* Creates a file, or empties an existing one, for writing; a handle, or -1. Never waits:
   a regular file or a character device (/dev/null, /dev/full) is taken; a FIFO (with a
   reader or not), a socket or a block device is refused (ENXIO), a folder (EISDIR). */
PLATFORM_API int DosCreate(const char *dosName);
/* Reads up to `bytes`; the count read (0 at the end), or -1 (errno tells why). */
PLATFORM_API int32_t DosRead(int file, void *buffer, uint32_t bytes);
/* Writes up to `bytes`; the count written, which may be short, or -1 (errno tells why:
   ENOSPC for a full disk). */
PLATFORM_API int32_t DosWrite(int file, const void *buffer, uint32_t bytes);
/* Moves the file position; the new position, or -1. */
PLATFORM_API int32_t DosSeek(int file, int32_t offset, int origin);
/* Closes a handle; 0, or -1. */
PLATFORM_API int DosClose(int file);

/* Test hook: reads the KOLTRA_DRIVE_* settings again, as at load. Programs never need
   it; tests that point drives at fixture folders do. */
PLATFORM_API void DosViewReload(void);

#ifdef __cplusplus
}
#endif

#endif
