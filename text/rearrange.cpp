// Rearranging a text from one letter pattern into another.
#include "text/rearrange.h"

#include <algorithm>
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
    const int fromLength = static_cast<int>(fromPattern.size());
    const int sourceLength = static_cast<int>(source.size());
    for (int i = 0; i < fromLength;) {
        const auto x = static_cast<unsigned char>(fromPattern[i]);
        if (!isPlaceholder(x)) {
            ++i;
            continue;
        }
        const int r1 = runAt(fromPattern, i, x);
        i += r1;  // the run is [i - r1, i)
        // Patterns are a few characters long: plain loops beat the library calls here.
        const int toLength = static_cast<int>(toPattern.size());
        int g = 0;
        while (g < toLength && static_cast<unsigned char>(toPattern[g]) != x)
            ++g;
        if (g == toLength)
            continue;
        const int r2 = runAt(toPattern, g, x);
        const int j = std::min(r1, r2);
        // The rightmost j characters of the source run, read as spaces past the source's
        // end, behind leading zeros up to the target run's length.
        char *dst = out + g;
        for (int k = 0; k < r2 - j; ++k)
            *dst++ = '0';
        for (int k = i - j; k < i; ++k)
            *dst++ = k < sourceLength ? source[k] : ' ';
    }
}

}  // namespace koltra
