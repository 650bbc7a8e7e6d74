// Exports for the program's name, window class names, sounds and the debug output.
#include "host/frame.h"
#include "koltra.h"
#include "platform/debug_output.h"
#include "system/program_names.h"
#include "system/sound.h"

using namespace koltra;

extern "C" {

// Takes no text arguments, so guarded wraps the call instead of withTexts.
HostString GETAPPNAME(void)
{
    return frame::guarded([&] { return frame::newHostString(appName()); });
}

HostString GETWINCLASSNAME(int16_t window)
{
    return frame::guarded([&] { return frame::newHostString(windowClassName(window)); });
}

// Returns playSound's result unchanged.
int16_t SOUND(const char *name)
{
    return frame::withTexts({name}, [&] { return playSound(name); });
}

// Writes the text and then a separate CRLF, so each TRACE ends its line; TRACESTR below writes the
// text alone.
void TRACE(const char *text)
{
    frame::withTexts({text}, [&] {
        OutputDebugString(text);
        OutputDebugString("\r\n");
    });
}

void TRACESTR(const char *text)
{
    frame::withTexts({text}, [&] { OutputDebugString(text); });
}

}  // extern "C"
