// The far heap's resizing: contents kept across the small and large block kinds, the
// accounting, and refusal leaving the old block as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

}  // namespace
