// Rearranging a text from one letter pattern into another.
#include "text/rearrange.h"

#include <algorithm>
#include <cstring>

#include "text/positions.h"

namespace koltra {

namespace {

bool isPlaceholder(unsigned char c) { return c >= 64; }

// Length of the run of c that starts at index i of s.
int runAt(const String &s, int i, unsigned char c)
{
    int j = i;
    while (j < s.length() && s.at(j) == c)
        ++j;
    return j - i;
}

}  // namespace

String rearrangeByPattern(const String &source, const String &fromPattern, const String &toPattern)
{
    String out = toPattern.copy();
    if (out.length() != toPattern.length())
        return {};
    const int fromLength = fromPattern.length();
    for (int i = 0; i < fromLength;) {
        const unsigned char x = fromPattern.at(i);
        if (!isPlaceholder(x)) {
            ++i;
            continue;
        }
        const int r1 = runAt(fromPattern, i, x);
        i += r1;  // i is now the 1-based position of the run's last letter
        const void *hit = std::memchr(toPattern.data(), x, static_cast<size_t>(toPattern.length()));
        if (!hit)
            continue;
        const int g = static_cast<int>(static_cast<const char *>(hit) - toPattern.data());
        const int r2 = runAt(toPattern, g, x);
        const int j = std::min(r1, r2);
        // The rightmost j characters of the source run, padded with spaces past the
        // source's end, then leading zeros up to the target run's length.
        String piece = pickText(source, static_cast<int16_t>(i), static_cast<int16_t>(-j));
        if (piece.length() != j)
            return {};
        char *dst = out.data() + g;
        std::memset(dst, '0', static_cast<size_t>(r2 - j));
        std::memcpy(dst + r2 - j, piece.data(), static_cast<size_t>(j));
    }
    return out;
}

}  // namespace koltra
