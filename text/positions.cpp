// Taking, placing and stripping characters by position.
#include "text/positions.h"

#include <algorithm>
#include <cstring>

namespace koltra {

namespace {

// The window [start, end) of `text`, where start may lie before the text and end past
// it: the part before the text is dropped, the part past the text becomes spaces, and
// nothing reaches past the longest String.
String window(const String &text, int start, int end)
{
    start = std::max(start, 0);
    end = std::min(end, String::kMaxLength);
    if (end <= start)
        return {};
    String out = String::withLength(end - start);
    if (out.empty())
        return out;
    const int available = std::clamp(text.length() - start, 0, end - start);
    if (available > 0)
        std::memcpy(out.data(), text.data() + start, static_cast<size_t>(available));
    std::memset(out.data() + available, ' ', static_cast<size_t>(end - start - available));
    return out;
}

}  // namespace

String pickText(const String &text, int16_t position, int16_t length)
{
    const int size = text.length();
    const int s = position > 0 ? position - 1 : position + size;
    if (length < 0)
        return window(text, s + length + 1, s + 1);
    if (length == 0)
        return window(text, s, size);
    return window(text, s, s + length);
}

String sliceText(const String &text, int offset, int count)
{
    const int size = text.length();
    const int start = std::clamp(offset, 0, size);
    // Offsets and counts are 16-bit in practice; long arithmetic keeps any int exact.
    const long long end = std::clamp(static_cast<long long>(offset) + std::max(count, 0),
                                     static_cast<long long>(start), static_cast<long long>(size));
    return String::fromRange(text, start, static_cast<int>(end) - start);
}

String placeText(const String &source, const String &target, int16_t position, int16_t length)
{
    if (position < 1 || length < 0)
        return {};
    const int at = position - 1;
    const int pieceLength = length == 0 ? source.length() : length;
    const int pieceEnd = std::min(at + pieceLength, String::kMaxLength);
    const int size = std::max<int>(target.length(), pieceEnd);
    if (size == 0)
        return {};
    String out = String::withLength(size);
    if (out.empty())
        return out;
    char *p = out.data();
    std::memcpy(p, target.data(), static_cast<size_t>(target.length()));
    // Gap between the target's end and the position.
    if (target.length() < at)
        std::memset(p + target.length(), ' ', static_cast<size_t>(at - target.length()));
    const int copied = std::clamp<int>(source.length(), 0, pieceEnd - at);
    std::memcpy(p + at, source.data(), static_cast<size_t>(copied));
    std::memset(p + at + copied, ' ', static_cast<size_t>(pieceEnd - at - copied));
    return out;
}

String stripChar(const String &text, char c, int16_t mode)
{
    const char *p = text.data();
    int begin = 0, end = text.length();
    if (mode > 3) {
        String out = String::withLength(end - static_cast<int>(std::count(p, p + end, c)));
        if (!out.empty())
            std::remove_copy(p, p + end, out.data(), c);
        return out;
    }
    const auto bits = static_cast<uint16_t>(mode);
    if (bits & 2)
        while (end > begin && p[end - 1] == c)
            --end;
    if (bits & 1)
        while (begin < end && p[begin] == c)
            ++begin;
    return String::fromRange(text, begin, end - begin);
}

}  // namespace koltra
