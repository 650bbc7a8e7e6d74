// Finding and substituting substrings.
#include "text/search.h"

#include <cstring>
#include <vector>

namespace koltra {

namespace {

// 0-based offset of the first occurrence of pattern in text at or after `from`, or -1.
// A match must lie wholly inside the text: the bytes after it are never read.
int findFrom(const String &pattern, const String &text, int from)
{
    const int m = pattern.length();
    const int size = text.length();
    if (m == 0 || from < 0 || size - from < m)
        return -1;
    const char first = pattern.data()[0];
    const char *t = text.data();
    const char *last = t + size - m;  // the last place a match can start
    for (const char *p = t + from; p <= last;) {
        p = static_cast<const char *>(std::memchr(p, first, static_cast<size_t>(last - p + 1)));
        if (!p)
            break;
        if (std::memcmp(p + 1, pattern.data() + 1, static_cast<size_t>(m - 1)) == 0)
            return static_cast<int>(p - t);
        ++p;
    }
    return -1;
}

int searchOffset(int16_t start) { return start > 0 ? start - 1 : 0; }

}  // namespace

int16_t findText(const String &pattern, const String &text, int16_t start)
{
    return static_cast<int16_t>(findFrom(pattern, text, searchOffset(start)) + 1);
}

int16_t substText(const String &pattern, const String &replacement, String &text, int16_t start)
{
    const int at = findFrom(pattern, text, searchOffset(start));
    if (at < 0)
        return 0;
    const int m = pattern.length(), r = replacement.length();
    const int size = text.length() - m + r;
    if (size > String::kMaxLength)
        return 0;
    String out = String::withLength(size);
    if (out.length() != size)
        return 0;
    char *p = out.data();
    std::memcpy(p, text.data(), static_cast<size_t>(at));
    std::memcpy(p + at, replacement.data(), static_cast<size_t>(r));
    std::memcpy(p + at + r, text.data() + at + m, static_cast<size_t>(text.length() - at - m));
    text = std::move(out);
    return static_cast<int16_t>(findFrom(pattern, text, at + r) + 1);
}

int16_t substAll(const String &pattern, const String &replacement, String &text)
{
    const int m = pattern.length(), r = replacement.length();
    // Pass 1: the occurrences that fit. The text only grows when r > m, and then
    // monotonically, so the first one that does not fit ends the replacing.
    std::vector<int16_t> hits;
    int size = text.length();
    for (int at = findFrom(pattern, text, 0); at >= 0; at = findFrom(pattern, text, at + m)) {
        if (size - m + r > String::kMaxLength)
            break;
        size += r - m;
        hits.push_back(static_cast<int16_t>(at));
    }
    if (hits.empty())
        return 0;
    // Pass 2: copy the pieces between the occurrences once.
    String out = String::withLength(size);
    if (out.length() != size)
        return 0;
    char *p = out.data();
    const char *t = text.data();
    int from = 0;
    for (int at : hits) {
        std::memcpy(p, t + from, static_cast<size_t>(at - from));
        p += at - from;
        std::memcpy(p, replacement.data(), static_cast<size_t>(r));
        p += r;
        from = at + m;
    }
    std::memcpy(p, t + from, static_cast<size_t>(text.length() - from));
    text = std::move(out);
    return static_cast<int16_t>(hits.size());
}

}  // namespace koltra
