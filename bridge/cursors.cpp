// The cursor images, drawn at compile time into 32 x 32 monochrome masks, and their
// registration as the library's resources for as long as it is loaded.
#include "bridge/cursors.h"

#include <dlfcn.h>

#include <array>

namespace koltra::bridge {

namespace {

// A drawing in three inks: transparent, white and black.
class Canvas {
public:
    enum Ink { kClear, kWhite, kBlack };

    constexpr void plot(int x, int y, Ink ink)
    {
        if (x >= 0 && x < 32 && y >= 0 && y < 32)
            ink_[y][x] = ink;
    }
    // A filled disc (white) with a black rim.
    constexpr void disc(int cx, int cy, int r)
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 <= r * r)
                    plot(x, y, d2 >= (r - 1) * (r - 1) ? kBlack : kWhite);
            }
    }
    // A black line, stepped along its longer axis.
    constexpr void line(int x0, int y0, int x1, int y1)
    {
        int dx = x1 - x0, dy = y1 - y0;
        int n = abs(dx) > abs(dy) ? abs(dx) : abs(dy);
        for (int i = 0; i <= n; ++i)
            plot(x0 + (n ? (dx * i + (dx < 0 ? -n / 2 : n / 2)) / n : 0),
                 y0 + (n ? (dy * i + (dy < 0 ? -n / 2 : n / 2)) / n : 0), kBlack);
    }
    constexpr void box(int x0, int y0, int x1, int y1, Ink ink)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                plot(x, y, ink);
    }
    constexpr PlatformCursorImage image(uint16_t id, uint8_t hotX, uint8_t hotY) const
    {
        PlatformCursorImage im{};
        im.id = id;
        im.hotX = hotX;
        im.hotY = hotY;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int byte = y * 4 + x / 8;
                const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
                if (ink_[y][x] == kClear)
                    im.andMask[byte] |= bit;
                else if (ink_[y][x] == kWhite)
                    im.xorMask[byte] |= bit;
            }
        return im;
    }

private:
    static constexpr int abs(int v) { return v < 0 ? -v : v; }
    Ink ink_[32][32]{};
};

// The eight hand positions, clockwise from twelve o'clock, as end points.
constexpr int kHand[8][2] = {{0, -9}, {6, -6}, {9, 0}, {6, 6}, {0, 9}, {-6, 6}, {-9, 0}, {-6, -6}};

constexpr PlatformCursorImage stopwatch(int k)
{
    Canvas c;
    c.box(13, 0, 17, 2, Canvas::kBlack);  // the crown
    c.disc(15, 15, 12);
    c.line(15, 15, 15 + kHand[k][0], 15 + kHand[k][1]);
    return c.image(static_cast<uint16_t>(kFirstCursor + k), 15, 15);
}

constexpr PlatformCursorImage hourglass()
{
    Canvas c;
    c.box(5, 2, 27, 3, Canvas::kBlack);
    c.box(5, 29, 27, 30, Canvas::kBlack);
    for (int y = 4; y <= 28; ++y) {
        int half = (y < 16 ? 16 - y : y - 16) * 10 / 12 + 1;
        c.box(16 - half, y, 16 + half, y, Canvas::kWhite);
        c.plot(16 - half, y, Canvas::kBlack);
        c.plot(16 + half, y, Canvas::kBlack);
        if (y >= 23)  // the sand that has run through
            c.box(17 - half, y, 15 + half, y, Canvas::kBlack);
    }
    return c.image(109, 16, 16);
}

constexpr PlatformCursorImage clockFace(uint16_t id, int hx, int hy)
{
    Canvas c;
    c.disc(15, 15, 14);
    for (int i = 0; i < 8; i += 2)  // marks at twelve, three, six and nine
        c.plot(15 + kHand[i][0] * 13 / 9, 15 + kHand[i][1] * 13 / 9, Canvas::kBlack);
    c.line(15, 15, 15, 6);  // the minute hand at twelve
    c.line(15, 15, 15 + hx, 15 + hy);
    return c.image(id, 0, 0);
}

constexpr PlatformCursorImage weight(uint16_t id, int swing)
{
    Canvas c;
    c.box(10, 0, 22, 1, Canvas::kBlack);  // the beam it hangs from
    c.line(16, 1, 16 + swing, 22);
    c.disc(16 + swing, 25, 5);
    return c.image(id, 0, 0);
}

constexpr std::array<PlatformCursorImage, kLastCursor - kFirstCursor + 1> kImages = {
    stopwatch(0), stopwatch(1), stopwatch(2), stopwatch(3), stopwatch(4),           stopwatch(5),
    stopwatch(6), stopwatch(7), hourglass(),  clockFace(110, 6, 0), clockFace(111, 0, 6), weight(112, -7),
    weight(113, 7),
};

// The load address of this library (of the program, where the bridge's code is linked
// into one), which the platform takes as the instance handle.
uintptr_t loadAddress()
{
    Dl_info info{};
    static const int anchor = 0;
    return dladdr(&anchor, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
}

// Registers the images while the library is loaded.
struct Registration {
    uintptr_t instance = loadAddress();
    Registration() { PlatformRegisterCursors(instance, kImages.data(), static_cast<uint16_t>(kImages.size())); }
    ~Registration() { PlatformUnregisterCursors(instance); }
};
const Registration registration;

}  // namespace

const PlatformCursorImage *cursorImages() { return kImages.data(); }

uintptr_t instance() { return registration.instance; }

}  // namespace koltra::bridge
