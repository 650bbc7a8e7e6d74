// The far heap: resizing keeps contents, refusal leaves the old block as it was, freed
// room is reused and given back, blocks are counted as they cost; its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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

// Room freed by many small blocks serves a later block of another size, and once most
// of the live bytes are gone the heap gives the free room back: the process shrinks.
TEST(FarHeap, FreedRoomIsReusedAndGivenBack)
{
    const auto residentKiB = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return 0L;
    };
    const int64_t bytesBefore = FarBytesInUse();
    std::vector<char *> small;
    for (int i = 0; i < 200000; ++i) {
        auto *p = static_cast<char *>(FarAlloc(40));
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, 40);
        small.push_back(p);
    }
    const long filled = residentKiB();
    // Every other block goes: what is left of each pair is too small alone, but the
    // freed neighbours together serve a block of 80 bytes.
    for (size_t i = 0; i < small.size(); i += 2)
        FarFree(small[i], 40);
    std::vector<char *> wider;
    for (int i = 0; i < 50000; ++i) {
        auto *p = static_cast<char *>(FarAlloc(24));
        ASSERT_NE(p, nullptr);
        std::memset(p, 2, 24);
        wider.push_back(p);
    }
    // Under AddressSanitizer freed blocks wait in quarantine and are not reused at
    // once: resident memory tells nothing there, only the counts do.
    if (!kSanitized) {
        EXPECT_LE(residentKiB(), filled + 1024) << "freed room was not reused";
    }
    for (size_t i = 1; i < small.size(); i += 2)
        FarFree(small[i], 40);
    for (char *p : wider)
        FarFree(p, 24);
    EXPECT_EQ(FarBytesInUse(), bytesBefore);
    if (kSanitized)
        return;
    // The room goes back once the frees have stopped for a moment.
    long resident = residentKiB();
    for (int waited = 0; resident > filled - 4096 && waited < 40; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        resident = residentKiB();
    }
    EXPECT_LE(resident, filled - 4096) << "emptied room was kept";
}

// Each block is counted as what the system's allocator takes for it, and the counts
// come back to where they were.
TEST(FarHeap, BlocksAreCountedAsTheyCost)
{
    struct Case {
        size_t bytes;
        int64_t counted;
    } cases[] = {{0, 32}, {1, 32}, {24, 32}, {25, 48}, {40, 48}, {41, 64}, {1000, 1008}};
    for (const Case &c : cases) {
        const int64_t bytesBefore = FarBytesInUse(), blocksBefore = FarBlocksInUse();
        void *p = FarAlloc(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(FarBytesInUse() - bytesBefore, c.counted) << c.bytes;
        EXPECT_EQ(FarBlocksInUse() - blocksBefore, 1);
        FarFree(p, c.bytes);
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

// A quarter of the physical memory and at most 4 GiB, unless the setting says otherwise.
TEST(FarHeap, LimitByDefaultIsAQuarterOfThePhysicalMemory)
{
    if (std::getenv("KOLTRA_HEAP_LIMIT"))
        GTEST_SKIP() << "KOLTRA_HEAP_LIMIT is set";
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    int64_t kib = 0;
    while (meminfo >> name >> kib && name != "MemTotal:")
        meminfo.ignore(256, '\n');
    ASSERT_EQ(name, "MemTotal:");
    const double expected = std::min(kib * 1024 / 4.0, 4.0 * (1 << 30));
    EXPECT_NEAR(static_cast<double>(FarHeapLimit()), expected, 4096.0);
    FarSetHeapLimit(12345);
    EXPECT_EQ(FarHeapLimit(), 12345);
    FarSetHeapLimit(-1);
    EXPECT_NEAR(static_cast<double>(FarHeapLimit()), expected, 4096.0);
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
