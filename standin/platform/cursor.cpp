// Cursors: the system cursors by identifier, the modules' registered cursor resources,
// and a process-wide current cursor that exports change and tests observe.
#include "platform/platform.h"

#include <map>
#include <utility>

namespace {

// The array is kept by address and not copied, so it must outlive its registration.
struct Resources {
    const PlatformCursorImage *images;
    uint16_t count;
};

// Registering the same instance again replaces its earlier array.
std::map<uintptr_t, Resources> modules;  // by instance
PlatformCursor current = IDC_ARROW;
uint32_t changes = 0;
void (*observer)(PlatformCursor) = nullptr;

// A system cursor's handle is its identifier, from IDC_ARROW through IDC_CROSS.
bool isSystem(uintptr_t id) { return id >= IDC_ARROW && id <= IDC_CROSS; }

// The registered image behind a handle, found without reading through the handle.
const PlatformCursorImage *imageOf(PlatformCursor cursor)
{
    // Only addresses are compared, so an unknown handle is never dereferenced.
    for (const auto &[instance, r] : modules)
        for (uint16_t i = 0; i < r.count; ++i)
            if (reinterpret_cast<PlatformCursor>(&r.images[i]) == cursor)
                return &r.images[i];
    return nullptr;
}

}  // namespace

extern "C" {

void PlatformRegisterCursors(uintptr_t instance, const PlatformCursorImage *images, uint16_t count)
{
    // Instance 0 is kept for the system cursors.
    if (instance == 0 || !images)
        return;
    modules[instance] = {images, count};
}

void PlatformUnregisterCursors(uintptr_t instance) { modules.erase(instance); }

PlatformCursor LoadCursor(uintptr_t instance, uint16_t id)
{
    // With instance 0, only system identifiers resolve, each to itself.
    if (instance == 0)
        return isSystem(id) ? id : 0;
    auto it = modules.find(instance);
    if (it == modules.end())
        return 0;
    for (uint16_t i = 0; i < it->second.count; ++i)
        if (it->second.images[i].id == id)
            return reinterpret_cast<PlatformCursor>(&it->second.images[i]);
    return 0;
}

PlatformCursor SetCursor(PlatformCursor cursor)
{
    // Each call counts as a change and notifies the observer, even when the cursor is already
    // current.
    PlatformCursor previous = std::exchange(current, cursor);
    ++changes;
    if (observer)
        observer(cursor);
    return previous;
}

PlatformCursor GetCursor(void) { return current; }

uint32_t PlatformCursorChanges(void) { return changes; }

uint16_t PlatformCursorId(PlatformCursor cursor)
{
    // Returns 0 for a handle that is neither a system cursor nor a registered image.
    if (isSystem(cursor))
        return static_cast<uint16_t>(cursor);
    const PlatformCursorImage *image = imageOf(cursor);
    return image ? image->id : 0;
}

const PlatformCursorImage *PlatformCursorImageOf(PlatformCursor cursor) { return imageOf(cursor); }

void PlatformSetCursorObserver(void (*newObserver)(PlatformCursor)) { observer = newObserver; }

}  // extern "C"
