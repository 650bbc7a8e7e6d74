/*
 * debug_output.h - the debugger's output channel.
 *
 * Without a handler, texts go to standard error, converted from Latin-1 to UTF-8 when
 * the locale settings (LC_ALL, LC_CTYPE, LANG) name UTF-8.
 */
#ifndef KOLTRA_PLATFORM_DEBUG_OUTPUT_H
#define KOLTRA_PLATFORM_DEBUG_OUTPUT_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Receives each text written, as given (Latin-1 bytes). */
typedef void (*PlatformDebugOutputHandler)(const char *text);

/* Writes a text (null: nothing) to the debug output. */
PLATFORM_API void OutputDebugString(const char *text);
/* Installs a handler (null: standard error again); returns the one installed before. */
PLATFORM_API PlatformDebugOutputHandler PlatformSetDebugOutputHandler(PlatformDebugOutputHandler handler);

#ifdef __cplusplus
}
#endif

#endif
