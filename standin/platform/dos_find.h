/*
 * dos_find.h - the DOS directory search (find-first, find-next) over the host file
 * system, through the DOS view's drives and names (dos_view.h).
 *
 * A search takes a pattern, "T:\DATA\*.TXT", and an attribute mask. Its folder part is
 * resolved as any DOS name; its last component is matched against the folder's
 * entries:
 *  - "*" and "?" match without regard to case; a pattern ending in ".*" also matches
 *    the names its part before the dot matches, so "*.*" matches every name, with or
 *    without a dot. A pattern without wildcards is one lookup of that name (taken as
 *    spelled when it exists, else without regard to case).
 *  - Names are the host's names as stored: no short alias, no change of case.
 *  - Attributes: directory; read-only when the owner lacks write permission; hidden
 *    for a name starting with "." (other than "." and ".."); system for anything that
 *    is neither a regular file nor a directory (device, socket, FIFO); archive for
 *    every regular file. A symbolic link is described by its target; a dangling one is
 *    skipped.
 *  - Ordinary files are always found; hidden, system and directory entries only when
 *    the mask holds each of their bits. No host folder has a volume label: a mask with
 *    the volume bit finds nothing.
 *  - Order: "." and ".." first in a subfolder (a drive's root has neither), then the
 *    other entries in byte order of their names, so that a search is the same from run
 *    to run.
 *  - Date and time: the last modification in local time (TZ), packed as DOS words in
 *    2-second units; before 1980-01-01 it reads as 1980-01-01 00:00:00, after
 *    2107-12-31 23:59:58 as that.
 *  - Size: bytes, clamped to 2 147 483 647; 0 for anything but a regular file.
 *
 * DosFindFirst reads the folder once and keeps what matched: find-next and rewinding
 * walk that snapshot, so a caller that counts first and fills afterwards sees the same
 * entries both times, whatever happens to the folder in between.
 */
#ifndef KOLTRA_PLATFORM_DOS_FIND_H
#define KOLTRA_PLATFORM_DOS_FIND_H

#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DOS_ATTR_READONLY = 0x01,
    DOS_ATTR_HIDDEN = 0x02,
    DOS_ATTR_SYSTEM = 0x04,
    DOS_ATTR_VOLUME = 0x08,
    DOS_ATTR_DIRECTORY = 0x10,
    DOS_ATTR_ARCHIVE = 0x20
};

/* The find buffer: bytes 0..20 are reserved (zero), then the attribute byte, the time
   and date words and the 32-bit size, little-endian, then the NUL-terminated name.
   The name field holds any host name (up to 255 bytes). */
enum {
    DOS_FIND_ATTRIBUTE = 21,
    DOS_FIND_TIME = 22,
    DOS_FIND_DATE = 24,
    DOS_FIND_SIZE = 26,
    DOS_FIND_NAME = 30,
    DOS_FIND_NAME_BYTES = 256,
    DOS_FIND_BUFFER_BYTES = DOS_FIND_NAME + DOS_FIND_NAME_BYTES
};

typedef struct DosSearch DosSearch;

/* Starts a search and writes its first entry to `buffer` (DOS_FIND_BUFFER_BYTES).
   The search, owned by the caller until DosFindClose; null when nothing matches (a
   missing drive or folder, an unreadable folder, an empty or null pattern), and the
   buffer is then untouched. */
PLATFORM_API DosSearch *DosFindFirst(const char *pattern, uint8_t attributes, uint8_t *buffer);
/* The next entry into `buffer`: 0, or -1 after the last (buffer untouched). */
PLATFORM_API int DosFindNext(DosSearch *search, uint8_t *buffer);
/* Back to the first entry, written to `buffer`, without reading the folder again. */
PLATFORM_API void DosFindRewind(DosSearch *search, uint8_t *buffer);
/* How many entries the search holds. */
PLATFORM_API uint32_t DosFindCount(const DosSearch *search);
/* Ends a search; null does nothing. */
PLATFORM_API void DosFindClose(DosSearch *search);

/* A host time (seconds since 1970) as DOS date and time words, in local time and
   clamped to 1980-01-01 00:00:00 .. 2107-12-31 23:59:58. */
PLATFORM_API void DosPackTime(int64_t seconds, uint16_t *date, uint16_t *time);

#ifdef __cplusplus
}
#endif

#endif
