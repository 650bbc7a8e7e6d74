#include "system/profile_strings.h"

#include <cerrno>
#include <cstdint>

#include "platform/profile.h"
#include "platform/windows.h"

namespace koltra {

String profileString(const char *file, const char *section, const char *key)
{
    char buffer[kProfileValueLimit + 1];
    const int n = GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file);
    return String::fromBytes(buffer, n);
}

// Compared in place, without an upper-cased copy: the notice must not depend on the
// heap. Upper-casing a Latin-1 byte above 127 never gives an ASCII letter, so folding
// the ASCII letters alone is the same test.
bool namesWinIni(std::string_view fileName)
{
    static constexpr std::string_view kName = "WIN.INI";
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t at = 0; at + kName.size() <= fileName.size(); ++at) {
        size_t i = 0;
        while (i < kName.size() && upper(fileName[at + i]) == kName[i])
            ++i;
        if (i == kName.size())
            return true;
    }
    return false;
}

bool putProfileString(const char *file, const char *section, const char *key, const char *value)
{
    const bool written = WritePrivateProfileString(section, key, value, file) != 0;
    // The message carries the section name's address (0 for none), as wide as a pointer.
    // The windows it reaches must not change the reason a failed write left in errno.
    if (file && namesWinIni(file)) {
        const int reason = errno;
        SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<intptr_t>(section));
        errno = reason;
    }
    return written;
}

}  // namespace koltra
