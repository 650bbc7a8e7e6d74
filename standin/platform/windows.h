/*
 * windows.h - the window model: windows a program registers, their class names, the
 * active window, the mouse capture and one message queue.
 *
 * There is no screen. A window is a 16-bit handle, a class name and a procedure that
 * receives the messages dispatched to it. A calling program (a test, the demonstration,
 * a Python script) registers the windows it wants the libraries to see, posts messages
 * to them and chooses which one is active; the libraries then ask for class names, take
 * the capture and pump the queue as they would on the old platform.
 *
 * Conventions: booleans are 16-bit, non-zero for true. Handle 0 is never a window;
 * 0xFFFF (HWND_BROADCAST) addresses every window where a call accepts it. Class names
 * are Latin-1 bytes, kept as given. Meant for one thread, like the libraries it serves.
 */
#ifndef KOLTRA_PLATFORM_WINDOWS_H
#define KOLTRA_PLATFORM_WINDOWS_H

#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A window's procedure: the window, the message number and its two parameters. The
   long parameter is as wide as a pointer, so that a message can carry an address (the
   section name of WM_WININICHANGE). The result is what SendMessage and DispatchMessage
   hand back. */
typedef int32_t (*PlatformWindowProc)(uint16_t window, uint16_t message, uint16_t wParam, intptr_t lParam);

/* One queued message, as PeekMessage fills it. `time` is GetTickCount at posting. */
typedef struct PlatformMessage {
    uint16_t window;
    uint16_t message;
    uint16_t wParam;
    intptr_t lParam;
    uint32_t time;
} PlatformMessage;

enum {
    HWND_BROADCAST = 0xFFFF,
    PM_NOREMOVE = 0x0000,
    PM_REMOVE = 0x0001,
    WM_CLOSE = 0x0010,
    WM_WININICHANGE = 0x001A,
    WM_KEYDOWN = 0x0100,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSCHAR = 0x0106,
    WM_SYSCOMMAND = 0x0112,
    WM_USER = 0x0400,
    SC_CLOSE = 0xF060
};

/* ---- Windows -------------------------------------------------------------------- */

/* Registers a window of class `className` (copied; null is the empty name) whose
   messages go to `procedure` (may be null: its messages are then dropped, results 0).
   Gives its handle, never 0 or 0xFFFF, or 0 when all handles are in use. */
PLATFORM_API uint16_t PlatformRegisterWindow(const char *className, PlatformWindowProc procedure);
/* Forgets a window: its queued messages are dropped, and it stops being the active
   window or the capture. An unknown handle does nothing. */
PLATFORM_API void PlatformDestroyWindow(uint16_t window);
/* Non-zero when `window` is a registered window. */
PLATFORM_API int16_t IsWindow(uint16_t window);
/* Copies the class name of `window` into `buffer`, at most maxCount - 1 bytes and a
   terminating 0, and gives the number of bytes copied. 0 (and buffer untouched) for a
   handle that is not a window, a null buffer or maxCount below 1. */
PLATFORM_API int16_t GetClassName(uint16_t window, char *buffer, int16_t maxCount);

/* The active window; 0 when there is none (the start). */
PLATFORM_API uint16_t GetActiveWindow(void);
/* Makes `window` active (0 clears it) and gives the previously active one. A handle
   that is not a window changes nothing and gives 0. */
PLATFORM_API uint16_t SetActiveWindow(uint16_t window);

/* ---- Mouse capture ---------------------------------------------------------------- */
/* Sends the mouse to `window` and gives the window that had it (0 for none). Capturing
   handle 0 or a handle that is not a window releases the capture. */
PLATFORM_API uint16_t SetCapture(uint16_t window);
/* Releases the capture; non-zero (it always succeeds). */
PLATFORM_API int16_t ReleaseCapture(void);
/* The window holding the capture, 0 for none. */
PLATFORM_API uint16_t GetCapture(void);

/* ---- Messages ------------------------------------------------------------------- */
/* Queues a message for `window` (HWND_BROADCAST queues one for every window, in order of
   registration). Non-zero on success, 0 for a handle that is not a window. */
PLATFORM_API int16_t PostMessage(uint16_t window, uint16_t message, uint16_t wParam, intptr_t lParam);
/* Calls the window's procedure at once and gives its result (HWND_BROADCAST calls every
   window's and gives 0). 0 for a handle that is not a window. */
PLATFORM_API int32_t SendMessage(uint16_t window, uint16_t message, uint16_t wParam, intptr_t lParam);
/* Looks for the oldest queued message for `window` (0: any window) whose number lies in
   first..last (both 0: any number). Non-zero and *msg filled when one is found, removed
   from the queue with PM_REMOVE and left there with PM_NOREMOVE; 0 when none is. */
PLATFORM_API int16_t PeekMessage(PlatformMessage *msg, uint16_t window, uint16_t first, uint16_t last,
                                 uint16_t removeFlags);
/* For a key-down message (WM_KEYDOWN, WM_SYSKEYDOWN) of a printable key (0x20..0x7E),
   queues the character message (WM_CHAR, WM_SYSCHAR) with the same parameters at the
   front of the queue and gives non-zero; any other message gives 0. */
PLATFORM_API int16_t TranslateMessage(const PlatformMessage *msg);
/* Hands the message to its window's procedure and gives the result; 0 for a message
   whose window is gone or has no procedure. */
PLATFORM_API int32_t DispatchMessage(const PlatformMessage *msg);
/* Number of queued messages (for tests). */
PLATFORM_API uint32_t PlatformQueuedMessages(void);

#ifdef __cplusplus
}
#endif

#endif
