// Exports for the program's name, window class names, sounds and the debug output.
#include "host/frame.h"
#include "koltra.h"
#include "platform/debug_output.h"
#include "system/program_names.h"
#include "system/sound.h"

using namespace koltra;

extern "C" {

HostString GETAPPNAME(void)
{
    return frame::guarded([&] { return frame::text(appName()); });
}

HostString GETWINCLASSNAME(int16_t window)
{
    return frame::guarded([&] { return frame::text(windowClassName(window)); });
}

int16_t SOUND(const char *name)
{
    return frame::guarded([&] { return playSound(name); });
}

void TRACE(const char *text)
{
    frame::guarded([&] {
        OutputDebugString(text);
        OutputDebugString("\r\n");
    });
}

void TRACESTR(const char *text)
{
    frame::guarded([&] { OutputDebugString(text); });
}

}  // extern "C"
