// The process environment as a DOS block; see environment.h.
#include "platform/environment.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos_names.h"

extern char **environ;

namespace {

// The block handed out by the last call; replaced by the next.
std::string block;
const char kEmptyBlock[2] = {0, 0};

// PATH as a DOS program reads it: "/usr/bin:/bin" becomes "C:\usr\bin;C:\bin", each
// folder named through the drive that holds it. A folder no drive holds, and a relative
// one, are left out, since no DOS name reaches them. A value that does not start with
// "/" is taken to be in DOS form already and kept.
void appendPath(std::string &block, std::string_view value)
{
    if (value.empty() || value.front() != '/') {
        block.append(value);
        return;
    }
    bool first = true;
    std::string dosName;
    while (true) {
        const size_t colon = value.find(':');
        const std::string_view folder = value.substr(0, colon);
        if (dosview::dosNameOf(folder, dosName)) {
            if (!first)
                block += ';';
            block += dosName;
            first = false;
        }
        if (colon == std::string_view::npos)
            break;
        value.remove_prefix(colon + 1);
    }
}

}  // namespace

extern "C" {

const char *GetDOSEnvironment(void)
{
    try {
        std::string fresh;
        for (char **e = environ; e && *e; ++e) {
            if (**e == 0)
                continue;  // an empty text would end the block early
            if (std::strncmp(*e, "PATH=", 5) == 0) {
                fresh.append("PATH=");
                appendPath(fresh, *e + 5);
            } else {
                fresh.append(*e);
            }
            fresh += '\0';
        }
        fresh += '\0';
        block.swap(fresh);
        return block.data();
    } catch (const std::bad_alloc &) {
        return kEmptyBlock;
    }
}

}  // extern "C"
