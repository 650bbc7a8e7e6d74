// The byte windows against a plain loop: every byte value sought, at every position,
// among neighbours chosen to upset a word-at-a-time compare (a byte one above or below
// the value, 0x80 and 0xFF beside it, where a carry or borrow could leak across bytes),
// and in windows of random bytes. Both bodies are checked where SSE2 exists, so the
// portable one is tested in every build, not only in the scalar one.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "host/byte_scan.h"

namespace {

using namespace koltra::bytescan;

template <size_t kWidth>
uint64_t expectedBits(const unsigned char *p, unsigned char c)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < kWidth; ++i)
        bits |= uint64_t{p[i] == c} << i;
    return bits;
}

// Windows of 64 bytes (the first 16 serve the narrow window): for each value, the value
// alone among fillers, the value at every position among its neighbours, every other
// byte the value, and random bytes drawn from few values so that matches are common.
std::vector<std::vector<unsigned char>> windowsFor(unsigned char c, std::mt19937 &random)
{
    std::vector<std::vector<unsigned char>> windows;
    const unsigned char fillers[] = {0x00, 0x7F, 0x80, 0xFF, static_cast<unsigned char>(c + 1),
                                     static_cast<unsigned char>(c - 1), static_cast<unsigned char>(c ^ 0x80)};
    for (unsigned char filler : fillers) {
        if (filler == c)
            continue;
        windows.emplace_back(64, filler);
        for (size_t at = 0; at < 64; ++at) {
            std::vector<unsigned char> w(64, filler);
            w[at] = c;
            windows.push_back(w);
        }
        std::vector<unsigned char> alternate(64, filler);
        for (size_t i = 0; i < 64; i += 2)
            alternate[i] = c;
        windows.push_back(alternate);
    }
    windows.emplace_back(64, c);
    std::uniform_int_distribution<size_t> pick(0, std::size(fillers));
    for (int round = 0; round < 8; ++round) {
        std::vector<unsigned char> w(64);
        for (unsigned char &b : w) {
            const size_t k = pick(random);
            b = k == std::size(fillers) ? c : fillers[k];
        }
        windows.push_back(w);
    }
    return windows;
}

template <typename Window16, typename Window64>
void checkAgainstLoop(const char *body)
{
    SCOPED_TRACE(body);
    std::mt19937 random(20261213);
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<unsigned char>(value);
        for (const auto &w : windowsFor(c, random)) {
            ASSERT_EQ(Window64(w.data()).equal(c), expectedBits<64>(w.data(), c)) << "value " << value;
            // The narrow window over every byte, at aligned and unaligned addresses alike.
            for (size_t at : {0, 1, 7, 16, 25, 32, 41, 48})
                ASSERT_EQ(Window16(w.data() + at).equal(c), expectedBits<16>(w.data() + at, c))
                    << "value " << value << " at " << at;
        }
    }
}

TEST(ByteScan, PortableBodyFindsExactlyTheEqualBytes)
{
    checkAgainstLoop<scalar::Window16, scalar::Window64>("portable");
}

#if defined(__SSE2__)
TEST(ByteScan, Sse2BodyFindsExactlyTheEqualBytes) { checkAgainstLoop<sse2::Window16, sse2::Window64>("SSE2"); }
#endif

}  // namespace
