// The millisecond tick count, from the monotonic clock.
#include "platform/platform.h"

#include <chrono>

extern "C" uint32_t GetTickCount(void)
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
