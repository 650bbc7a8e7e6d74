// The window model: registered windows, the active window, the capture and the queue.
// Windows live in an ordered map so that a broadcast reaches them in order of
// registration (handles are handed out in increasing order until they wrap).
#include "platform/windows.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>

namespace {

// One registered window. `order` comes from a 64-bit counter, so it keeps increasing after the
// 16-bit handles wrap.
struct Window {
    std::string className;
    PlatformWindowProc procedure;
    uint64_t order;  // registration order, for broadcasts
};

// Keyed by handle, so iterating the map follows handle order, not registration order.
std::map<uint16_t, Window> windows;
// One queue for all windows, with the oldest message at the front. TranslateMessage inserts at the
// front instead.
std::deque<PlatformMessage> queue;
uint16_t nextHandle = 0x0100;  // low handles look like the old platform's small ones
// Incremented once per registration, so no two windows share an order.
uint64_t registrations = 0;
// Both are 0 for none, and both go back to 0 when their window is destroyed.
uint16_t active = 0;
uint16_t capture = 0;

// Handle 0 and HWND_BROADCAST (0xFFFF) are never given to a window.
bool usable(uint16_t h) { return h != 0 && h != HWND_BROADCAST; }

// Null for an unknown handle. The pointer stays valid until that window is erased, because map
// insertions do not move existing nodes.
const Window *find(uint16_t h)
{
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : &it->second;
}

// Every window in order of registration (not handle order, which wraps).
template <class F>
void forEachWindow(F &&body)
{
    // The snapshot is rebuilt on every call. A window registered by a procedure during the loop is
    // not reached, and a destroyed one is skipped by the check below.
    std::map<uint64_t, uint16_t> byOrder;
    for (const auto &[h, w] : windows)
        byOrder.emplace(w.order, h);
    for (const auto &[order, h] : byOrder)
        if (windows.count(h))  // a procedure may have destroyed it
            body(h);
}

// Window 0 matches any window. First and last both 0 match any message; otherwise the range is
// inclusive, so 0x0100..0x0106 catches WM_KEYDOWN through WM_SYSCHAR.
bool matches(const PlatformMessage &m, uint16_t window, uint16_t first, uint16_t last)
{
    if (window != 0 && m.window != window)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

}  // namespace

extern "C" {

uint16_t PlatformRegisterWindow(const char *className, PlatformWindowProc procedure)
{
    // 65534 usable handles; search from the last one given so that a destroyed
    // window's handle is not reused at once.
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        // Each try advances nextHandle, so the loop meets every 16-bit value once and wraps from
        // 0xFFFF to 0. For example, from 0xFFFE it gives 0xFFFE, skips 0xFFFF and 0, then tries
        // 0x0001.
        uint16_t h = nextHandle++;
        if (!usable(h) || windows.count(h))
            continue;
        windows.emplace(h, Window{className ? className : "", procedure, registrations++});
        return h;
    }
    // Reached only when all 65534 usable handles are taken.
    return 0;
}

void PlatformDestroyWindow(uint16_t window)
{
    if (!windows.erase(window))
        return;
    // Drops the window's queued messages. A message already taken out by PeekMessage still names
    // the window, and DispatchMessage then gives 0 for it.
    std::erase_if(queue, [window](const PlatformMessage &m) { return m.window == window; });
    if (active == window)
        active = 0;
    if (capture == window)
        capture = 0;
}

int16_t IsWindow(uint16_t window) { return find(window) ? 1 : 0; }

int16_t GetClassName(uint16_t window, char *buffer, int16_t maxCount)
{
    const Window *w = find(window);
    if (!w || !buffer || maxCount < 1)
        return 0;
    // Leaves room for the terminating 0. With the name "Edit" and maxCount 3, it copies "Ed" and
    // gives 2; maxCount 1 gives an empty string and 0.
    size_t n = std::min(w->className.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(buffer, w->className.data(), n);
    buffer[n] = '\0';
    return static_cast<int16_t>(n);
}

uint16_t GetActiveWindow(void) { return active; }

uint16_t SetActiveWindow(uint16_t window)
{
    // 0 clears the active window. An unknown handle leaves the active window as it was.
    if (window != 0 && !find(window))
        return 0;
    uint16_t previous = active;
    active = window;
    return previous;
}

uint16_t SetCapture(uint16_t window)
{
    uint16_t previous = capture;
    // An unknown handle or 0 releases the capture, but the previous holder is still returned.
    capture = find(window) ? window : 0;
    return previous;
}

int16_t ReleaseCapture(void)
{
    capture = 0;
    return 1;
}

uint16_t GetCapture(void) { return capture; }

int16_t PostMessage(uint16_t window, uint16_t message, uint16_t wParam, intptr_t lParam)
{
    // Read once, so every message of a broadcast carries the same time.
    const uint32_t now = GetTickCount();
    if (window == HWND_BROADCAST) {
        // Gives 1 even when no window is registered.
        forEachWindow([&](uint16_t h) { queue.push_back({h, message, wParam, lParam, now}); });
        return 1;
    }
    if (!find(window))
        return 0;
    queue.push_back({window, message, wParam, lParam, now});
    return 1;
}

int32_t SendMessage(uint16_t window, uint16_t message, uint16_t wParam, intptr_t lParam)
{
    if (window == HWND_BROADCAST) {
        forEachWindow([&](uint16_t h) {
            // Windows without a procedure are skipped, and every result is discarded.
            if (PlatformWindowProc p = windows.at(h).procedure)
                p(h, message, wParam, lParam);
        });
        return 0;
    }
    const Window *w = find(window);
    if (!w || !w->procedure)
        return 0;
    return w->procedure(window, message, wParam, lParam);
}

int16_t PeekMessage(PlatformMessage *msg, uint16_t window, uint16_t first, uint16_t last, uint16_t removeFlags)
{
    if (!msg)
        return 0;
    // Scans from the front, so the oldest matching message wins. The exception is a character
    // message queued by TranslateMessage, which sits ahead of older ones.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, window, first, last))
            continue;
        *msg = *it;
        // erase invalidates `it`, which is why the function returns right after.
        if (removeFlags & PM_REMOVE)
            queue.erase(it);
        return 1;
    }
    return 0;
}

int16_t TranslateMessage(const PlatformMessage *msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    // Only printable ASCII key codes qualify: 0x41 does, 0x0D does not.
    if (msg->wParam < 0x20 || msg->wParam > 0x7E)
        return 0;
    PlatformMessage chr = *msg;
    chr.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // At the front, so the next PeekMessage returns the character before anything posted earlier.
    queue.push_front(chr);
    return 1;
}

int32_t DispatchMessage(const PlatformMessage *msg)
{
    if (!msg)
        return 0;
    const Window *w = find(msg->window);
    if (!w || !w->procedure)
        return 0;
    return w->procedure(msg->window, msg->message, msg->wParam, msg->lParam);
}

uint32_t PlatformQueuedMessages(void) { return static_cast<uint32_t>(queue.size()); }

}  // extern "C"
