// The far heap's resizing: contents kept across the small and large block kinds, the
// accounting, and refusal leaving the old block as it was; its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

TEST(FarHeap, ResizeKeepsTheSharedBytes)
{
    const int64_t bytesBefore = FarBytesInUse();
    const int64_t blocksBefore = FarBlocksInUse();
    struct Case {
        size_t from, to;
    } cases[] = {{16, 40}, {40, 16}, {200, 4000}, {4000, 300000}, {300000, 600000}, {600000, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto *p = static_cast<unsigned char *>(FarAlloc(c.from));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < c.from; ++i)
            p[i] = static_cast<unsigned char>(i * 7);
        auto *q = static_cast<unsigned char *>(FarRealloc(p, c.from, c.to));
        ASSERT_NE(q, nullptr);
        for (size_t i = 0; i < std::min(c.from, c.to); ++i)
            ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
        std::memset(q, 0, c.to);  // every byte of the new size is there
        FarFree(q, c.to);
        EXPECT_EQ(FarBytesInUse(), bytesBefore);
        EXPECT_EQ(FarBlocksInUse(), blocksBefore);
    }
}

// Blocks laid out side by side in a span are counted as blocks and freed one by one, in
// any order; a pending refusal or a span that is no multiple of 8 gets none.
TEST(FarHeap, SpanBlocksAreFreedOneByOne)
{
    const int64_t bytesBefore = FarBytesInUse();
    const int64_t blocksBefore = FarBlocksInUse();
    const size_t sizes[] = {1, 16, 17, 256};
    size_t bytes = 0;
    for (size_t n : sizes)
        bytes += FAR_BLOCK_BYTES(n);
    for (int round = 0; round < 3; ++round) {
        auto *span = static_cast<char *>(FarAllocSpan(4, bytes));
        if (!span)
            GTEST_SKIP() << "this heap lays out no spans";
        std::memset(span, 0x5A, bytes);
        EXPECT_EQ(FarBlocksInUse(), blocksBefore + 4);
        EXPECT_EQ(FarBytesInUse(), bytesBefore + static_cast<int64_t>(bytes));
        char *blocks[4];
        for (size_t i = 0, at = 0; i < 4; at += FAR_BLOCK_BYTES(sizes[i]), ++i)
            blocks[i] = span + at;
        for (int i : {2, 0, 3, 1})
            FarFree(blocks[i], sizes[i]);
        EXPECT_EQ(FarBlocksInUse(), blocksBefore);
        EXPECT_EQ(FarBytesInUse(), bytesBefore);
    }
    FarFailAllocation(1);
    EXPECT_EQ(FarAllocSpan(4, bytes), nullptr);
    EXPECT_EQ(FarAlloc(8), nullptr);  // the refusal was still pending
    EXPECT_EQ(FarAllocSpan(1, 12), nullptr);
    EXPECT_EQ(FarBlocksInUse(), blocksBefore);
}

// A span asked for at its widest keeps what its caller used: the rest goes back to the
// heap, and the next span starts where the kept part ends unless something was taken
// after it. Its pieces are then freed on their own.
TEST(FarHeap, ASpanShrinksToWhatItKeeps)
{
    const int64_t bytesBefore = FarBytesInUse();
    const int64_t blocksBefore = FarBlocksInUse();
    auto *a = static_cast<char *>(FarAllocSpan(4, 64));
    if (!a)
        GTEST_SKIP() << "this heap lays out no spans";
    FarShrinkSpan(a, 4, 64, 2, 24);
    EXPECT_EQ(FarBlocksInUse(), blocksBefore + 2);
    EXPECT_EQ(FarBytesInUse(), bytesBefore + 24);
    auto *b = static_cast<char *>(FarAllocSpan(3, 48));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, a + 24);
    // Taken after: the end given back stays unused.
    auto *c = static_cast<char *>(FarAllocSpan(1, 8));
    ASSERT_NE(c, nullptr);
    FarShrinkSpan(b, 3, 48, 1, 16);
    EXPECT_EQ(FarBlocksInUse(), blocksBefore + 4);
    EXPECT_EQ(FarBytesInUse(), bytesBefore + 48);
    auto *d = static_cast<char *>(FarAllocSpan(2, 16));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, c + 8);
    // All of it given back.
    FarShrinkSpan(d, 2, 16, 0, 0);
    FarFreeSpan(a, 1, 8);
    FarFreeSpan(a + 8, 1, 16);
    FarFreeSpan(b, 1, 16);
    FarFree(c, 8);
    EXPECT_EQ(FarBlocksInUse(), blocksBefore);
    EXPECT_EQ(FarBytesInUse(), bytesBefore);
}


TEST(FarHeap, RefusedResizeLeavesTheBlock)
{
    auto *p = static_cast<char *>(FarAlloc(1000));
    ASSERT_NE(p, nullptr);
    std::strcpy(p, "kept");
    FarFailAllocation(1);
    EXPECT_EQ(FarRealloc(p, 1000, 5000), nullptr);
    EXPECT_STREQ(p, "kept");
    void *fresh = FarRealloc(nullptr, 0, 24);  // a null block is a new one
    ASSERT_NE(fresh, nullptr);
    FarFree(fresh, 24);
    FarFree(p, 1000);
}

TEST(FarHeap, NothingPastTheLimit)
{
    const int64_t start = FarBytesInUse();
    FarSetHeapLimit(start + (1 << 20));
    void *kept = FarAlloc(600000);
    ASSERT_NE(kept, nullptr);
    struct Case {
        size_t bytes;
        bool granted;
    } cases[] = {{100, true}, {300000, true}, {500000, false}, {size_t(-1), false}, {size_t(1) << 40, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        void *p = FarAlloc(c.bytes);
        EXPECT_EQ(p != nullptr, c.granted);
        EXPECT_LE(FarBytesInUse(), start + (1 << 20));
        if (p)
            FarFree(p, c.bytes);
    }
    // Growing past the limit is refused and leaves the block; shrinking always works.
    EXPECT_EQ(FarRealloc(kept, 600000, 1100000), nullptr);
    void *smaller = FarRealloc(kept, 600000, 1000);
    ASSERT_NE(smaller, nullptr);
    void *big = FarAlloc(900000);
    EXPECT_NE(big, nullptr);
    FarFree(big, 900000);
    FarFree(smaller, 1000);
    FarSetHeapLimit(0);
    EXPECT_EQ(FarBytesInUse(), start);
}

// Half of the physical memory, unless the setting says otherwise.
TEST(FarHeap, LimitByDefaultIsHalfThePhysicalMemory)
{
    if (std::getenv("KOLTRA_HEAP_LIMIT"))
        GTEST_SKIP() << "KOLTRA_HEAP_LIMIT is set";
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    int64_t kib = 0;
    while (meminfo >> name >> kib && name != "MemTotal:")
        meminfo.ignore(256, '\n');
    ASSERT_EQ(name, "MemTotal:");
    EXPECT_NEAR(static_cast<double>(FarHeapLimit()), kib * 1024 / 2.0, 4096.0);
    FarSetHeapLimit(12345);
    EXPECT_EQ(FarHeapLimit(), 12345);
    FarSetHeapLimit(-1);
    EXPECT_NEAR(static_cast<double>(FarHeapLimit()), kib * 1024 / 2.0, 4096.0);
}

// Run by the test heap_limit_setting with KOLTRA_HEAP_LIMIT=3M.
TEST(FarHeap, LimitFromTheSetting)
{
    if (!std::getenv("KOLTRA_HEAP_LIMIT"))
        GTEST_SKIP() << "run with KOLTRA_HEAP_LIMIT=3M by the test heap_limit_setting";
    EXPECT_EQ(FarHeapLimit(), 3 * 1024 * 1024);
    void *over = FarAlloc(3 * 1024 * 1024 + 1);
    EXPECT_EQ(over, nullptr);
    FarFree(over, 3 * 1024 * 1024 + 1);
    void *under = FarAlloc(1024 * 1024);
    EXPECT_NE(under, nullptr);
    FarFree(under, 1024 * 1024);
}

}  // namespace
