// Exports that answer questions about the machine by information code.
#include "host/frame.h"
#include "koltra.h"
#include "system/system_info.h"

using namespace koltra;

extern "C" {

int32_t SYSINFONUM(int16_t code)
{
    return frame::guarded([&] { return sysInfoNumber(code); });
}

HostString SYSINFO(int16_t code)
{
    return frame::guarded([&] { return frame::newHostString(sysInfoText(code)); });
}

}  // extern "C"
