/*
 * display.h - the screen: its size in pixels and the capabilities of its device
 * context.
 *
 * KOLTRA_SCREEN gives the size as WIDTHxHEIGHT (default 1024x768; a value that is not
 * two numbers from 1 to 32767 counts as the default). The display is a true-colour
 * one: it has no palette (SIZEPALETTE 0) and answers NUMCOLORS with -1.
 */
#ifndef KOLTRA_PLATFORM_DISPLAY_H
#define KOLTRA_PLATFORM_DISPLAY_H

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
enum { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24, SIZEPALETTE = 104 };

typedef uintptr_t PlatformDC;

/* The screen's width (SM_CXSCREEN) or height (SM_CYSCREEN); 0 for other indexes. */
PLATFORM_API int16_t GetSystemMetrics(int16_t index);
/* A device context for the screen (window 0) or a registered window's client area, which
   is the screen's; 0 for a handle that is no window. Release it with ReleaseDC. */
PLATFORM_API PlatformDC GetDC(uint16_t window);
/* Releases a device context from GetDC: 1, or 0 for one that is not in use. */
PLATFORM_API int16_t ReleaseDC(uint16_t window, PlatformDC dc);
/* A capability: HORZRES and VERTRES the size, BITSPIXEL 24, PLANES 1, NUMCOLORS -1,
   SIZEPALETTE 0, 0 for other indexes and for a context not in use. */
PLATFORM_API int16_t GetDeviceCaps(PlatformDC dc, int16_t index);
/* Device contexts handed out and not yet released (for tests). */
PLATFORM_API int32_t PlatformDeviceContextsInUse(void);

#ifdef __cplusplus
}
#endif

#endif
