/*
 * charset.h - the Windows (ANSI, Windows-1252) and DOS (OEM) character sets.
 *
 * The OEM code page is 437, or 850 or 865 as KOLTRA_OEM_CODEPAGE says (any other value
 * counts as 437). A character that both sets hold converts exactly, both ways; one
 * that the target lacks becomes its letter without the accent where the target has
 * that letter (A-tilde to A in code page 437), otherwise '?'. The tables are generated
 * from Debian's charmaps by make_charset_tables.py.
 */
#ifndef KOLTRA_PLATFORM_CHARSET_H
#define KOLTRA_PLATFORM_CHARSET_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Converts `length` bytes from ANSI to OEM. Source and destination may be the same
   buffer. The length never changes; 0 converts nothing. */
PLATFORM_API void AnsiToOemBuff(const char *ansiText, char *oemText, uint32_t length);
/* Converts `length` bytes from OEM to ANSI, as AnsiToOemBuff. */
PLATFORM_API void OemToAnsiBuff(const char *oemText, char *ansiText, uint32_t length);

/* Windows-1252 upper-casing, accented letters included (the sharp s and the micro sign,
   whose capitals the set lacks, stay as they are). A value below 65536 is one
   character, and the result is its upper-case form; anything else is the address of a
   NUL-terminated text, upper-cased in place, and the result is that address. */
PLATFORM_API uintptr_t AnsiUpper(uintptr_t textOrCharacter);

/* The OEM code page in use: 437, 850 or 865. */
PLATFORM_API uint16_t PlatformOemCodePage(void);

#ifdef __cplusplus
}
#endif

#endif
