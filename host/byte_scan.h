// Finding bytes of one value in a window of 16 or 64 bytes: bit i of the mask is set
// when byte i equals the value. The line-feed scan of the file buffer, the field
// splitter and picker, and the readers' space strip are built on these two windows.
//
// Each window has two bodies: SSE2 (a compare and a movemask per 16 bytes) and a
// portable one on 64-bit words, which is what a build with KOLTRA_SCALAR defined, or a
// machine without SSE2, compiles. Both are always declared where SSE2 exists, so the
// tests can hold one against the other.
#ifndef KOLTRA_HOST_BYTE_SCAN_H
#define KOLTRA_HOST_BYTE_SCAN_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace koltra::bytescan {

namespace scalar {

// Eight bytes of memory in a word, byte i in bits 8i to 8i + 7.
inline __attribute__((always_inline)) uint64_t loadWord(const unsigned char *p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// Bit i set for every byte i of w that equals c. The high bit of each zero byte of
// w ^ c is found without a carry crossing bytes, so a byte above a match is never
// taken for one; the eight high bits are then gathered by one multiplication.
inline __attribute__((always_inline)) uint32_t equalBits8(uint64_t w, unsigned char c)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t x = w ^ (0x0101010101010101ull * c);
    const uint64_t high = ~(((x & low7) + low7) | x | low7);
    return static_cast<uint32_t>(((high >> 7) * 0x0102040810204080ull) >> 56);
}

// 16 bytes, read once.
class Window16 {
public:
    explicit Window16(const void *p)
        : lo_(loadWord(static_cast<const unsigned char *>(p))),
          hi_(loadWord(static_cast<const unsigned char *>(p) + 8))
    {
    }
    uint32_t equal(unsigned char c) const { return equalBits8(lo_, c) | equalBits8(hi_, c) << 8; }

private:
    uint64_t lo_, hi_;
};

// 64 bytes, read once.
class Window64 {
public:
    explicit Window64(const void *p)
    {
        for (int k = 0; k < 8; ++k)
            w_[k] = loadWord(static_cast<const unsigned char *>(p) + 8 * k);
    }
    uint64_t equal(unsigned char c) const
    {
        uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= uint64_t{equalBits8(w_[k], c)} << (8 * k);
        return bits;
    }

private:
    uint64_t w_[8];
};

}  // namespace scalar

#if defined(__SSE2__)
namespace sse2 {

inline __attribute__((always_inline)) uint32_t equalBits16(__m128i v, unsigned char c)
{
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)))));
}

class Window16 {
public:
    explicit Window16(const void *p) : v_(_mm_loadu_si128(static_cast<const __m128i *>(p))) {}
    uint32_t equal(unsigned char c) const { return equalBits16(v_, c); }

private:
    __m128i v_;
};

// Four registers by name: an array of them is kept in memory by some compilers.
class Window64 {
public:
    explicit Window64(const void *p)
        : v0_(_mm_loadu_si128(static_cast<const __m128i *>(p))),
          v1_(_mm_loadu_si128(static_cast<const __m128i *>(p) + 1)),
          v2_(_mm_loadu_si128(static_cast<const __m128i *>(p) + 2)),
          v3_(_mm_loadu_si128(static_cast<const __m128i *>(p) + 3))
    {
    }
    uint64_t equal(unsigned char c) const
    {
        return uint64_t{equalBits16(v0_, c)} | uint64_t{equalBits16(v1_, c)} << 16 |
               uint64_t{equalBits16(v2_, c)} << 32 | uint64_t{equalBits16(v3_, c)} << 48;
    }

private:
    __m128i v0_, v1_, v2_, v3_;
};

}  // namespace sse2
#endif

#if defined(__SSE2__) && !defined(KOLTRA_SCALAR)
using sse2::Window16;
using sse2::Window64;
#else
using scalar::Window16;
using scalar::Window64;
#endif

}  // namespace koltra::bytescan

#endif
