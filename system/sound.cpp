#include "system/sound.h"

#include "platform/messages.h"
#include "platform/sound.h"
#include "system/system_info.h"
#include "table/directory_listing.h"
#include "table/table.h"

namespace koltra {
namespace {

constexpr int16_t kWindowsDirectory = 7;

// True when an ordinary file matches the pattern; the listing is gone on return.
bool fileMatches(const String &pattern)
{
    Table listing;
    return ListDirectory(pattern, 0, listing) != 0;
}

}  // namespace

unsigned beepType(char first)
{
    switch (first) {
    case '?':
        return 0x20;
    case '!':
        return 0x30;
    case '*':
        return 0x40;
    case '.':
        return 0x10;
    case '-':
        return 0xFFFF;
    default:
        return 0;
    }
}

int16_t playSound(const char *name)
{
    const auto first = static_cast<int8_t>(name ? name[0] : 0);
    if (first >= 0x40) {
        const String pattern = String::fromText(name);
        // The name itself is played either way: the player looks in the Windows
        // directory for a bare name, as the listing did.
        if (fileMatches(pattern) || fileMatches(sysInfoText(kWindowsDirectory) + pattern))
            return sndPlaySound(name, SND_ASYNC);
    }
    MessageBeep(beepType(static_cast<char>(first)));
    return 0;
}

}  // namespace koltra
