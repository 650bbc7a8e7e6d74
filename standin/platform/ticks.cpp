// The millisecond tick count, from the monotonic clock unless a test supplies its own.
#include "platform/platform.h"

#include <chrono>

namespace {
uint32_t (*tickSource)(void) = nullptr;
}

extern "C" {

uint32_t GetTickCount(void)
{
    if (tickSource)
        return tickSource();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PlatformSetTickSource(uint32_t (*source)(void)) { tickSource = source; }

}  // extern "C"
