// The transfers' arithmetic and the cursor images: which texts go as numbers, the
// column widths, where progress steps come, and what the cursor resources hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bridge/cursors.h"
#include "bridge/transfer.h"
#include "table/grid_copy.h"

using namespace koltra;
using namespace koltra::bridge;

namespace {

TEST(Bridge, PlainNumbers)
{
    struct Case {
        const char *text;
        bool number;
    } cases[] = {
        {"12", true},    {"-3.5", true},   {"+.5", true},    {"007", true},   {".", true},
        {"12.50", true}, {"0", true},      {"5.", true},     {"-0", true},    {"1E5", false},
        {" 12", false},  {"1,000", false}, {"1.2.3", false}, {"-", false},    {"+", false},
        {"", false},     {"12,50", false}, {"12 ", false},   {"--1", false},  {"a1", false},
        {"\xB9", false},  // a Latin-1 superscript one sorts above "9"
        {"+-1", false},  {"..", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isPlainNumber(c.text), c.number);
    }
}

TEST(Bridge, ColumnWidths)
{
    // Sheet: (longest + 4) characters in the high byte, 255 from 252 on.
    struct SheetCase {
        int16_t longest;
        uint16_t width;
    } sheet[] = {{0, 1024}, {10, 3584}, {251, 65280}, {252, 65280}, {300, 65280}, {32767, 65280}, {250, 65024}};
    for (const SheetCase &c : sheet) {
        SCOPED_TRACE(c.longest);
        EXPECT_EQ(sheetColumnWidth(c.longest), c.width);
    }
    // Grid: (longest + 1) x 140 units, held at 65535 from 468 on.
    struct GridCase {
        int16_t longest;
        int32_t width;
    } grid[] = {{0, 140}, {9, 1400}, {466, 65380}, {467, 65520}, {468, 65535}, {32767, 65535}};
    for (const GridCase &c : grid) {
        SCOPED_TRACE(c.longest);
        EXPECT_EQ(gridColumnWidth(c.longest), c.width);
    }
}

std::vector<uint32_t> stepsSeen;
void recordStep(uint32_t k) { stepsSeen.push_back(k); }

TEST(Bridge, ProgressStepsComeEveryStrideLines)
{
    struct Case {
        uint32_t total;
        int16_t steps;
        std::vector<uint32_t> lines;  // the lines at which steps 1, 2, ... come
    } cases[] = {
        {100, 8, {13, 26, 39, 52, 65, 78, 91}},
        {8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, 8, {1, 2, 3}},
        {100, 0, {}},
        {100, -5, {}},
        {1, 1, {1}},
        // The longest table: the stride is ceil(65535 / 8) = 8192, not a wrapped 16-bit sum.
        {65535, 8, {8192, 16384, 24576, 32768, 40960, 49152, 57344}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " lines, " << c.steps << " steps");
        stepsSeen.clear();
        Progress p(c.total, c.steps, recordStep);
        std::vector<uint32_t> at;
        for (uint32_t line = 1; line <= c.total; ++line) {
            size_t before = stepsSeen.size();
            p.at(line);
            if (stepsSeen.size() != before)
                at.push_back(line);
        }
        EXPECT_EQ(at, c.lines);
        for (size_t k = 0; k < stepsSeen.size(); ++k)
            EXPECT_EQ(stepsSeen[k], k + 1);
    }
}

// Pixel (x, y) of a mask: 1 or 0.
int pixel(const uint8_t *mask, int x, int y) { return (mask[y * 4 + x / 8] >> (7 - x % 8)) & 1; }

TEST(Bridge, CursorImagesAreRegisteredUnderTheInstance)
{
    const PlatformCursorImage *images = cursorImages();
    for (uint16_t id = kFirstCursor; id <= kLastCursor; ++id) {
        SCOPED_TRACE(id);
        const PlatformCursorImage &im = images[id - kFirstCursor];
        EXPECT_EQ(im.id, id);
        PlatformCursor c = LoadCursor(instance(), id);
        EXPECT_EQ(PlatformCursorImageOf(c), &im);
        EXPECT_EQ(PlatformCursorId(c), id);
        // Every image shows something and leaves the corners of its square clear,
        // except the hot spot's own pixel where it has one there.
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                drawn += !pixel(im.andMask, x, y);
        EXPECT_GT(drawn, 50);
        EXPECT_EQ(pixel(im.andMask, 31, 31), 1);
        const int hot = id <= 108 ? 15 : id == 109 ? 16 : 0;
        EXPECT_EQ(im.hotX, hot);
        EXPECT_EQ(im.hotY, hot);
    }
    // Consecutive stopwatch frames differ (the hand moves); no two images are alike.
    for (int a = 0; a <= kLastCursor - kFirstCursor; ++a)
        for (int b = 0; b < a; ++b)
            EXPECT_FALSE(std::memcmp(images[a].xorMask, images[b].xorMask, 128) == 0 &&
                         std::memcmp(images[a].andMask, images[b].andMask, 128) == 0)
                << a + kFirstCursor << " and " << b + kFirstCursor;
    EXPECT_EQ(LoadCursor(instance(), 114), 0u);
    EXPECT_EQ(LoadCursor(instance(), 100), 0u);
    EXPECT_EQ(LoadCursor(0, 101), 0u);  // not a system cursor
}

}  // namespace
