// Busy state: capture, cursors and the message pump.
#include "bridge/busy.h"

#include "bridge/cursors.h"

namespace koltra::bridge {

namespace {
// The stopwatch starts switched on, so progress steps animate and pump messages until
// setClockCursor is given 0.
int16_t clockFlag = 1;
}

int16_t setClockCursor(int16_t flag) { return clockFlag = flag; }

bool clockCursorEnabled() { return clockFlag != 0; }

PlatformCursor beginBusy(BusyCursor which)
{
    SetCapture(GetActiveWindow());
    PlatformCursor cursor =
        which == BusyCursor::kHourglass ? LoadCursor(0, IDC_WAIT) : LoadCursor(instance(), kFirstCursor);
    return SetCursor(cursor);
}

void progressStep(uint32_t k)
{
    if (!clockCursorEnabled())
        return;
    // Frames past the last image keep showing it.
    const uint32_t last = kLastCursor, first = kFirstCursor;
    // last - first is 12, so k = 5 shows cursor 106, and any k from 12 upward shows 113 rather
    // than running past the registered images.
    const auto id = static_cast<uint16_t>(k >= last - first ? last : first + k);
    SetCursor(LoadCursor(instance(), id));
    // One message at most per step, so a long copy keeps the screen responsive without draining
    // the whole queue.
    pumpMessages(1);
}

void endBusy(PlatformCursor previous)
{
    SetCursor(previous);
    ReleaseCapture();
}

int16_t pumpMessages(int16_t n)
{
    PlatformMessage msg;
    // PM_REMOVE takes each message off the queue, so a Close command returning 0 here is dropped,
    // not dispatched.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND && msg.wParam == SC_CLOSE)
            return 0;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // The count drops after each dispatch; an n of 0 or less still lets one message through
        // before returning 1.
        if (--n <= 0)
            return 1;
    }
    return 1;
}

}  // namespace koltra::bridge
