// The window model: class names, the active window and capture, and the queue with its
// filters, translation and dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows.h"

namespace {

// One call to a window procedure, as recorded by record.
struct Seen {
    uint16_t window, message, wParam;
    intptr_t lParam;
    bool operator==(const Seen &) const = default;
};
// Global because the procedures are plain function pointers with no place for state.
std::vector<Seen> seen;

int32_t record(uint16_t w, uint16_t m, uint16_t wp, intptr_t lp)
{
    seen.push_back({w, m, wp, lp});
    // Returning message + 1 lets dispatch results show which message reached a procedure.
    return m + 1;
}

// Windows made for one test and forgotten after it, with the queue emptied.
class WindowModel : public testing::Test {
protected:
    // Each window is remembered so TearDown can destroy it.
    uint16_t make(const char *cls, PlatformWindowProc p = record)
    {
        uint16_t h = PlatformRegisterWindow(cls, p);
        made.push_back(h);
        return h;
    }
    void SetUp() override { seen.clear(); }
    // Windows are destroyed and the queue is drained, so no window or message carries over into
    // the next test.
    void TearDown() override
    {
        for (uint16_t h : made)
            PlatformDestroyWindow(h);
        PlatformMessage m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        }
    }
    std::vector<uint16_t> made;
};

TEST_F(WindowModel, ClassNamesWithinTheBufferLimit)
{
    uint16_t w = make("ThunderForm");
    // A null class name gives a window whose name is empty, so its count is 0.
    uint16_t empty = make(nullptr);
    ASSERT_NE(w, 0);
    ASSERT_NE(w, empty);
    struct Case {
        uint16_t window;
        int16_t max;
        int16_t count;
        std::string text;
    } cases[] = {
        {w, 256, 11, "ThunderForm"}, {w, 12, 11, "ThunderForm"}, {w, 6, 5, "Thund"},
        {w, 1, 0, ""},               {w, 0, 0, "untouched"},     {empty, 20, 0, ""},
        {0, 256, 0, "untouched"},    {0xFFFF, 256, 0, "untouched"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " max " << c.max);
        // "untouched" shows the cases that write nothing: max 0, handle 0 and 0xFFFF.
        char buffer[256] = "untouched";
        EXPECT_EQ(GetClassName(c.window, buffer, c.max), c.count);
        EXPECT_EQ(std::string(buffer), c.text);
    }
    PlatformDestroyWindow(w);
    char buffer[16] = "untouched";
    EXPECT_EQ(GetClassName(w, buffer, 16), 0);
    EXPECT_EQ(IsWindow(w), 0);
    // Destroying w leaves the other window in place.
    EXPECT_NE(IsWindow(empty), 0);
}

TEST_F(WindowModel, ActiveWindowAndCaptureFollowTheirWindows)
{
    uint16_t a = make("A"), b = make("B");
    // Each setter returns the window that held the role before it, here none.
    EXPECT_EQ(SetActiveWindow(a), 0);
    EXPECT_EQ(SetActiveWindow(0x7777), 0);  // not a window: nothing changes
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(SetActiveWindow(b), a);

    EXPECT_EQ(SetCapture(GetActiveWindow()), 0);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(SetCapture(a), b);
    // Release returns nonzero and clears the capture.
    EXPECT_NE(ReleaseCapture(), 0);
    EXPECT_EQ(GetCapture(), 0);

    SetCapture(b);
    PlatformDestroyWindow(b);  // a window that goes takes its roles with it
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WindowModel, QueueFiltersAndRemoval)
{
    uint16_t a = make("A"), b = make("B");
    ASSERT_NE(PostMessage(a, WM_USER, 1, 10), 0);
    ASSERT_NE(PostMessage(b, WM_USER + 1, 2, 20), 0);
    ASSERT_NE(PostMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    // A post to a handle that is not a window fails and adds nothing, so three remain.
    EXPECT_EQ(PostMessage(0x7777, WM_USER, 0, 0), 0);
    EXPECT_EQ(PlatformQueuedMessages(), 3u);

    PlatformMessage m{};
    // A look without removing, then the filters: by window, by number range.
    ASSERT_NE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE), 0);
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_NE(PeekMessage(&m, b, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(m.lParam, 20);
    ASSERT_NE(PeekMessage(&m, 0, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE), 0);
    EXPECT_EQ(m.wParam, SC_CLOSE);
    // b has nothing left once its only message is taken.
    EXPECT_EQ(PeekMessage(&m, b, 0, 0, PM_REMOVE), 0);
    ASSERT_NE(PeekMessage(&m, 0, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(m.window, a);
    EXPECT_EQ(PeekMessage(&m, 0, 0, 0, PM_REMOVE), 0);

    // A destroyed window's messages leave the queue with it.
    PostMessage(b, WM_USER, 0, 0);
    PlatformDestroyWindow(b);
    EXPECT_EQ(PlatformQueuedMessages(), 0u);
}

TEST_F(WindowModel, TranslateAndDispatchReachTheProcedure)
{
    uint16_t a = make("A"), b = make("B"), silent = make("C", nullptr);
    PostMessage(a, WM_KEYDOWN, 'Q', 7);
    PostMessage(silent, WM_USER, 0, 0);
    PostMessage(HWND_BROADCAST, WM_USER + 5, 3, 4);  // reaches a, b and silent in order
    PlatformMessage m;
    std::vector<int32_t> results;
    // TranslateMessage puts each WM_CHAR ahead of the messages still waiting, so it is dispatched
    // right after its key-down.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        results.push_back(DispatchMessage(&m));
    }
    std::vector<Seen> expected = {{a, WM_KEYDOWN, 'Q', 7},
                                  {a, WM_CHAR, 'Q', 7},
                                  {a, WM_USER + 5, 3, 4},
                                  {b, WM_USER + 5, 3, 4}};
    EXPECT_EQ(seen, expected);
    // The broadcast became three messages; silent has no procedure, so both of its dispatches
    // return 0 and record nothing.
    EXPECT_EQ(results, (std::vector<int32_t>{WM_KEYDOWN + 1, WM_CHAR + 1, 0, WM_USER + 6, WM_USER + 6, 0}));

    // Only printable key-downs translate.
    PlatformMessage cases[] = {{a, WM_KEYDOWN, 0x0D, 0, 0}, {a, WM_USER, 'Q', 0, 0}, {a, WM_CHAR, 'Q', 0, 0}};
    for (const PlatformMessage &c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam);
        EXPECT_EQ(TranslateMessage(&c), 0);
    }
    // The refused translations added nothing to the queue.
    EXPECT_EQ(PlatformQueuedMessages(), 0u);

    // SendMessage calls at once and bypasses the queue.
    seen.clear();
    EXPECT_EQ(SendMessage(b, WM_WININICHANGE, 0, 9), WM_WININICHANGE + 1);
    EXPECT_EQ(SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, 1), 0);
    EXPECT_EQ(SendMessage(0, WM_USER, 0, 0), 0);
    // One call from the direct send and two from the broadcast to a and b; silent records nothing,
    // and handle 0 reaches no procedure.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(PlatformQueuedMessages(), 0u);
}

}  // namespace
