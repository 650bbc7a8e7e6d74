// Cursors: a process-wide current cursor that exports change and tests observe.
// A cursor handle here is just its identifier combined with the instance asking.
#include "platform/platform.h"

namespace {
PlatformCursor current = IDC_ARROW;
uint32_t changes = 0;
void (*observer)(PlatformCursor) = nullptr;
}  // namespace

extern "C" {

PlatformCursor LoadCursor(uintptr_t instance, uint16_t id) { return (instance << 16) | id; }

PlatformCursor SetCursor(PlatformCursor cursor)
{
    PlatformCursor previous = current;
    current = cursor;
    ++changes;
    if (observer)
        observer(cursor);
    return previous;
}

PlatformCursor GetCursor(void) { return current; }

uint32_t PlatformCursorChanges(void) { return changes; }

void PlatformObserveCursors(void (*observe)(PlatformCursor)) { observer = observe; }

}  // extern "C"
