// The screen's size from the settings, and device contexts counted so that every one
// handed out can be seen to come back.
#include "platform/display.h"

#include <cstdio>

#include "platform/settings.h"
#include "platform/windows.h"

namespace {

int16_t width = 1024, height = 768;
int32_t contextsInUse = 0;
// Contexts are numbered; the value is never an address.
constexpr PlatformDC kScreenContext = 0x5C0;

void readSettings()
{
    width = 1024;
    height = 768;
    if (const char *value = platform::setting("KOLTRA_SCREEN")) {
        int w = 0, h = 0;
        char end = 0;
        if (std::sscanf(value, "%dx%d%c", &w, &h, &end) == 2 && w >= 1 && w <= 32767 && h >= 1 && h <= 32767) {
            width = static_cast<int16_t>(w);
            height = static_cast<int16_t>(h);
        }
    }
}

const platform::SettingsReader reader(readSettings);

}  // namespace

extern "C" {

int16_t GetSystemMetrics(int16_t index)
{
    switch (index) {
    case SM_CXSCREEN:
        return width;
    case SM_CYSCREEN:
        return height;
    default:
        return 0;
    }
}

PlatformDC GetDC(uint16_t window)
{
    if (window != 0 && !IsWindow(window))
        return 0;
    ++contextsInUse;
    return kScreenContext;
}

int16_t ReleaseDC(uint16_t, PlatformDC dc)
{
    if (dc != kScreenContext || contextsInUse == 0)
        return 0;
    --contextsInUse;
    return 1;
}

int16_t GetDeviceCaps(PlatformDC dc, int16_t index)
{
    if (dc != kScreenContext || contextsInUse == 0)
        return 0;
    switch (index) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    default:
        return 0;  // SIZEPALETTE included: no palette
    }
}

int32_t PlatformDeviceContextsInUse(void) { return contextsInUse; }

}  // extern "C"
