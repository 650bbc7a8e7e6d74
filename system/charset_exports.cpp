// Exports that convert texts between the Windows and DOS character sets.
#include "host/frame.h"
#include "koltra.h"
#include "system/character_sets.h"

using namespace koltra;

extern "C" {

HostString ANSITOASCII(const char *text)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(ansiToOem(frame::textArg(text))); });
}

HostString ASCIITOANSI(const char *text)
{
    return frame::withTexts({text}, [&] { return frame::newHostString(oemToAnsi(frame::textArg(text))); });
}

}  // extern "C"
