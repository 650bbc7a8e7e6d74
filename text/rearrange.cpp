// Rearranging a text from one letter pattern into another.
#include "text/rearrange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace koltra {

namespace {

bool isPlaceholder(unsigned char c) { return c >= 64; }

// Length of the run of c that starts at index i of s.
int runAt(std::string_view s, int i, unsigned char c)
{
    int j = i;
    while (j < static_cast<int>(s.size()) && static_cast<unsigned char>(s[j]) == c)
        ++j;
    return j - i;
}

}  // namespace

String rearrangeByPattern(std::string_view source, std::string_view fromPattern, std::string_view toPattern)
{
    String out = String::withLength(static_cast<int>(toPattern.size()));
    if (out.length() != static_cast<int>(toPattern.size()))
        return {};
    rearrangeInto(source, fromPattern, toPattern, out.data());
    return out;
}

void rearrangeInto(std::string_view source, std::string_view fromPattern, std::string_view toPattern, char *out)
{
    if (toPattern.empty())
        return;
    std::memcpy(out, toPattern.data(), toPattern.size());
    // Only a letter's last run in fromPattern counts, so the runs are walked from the
    // right and each letter is placed once: at most one scan of toPattern per letter,
    // which keeps the time linear in the patterns' lengths.
    uint64_t placed[4] = {};
    const int sourceLength = static_cast<int>(source.size());
    for (int i = static_cast<int>(fromPattern.size()); i > 0;) {
        const auto x = static_cast<unsigned char>(fromPattern[i - 1]);
        int r1 = 1;
        while (r1 < i && static_cast<unsigned char>(fromPattern[i - 1 - r1]) == x)
            ++r1;
        const int end = i;  // the run is [end - r1, end)
        i -= r1;
        if (!isPlaceholder(x) || (placed[x / 64] >> (x % 64)) & 1)
            continue;
        placed[x / 64] |= uint64_t{1} << (x % 64);
        const auto *hit = static_cast<const char *>(std::memchr(toPattern.data(), x, toPattern.size()));
        if (!hit)
            continue;
        const int g = static_cast<int>(hit - toPattern.data());
        const int r2 = runAt(toPattern, g, x);
        const int j = std::min(r1, r2);
        // The rightmost j characters of the source run, read as spaces past the source's
        // end, behind leading zeros up to the target run's length.
        char *dst = out + g;
        for (int k = 0; k < r2 - j; ++k)
            *dst++ = '0';
        for (int k = end - j; k < end; ++k)
            *dst++ = k < sourceLength ? source[k] : ' ';
    }
}

}  // namespace koltra
