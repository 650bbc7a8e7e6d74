// The list of every service's settings reader.
#include "platform/settings.h"

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// A function-local static: readers register themselves during static initialisation,
// in whatever order the services' files come.
std::vector<void (*)()> &readers()
{
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

SettingsReader::SettingsReader(void (*read)())
{
    readers().push_back(read);
    read();
}

const char *setting(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace platform

extern "C" void PlatformReadSettings(void)
{
    for (auto read : platform::readers())
        read();
}
