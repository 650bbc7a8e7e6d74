// Names the platform keeps for the running program and its windows.
#ifndef KOLTRA_SYSTEM_PROGRAM_NAMES_H
#define KOLTRA_SYSTEM_PROGRAM_NAMES_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// The running task's module name (at most 8 characters); "?" when the task cannot be
// found.
String appName();

// The class name of a window (at most 254 characters: a 255-byte limit with
// its 0 byte); empty for a handle that is no
// window, "()" for handle 0.
String windowClassName(int16_t window);

}  // namespace koltra

#endif
