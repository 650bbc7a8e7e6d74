// The short copies of cell bytes: every length up to past the branch-free range, into
// destinations of exactly the bytes each copy may write (heap blocks of that size, so
// that the sanitizers see a byte too far).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/byte_copy.h"

namespace {

std::string pattern(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(ByteCopy, CopyBytesWritesExactlyTheBytes)
{
    for (size_t n = 0; n <= 40; ++n) {
        const std::string from = pattern(n);
        auto to = std::make_unique<char[]>(n + 1);
        to[n] = '#';
        koltra::copyBytes(to.get(), from.data(), n);
        EXPECT_EQ(std::string(to.get(), n), from) << n;
        EXPECT_EQ(to[n], '#') << n;
    }
}

// The source keeps 8 readable bytes after its text, the destination owns up to the
// multiple of 8 at or after n + 1: what a far-heap block of n + 1 bytes owns.
TEST(ByteCopy, CopyWordsCopiesTheTextWithinTheWords)
{
    for (size_t n = 0; n <= 64; ++n) {
        const std::string from = pattern(n) + std::string(8, '!');
        const size_t words = (n + 8) & ~size_t(7);
        auto to = std::make_unique<char[]>(words);
        koltra::copyWords(to.get(), from.data(), n);
        EXPECT_EQ(std::string(to.get(), n), from.substr(0, n)) << n;
    }
}

}  // namespace
