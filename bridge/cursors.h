// The bridge's cursor resources, 101 to 113, and the instance they are registered under.
//   101..108  a stopwatch with its hand at eight successive positions (hot spot 15, 15)
//   109       an hourglass (hot spot 16, 16)
//   110..113  two clock faces and a weight swinging left and right (hot spot 0, 0)
#ifndef KOLTRA_BRIDGE_CURSORS_H
#define KOLTRA_BRIDGE_CURSORS_H

#include <cstdint>

#include "platform/platform.h"

namespace koltra::bridge {

enum : uint16_t { kFirstCursor = 101, kLastCursor = 113 };

// The images, in identifier order.
const PlatformCursorImage *cursorImages();

// The library's instance handle (its load address), under which the images are
// registered with the platform while the library is loaded.
uintptr_t instance();

}  // namespace koltra::bridge

#endif
