// Copying the few bytes of a cell. Most cells are short, and for them a library call,
// or a loop that ends at a different count each time, costs more than the copy itself.
#ifndef KOLTRA_HOST_BYTE_COPY_H
#define KOLTRA_HOST_BYTE_COPY_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace koltra {

// Copies n bytes, with at most four moves up to 16 bytes; nothing outside the n bytes
// of either side is read or written.
inline void copyBytes(char *to, const char *from, size_t n)
{
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Copies n bytes by whole 8-byte words: both sides are read or written up to the
// multiple of 8 at or after n + 1 (a far-heap block owns those bytes, and buffers keep
// slack for them). No branch depends on n up to 23 bytes: three words cover them,
// overlapping where the text is shorter.
inline void copyWords(char *to, const char *from, size_t n)
{
    const size_t words = (n + 8) & ~size_t(7);
    const size_t second = words >= 16 ? 8 : 0;
    uint64_t a, b, c;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + second, 8);
    std::memcpy(&c, from + words - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + second, &b, 8);
    std::memcpy(to + words - 8, &c, 8);
    if (words > 24)
        std::memcpy(to + 16, from + 16, words - 24);
}

}  // namespace koltra

#endif
