// The system's hourglass for the length of a long operation; the previous cursor comes
// back on every path.
#ifndef KOLTRA_TABLE_WAIT_CURSOR_H
#define KOLTRA_TABLE_WAIT_CURSOR_H

#include "platform/platform.h"

namespace koltra {

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    PlatformCursor previous_;
};

}  // namespace koltra

#endif
