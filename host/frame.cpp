// The export frame's host calls.
#include "host/frame.h"

#include "platform/platform.h"

namespace koltra::frame {

// Filled in by services() on its first use, and kept from then on; null means the table has not
// been looked up yet.
const HostServiceTable *hostServices = nullptr;

void raise(int16_t error) { services().raiseError(error); }

// An empty list fits, and so does a null text, since textLength counts null as empty.
bool textsFit(std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        if (String::textLength(t) == String::kTooLong)
            return false;
    return true;
}

}  // namespace koltra::frame
