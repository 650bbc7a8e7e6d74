// The export frame's host calls and the table handle check.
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

HostString text(std::string_view bytes)
{
    return services().createString(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

bool isLive(KoltraTable handle) { return FarIsLiveTable(handle) != 0; }

Table *table(KoltraTable handle)
{
    // The platform knows every live table of both libraries, so the check never reads
    // through a handle that is not one.
    if (!FarIsLiveTable(handle)) {
        raise(kErrorBadHandle);
        return nullptr;
    }
    return reinterpret_cast<Table *>(handle);
}

}  // namespace koltra::frame
