// The export frame's host calls and the table handle check.
#include "host/frame.h"

#include "platform/platform.h"

namespace koltra::frame {

void raise(int16_t error) { HostServices()->raiseError(error); }

HostString text(std::string_view bytes)
{
    return HostServices()->createString(bytes.data(), static_cast<uint16_t>(bytes.size()));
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
