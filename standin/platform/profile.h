/*
 * profile.h - profile (INI) files, read and written by key.
 *
 * A profile file is lines of text: "[section]" lines open sections and "key=value"
 * lines inside them hold the values.
 *  - Section and key names match without regard to case (Windows-1252 letters).
 *  - Spaces and tabs around section names, keys and values do not count; a value in
 *    matching single or double quotes loses them.
 *  - A line whose first character other than a space or tab is ';' is a comment; a ';'
 *    elsewhere is part of the text. Lines before the first section and lines without
 *    '=' hold no keys. Lines end in LF, CR LF or CR alone; a 0 byte is an ordinary
 *    character.
 *  - Only the first of several sections with one name is read and written; within it,
 *    the first of several keys with one name.
 *  - A file name without a folder (no '\', '/' or ':') lives in the Windows directory.
 *    Names are DOS names, resolved through the DOS view.
 *  - A file larger than 16 MB is no profile file: it is neither read nor written
 *    (errno EFBIG).
 *  - When a call fails (a write gives 0, a read falls back on the default because the
 *    file could not be read), errno holds the system's reason: ENOENT, EACCES, ENOSPC,
 *    EISDIR, ENXIO (not a regular file), EFBIG (too large), EINVAL (a name or value
 *    that cannot be written).
 */
#ifndef KOLTRA_PLATFORM_PROFILE_H
#define KOLTRA_PLATFORM_PROFILE_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The value of `key` in `section`, copied into `buffer` and cut to `size` - 1 bytes,
   followed by a 0 byte; the number of bytes copied. When the file, section or key is
   missing, `defaultValue` (null: empty) without its trailing spaces is copied instead.
   A file that is read waits for any write in progress to finish.
   A null section gives the names of the sections, a null key the names of the keys of
   `section`: each name followed by a 0 byte, the list followed by one more 0 byte; the
   result counts the bytes before that last 0. When the list does not fit, the last
   name that fits is cut, the buffer ends in two 0 bytes and the result is size - 2. */
PLATFORM_API int GetPrivateProfileString(const char *section, const char *key, const char *defaultValue,
                                         char *buffer, int size, const char *fileName);

/* Sets `key` in `section` to `value`. Every other line keeps its bytes; the key's own
   line keeps everything up to its value (up to its "=" when the new value starts with a
   space or tab, so that writing a value again leaves the file alone). A missing key goes after the last key line of
   its section, a missing section at the end of the file, a missing file is created;
   lines written new end as the file's first line does (CR LF in a new file or a file
   without a line break). A null value deletes the key's line, a null key the whole
   section (header to the next section); deleting what is not there succeeds without
   touching the file.
   Writers of one file, in this process or others, take turns: each holds an advisory
   lock on the file from reading it to replacing it, so no write loses another's keys.
   The file is replaced as a whole (a temporary file beside it, "<name>.~wr", written,
   given the file's owner and mode, then renamed), so it is never left half written.
   A symbolic link is written through to the file it names (a dangling one creates it).
   The file is rewritten in place instead when it has other hard links, when its folder
   takes no new file, or when a new file could not keep its owner; what grows the file
   is written first, so that a full disk refuses the write before any old byte changes.
   Nonzero on success. 0, with nothing written and errno set, for a null section or file
   name, a folder that does not exist, a file that is not a regular file, that the
   caller may not write or that has no write permission for anyone (the DOS read-only
   attribute), that cannot be read or replaced, and for names or values that could not
   be read back as written: a line break anywhere, a ']' in the section, a '=' in the
   key, a key that is empty or starts with '[' or ';'. */
PLATFORM_API int WritePrivateProfileString(const char *section, const char *key, const char *value,
                                           const char *fileName);

#ifdef __cplusplus
}
#endif

#endif
