/*
 * messages.h - message boxes, beeps and ending the application.
 *
 * The libraries ask the user only when a disk is full: a modal box with a few
 * buttons. Here a box is answered by a handler the calling program installs; without
 * one, by a prompt on the terminal when standard input and standard error both are
 * terminals, and otherwise by Abort, so that a batch job never waits for an answer
 * that cannot come.
 *
 * Beeps make no sound; they are recorded so that tests can see them. Ending the
 * application writes the text to standard error and exits with status 3, unless the
 * program installed a handler of its own. Texts are Latin-1 bytes; what reaches the
 * terminal is converted to UTF-8 when the locale's variables name UTF-8.
 * Meant for one thread, like the libraries it serves.
 */
#ifndef KOLTRA_PLATFORM_MESSAGES_H
#define KOLTRA_PLATFORM_MESSAGES_H

#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Styles: the buttons in the low 4 bits, the icon in the next 4. */
enum {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40
};
/* Answers. */
enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

typedef int (*PlatformMessageBoxHandler)(const char *text, const char *caption, unsigned style);
typedef void (*PlatformFatalExitHandler)(const char *text);

/* Shows a modal box and returns the button chosen. `owner` (a window) plays no part
   here. Null texts count as empty. */
PLATFORM_API int MessageBox(uintptr_t owner, const char *text, const char *caption, unsigned style);
/* Installs the handler that answers every box from now on; null restores the default.
   Returns the handler installed before. */
PLATFORM_API PlatformMessageBoxHandler PlatformSetMessageBoxHandler(PlatformMessageBoxHandler handler);

/* A beep of the given type (MB_ICON... or 0): silent, only recorded. */
PLATFORM_API void MessageBeep(unsigned type);
/* The beeps recorded since the previous call, oldest first: at most `max` types go
   to `types` (which may be null for max 0), and the number recorded is returned. The
   record is then cleared. At most 64 beeps are kept between calls; older ones are
   counted but their types lost. */
PLATFORM_API int PlatformTakeBeeps(unsigned *types, int max);

/* Ends the application after showing `text` (null: empty). `action` plays no part.
   With a handler installed, the handler is called instead and FatalAppExit returns
   when it does; the caller must then give up what it was doing. */
PLATFORM_API void FatalAppExit(unsigned action, const char *text);
/* Installs the handler FatalAppExit calls; null restores the default (standard error,
   exit status 3). Returns the handler installed before. */
PLATFORM_API PlatformFatalExitHandler PlatformSetFatalExitHandler(PlatformFatalExitHandler handler);

#ifdef __cplusplus
}
#endif

#endif
