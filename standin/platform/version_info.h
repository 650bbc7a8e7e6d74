/*
 * version_info.h - the version library: version resources of executables.
 *
 * Reads the version resource of a real executable, a 16-bit NE file or a 32- or 64-bit
 * PE file, and hands it over in the 16-bit layout every caller reads:
 *
 *   node   = WORD length, WORD value length, key (bytes up to and with its NUL),
 *            padding to a multiple of 4, the value, padding, the child nodes
 *   root   = key "VS_VERSION_INFO", so its value, the fixed file information
 *            (52 bytes), starts at offset 20 of the block
 *   texts  = single bytes (Windows-1252); a text value's length counts its NUL
 *
 * A PE file keeps its version resource in UTF-16 with a type word in each node; it is
 * converted to this layout: keys and text values to Windows-1252 (characters the code
 * page lacks become "?"), binary values copied. An NE file's resource is already in
 * this layout and is copied node by node.
 *
 * Every offset and length read from a file is checked against the file and against the
 * node that holds it; a node that does not fit ends its parent's list of children, and a
 * resource that cannot be found, whose root does not fit or whose root key is not
 * "VS_VERSION_INFO" counts as missing (size 0).
 * Nesting deeper than VERSION_MAX_DEPTH levels is left out. Files are named by their DOS
 * names (dos_view.h). Meant for one thread, like the libraries it serves.
 */
#ifndef KOLTRA_PLATFORM_VERSION_INFO_H
#define KOLTRA_PLATFORM_VERSION_INFO_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { VERSION_MAX_DEPTH = 8 };

/* The size in bytes of the file's version block, 0 when the file is missing or has no
   readable version resource. *handle (when given) is set to 0. */
PLATFORM_API uint32_t GetFileVersionInfoSize(const char *fileName, uint32_t *handle);

/* Fills `block` with up to `size` bytes of the file's version block (handle is
   ignored). A size below the block's size gives its first `size` bytes, with the
   root's length cut to `size` so that VerQueryValue stays inside them. Nonzero on
   success; 0 for a missing file or resource, a null block or a size below 4. */
PLATFORM_API int GetFileVersionInfo(const char *fileName, uint32_t handle, uint32_t size, void *block);

/* Looks up a value in a version block: "\" gives the root's value (the fixed file
   information), "\VarFileInfo\Translation" the translation array, and
   "\StringFileInfo\040904E4\CompanyName" one text (keys match without regard to
   ASCII case; both "\" and "/" separate). *value points into the block and *length is
   the value's length in bytes (a text's NUL included), cut to the node that holds it.
   Nonzero when the node exists; "\" fails when the root has no value. The block is read
   no further than its root's length. */
PLATFORM_API int VerQueryValue(const void *block, const char *subBlock, void **value, uint32_t *length);

/* The English name of a language identifier ("English (United States)" for 0x0409),
   NUL-terminated and cut to `size` bytes. An identifier not in the list is named by its
   primary language alone, and one whose primary language is unknown as
   "Unknown language". The length written without the NUL; 0 when size is 0. */
PLATFORM_API uint32_t VerLanguageName(uint32_t language, char *name, uint32_t size);

/* The version block of an executable image held in memory (a whole file's bytes):
   writes up to `blockSize` bytes of it to `block` (which may be null when blockSize is
   0) and returns its full size, 0 when the image has no readable version resource. */
PLATFORM_API uint32_t VersionInfoFromImage(const void *image, size_t imageSize, void *block, uint32_t blockSize);

#ifdef __cplusplus
}
#endif

#endif
