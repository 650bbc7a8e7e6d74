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
