// The busy state a transfer runs under: the mouse captured for the active window, a
// busy cursor, and a stopwatch that advances one frame per progress step while one
// waiting message is let through, so that the screen stays alive during a long copy.
#ifndef KOLTRA_BRIDGE_BUSY_H
#define KOLTRA_BRIDGE_BUSY_H

#include <cstdint>

#include "platform/platform.h"

namespace koltra::bridge {

enum class BusyCursor { kStopwatch, kHourglass };

// The stopwatch switch (on at load): while it is 0, progress steps neither animate nor
// pump messages. setClockCursor gives back the flag it was given.
int16_t setClockCursor(int16_t flag);
bool clockCursorEnabled();

// Captures the mouse for the active window and shows the cursor asked for (stopwatch
// frame 0, or the system hourglass); gives the cursor that was current before.
PlatformCursor beginBusy(BusyCursor which);
// Shows stopwatch frame k (cursor 101 + k; from frame 12 on the last image, 113) and
// lets one waiting message through. Nothing while the stopwatch is switched off.
void progressStep(uint32_t k);
// Puts the previous cursor back and releases the mouse.
void endBusy(PlatformCursor previous);
// Takes waiting messages of the queue, translating and dispatching each, until n have
// been dispatched or the queue is empty (1). A system Close command is taken out and
// dropped, and ends the pump at once (0).
int16_t pumpMessages(int16_t n);

// beginBusy for the life of a scope, endBusy at its end on every path.
class BusyScope {
public:
    explicit BusyScope(BusyCursor which) : previous_(beginBusy(which)) {}
    ~BusyScope() { endBusy(previous_); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    PlatformCursor previous_;
};

}  // namespace koltra::bridge

#endif
