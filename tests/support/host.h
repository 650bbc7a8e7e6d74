// Test helpers for calling exports: host strings as std::string, and the runtime error
// the last call raised.
#ifndef KOLTRA_TESTS_SUPPORT_HOST_H
#define KOLTRA_TESTS_SUPPORT_HOST_H

#include <string>

#include "hostrt.h"

namespace testing_support {

// The text of a host string, which is freed.
inline std::string take(HostString s)
{
    std::string text(HostStringData(s), HostStringLength(s));
    HostStringFree(s);
    return text;
}

// The runtime error raised since the last call (0 if none), cleared.
inline int lastError() { return HostTakeError(); }

}  // namespace testing_support

#endif
