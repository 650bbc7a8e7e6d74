// The Windows and system directories, from the settings.
#include "platform/directories.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/settings.h"

namespace {

std::string windowsDirectory;
std::string systemDirectory;

void readSettings()
{
    const char *win = platform::setting("KOLTRA_WINDIR");
    const char *sys = platform::setting("KOLTRA_SYSDIR");
    windowsDirectory = win ? win : "C:\\WINDOWS";
    systemDirectory = sys ? sys : "C:\\WINDOWS\\SYSTEM";
}

const platform::SettingsReader reader(readSettings);

uint16_t copyOut(const std::string &directory, char *buffer, uint16_t size)
{
    // A setting too long for the 16-bit count is cut to fit it.
    const size_t length = std::min<size_t>(directory.size(), 0xFFFE);
    if (!buffer || length + 1 > size)
        return static_cast<uint16_t>(length + 1);
    std::memcpy(buffer, directory.data(), length);
    buffer[length] = 0;
    return static_cast<uint16_t>(length);
}

}  // namespace

extern "C" {

uint16_t GetWindowsDirectory(char *buffer, uint16_t size) { return copyOut(windowsDirectory, buffer, size); }

uint16_t GetSystemDirectory(char *buffer, uint16_t size) { return copyOut(systemDirectory, buffer, size); }

}  // extern "C"
