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

bool textsFit(std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        if (String::textLength(t) == String::kTooLong)
            return false;
    return true;
}

bool isLive(KoltraTable handle) { return FarTableOf(handle) != nullptr; }

Table *table(KoltraTable handle)
{
    // The platform hands out the handles of both libraries' tables and retires them
    // when a table dies, so the check never reads through a value that is not a live
    // table's handle.
    auto *t = static_cast<Table *>(FarTableOf(handle));
    if (!t)
        raise(kErrorBadHandle);
    return t;
}

KoltraTable handle(Table *t) { return t ? static_cast<KoltraTable>(FarTableHandle(t)) : nullptr; }

}  // namespace koltra::frame
