// The process environment as a DOS block; see environment.h.
#include "platform/environment.h"

#include <cstring>
#include <new>
#include <string>

extern char **environ;

namespace {

// The block handed out by the last call; replaced by the next.
std::string block;
const char kEmptyBlock[2] = {0, 0};

}  // namespace

extern "C" {

const char *GetDOSEnvironment(void)
{
    try {
        std::string fresh;
        for (char **e = environ; e && *e; ++e) {
            if (**e == 0)
                continue;  // an empty text would end the block early
            fresh.append(*e);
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
