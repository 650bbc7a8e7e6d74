// The export frame's host calls.
#include "host/frame.h"

#include "platform/platform.h"

namespace koltra::frame {

namespace {

// The host's service table never moves, so it is looked up once: every text result
// then saves a call into the host runtime.
const HostServiceTable &services()
{
    static const HostServiceTable *const table = HostServices();
    return *table;
}

}  // namespace

void raise(int16_t error) { services().raiseError(error); }

HostString newHostString(std::string_view bytes)
{
    return services().createString(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

bool textsFit(std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        if (String::textLength(t) == String::kTooLong)
            return false;
    return true;
}

}  // namespace koltra::frame
