// Exports that read and write profile (INI) files.
#include "host/frame.h"
#include "koltra.h"
#include "system/profile_strings.h"

using namespace koltra;

extern "C" {

// The value comes back as a new host string, which is empty when the file, section or key is
// missing.
HostString INIFILEGETSTRING(const char *file, const char *section, const char *key)
{
    return frame::withTexts({file, section, key}, [&] { return frame::newHostString(profileString(file, section, key)); });
}

// Returns -1 when the write succeeded and 0 when it failed.
int16_t INIFILEPUTSTRING(const char *file, const char *section, const char *key, const char *value)
{
    return frame::withTexts({file, section, key, value}, [&]() -> int16_t { return putProfileString(file, section, key, value) ? -1 : 0; });
}

}  // extern "C"
