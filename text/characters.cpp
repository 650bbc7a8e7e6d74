// Exchanging two characters and converting line breaks.
#include "text/characters.h"

#include <algorithm>
#include <cstring>

namespace koltra {

namespace {

constexpr char kCR = 13, kLF = 10;

}  // namespace

String swapChars(const char *text, const char *pair)
{
    const int size = static_cast<int>(String::textView(text).size());
    // Copies first so every early return still hands back the whole text.
    String out = String::fromBytes(text, size);
    if (!pair || pair[0] == 0)
        return out;
    // With a one-character pair, b is the pair's terminating 0 byte.
    const char a = pair[0], b = pair[1];
    for (char *p = out.data(), *end = p + out.length(); p < end; ++p) {
        // The else keeps a character just swapped from being swapped back in the same step.
        if (*p == a)
            *p = b;
        else if (*p == b)
            *p = a;
    }
    return out;
}

String convertLineBreaks(const char *text, int16_t code)
{
    const int size = static_cast<int>(String::textView(text).size());
    if (size == 0)
        return {};
    if (code < 0) {
        // Negating in int keeps -32768 from overflowing: 32768 & 0xFF is 0.
        const char from = static_cast<char>(-int{code} & 0xFF);
        // Each expansion adds one byte; only as many as fit are made, from the left.
        int expansions = 0;
        // A text of kMaxLength - 1 characters allows exactly one expansion.
        for (int i = 0; i < size && size + expansions < String::kMaxLength; ++i)
            if (text[i] == from)
                ++expansions;
        String out = String::withLength(size + expansions);
        // Since size > 0, an empty result here means the buffer was refused.
        if (out.empty())
            return out;
        char *p = out.data();
        int i = 0;
        for (; expansions > 0; ++i) {
            if (text[i] == from) {
                *p++ = kCR;
                *p++ = kLF;
                --expansions;
            } else {
                *p++ = text[i];
            }
        }
        // Copies the rest unchanged, including any later characters that would have expanded.
        std::memcpy(p, text + i, static_cast<size_t>(size - i));
        return out;
    }
    const char to = static_cast<char>(code & 0xFF);
    int pairs = 0;
    for (int i = 0; i + 1 < size; ++i)
        if (text[i] == kCR && text[i + 1] == kLF) {
            ++pairs;
            // Skips the LF so the pair is counted once: "a\r\nb\r" has one pair and becomes 4
            // bytes.
            ++i;
        }
    String out = String::withLength(size - pairs);
    if (out.empty())
        return out;
    char *p = out.data();
    for (int i = 0; i < size; ++i) {
        // Uses the same test as the counting loop, so the writes fill exactly size - pairs bytes.
        if (text[i] == kCR && i + 1 < size && text[i + 1] == kLF) {
            *p++ = to;
            ++i;
        } else {
            *p++ = text[i];
        }
    }
    return out;
}

}  // namespace koltra
