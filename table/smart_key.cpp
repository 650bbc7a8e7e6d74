// Building smart sort keys (see smart_key.h for the layout).
#include "table/smart_key.h"

#include <cstring>

#include "host/string.h"
#include "table/collation.h"

namespace koltra {

namespace {

constexpr unsigned char kGroupInteger = 15;
constexpr unsigned char kGroupLongNumber = 16;
constexpr unsigned char kGroupPositiveFraction = 255;
constexpr unsigned char kGroupNegativeFraction = 0;
constexpr size_t kMaxDigitsPerGroup = 9;
constexpr size_t kTailBytes = 5;

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Writes a group: the marker, then the value big-endian with its top bit inverted.
unsigned char *putGroup(unsigned char *out, unsigned char marker, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value) ^ 0x80000000u;
    out[0] = marker;
    out[1] = static_cast<unsigned char>(v >> 24);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 8);
    out[4] = static_cast<unsigned char>(v);
    return out + 5;
}

int32_t digitsValue(const unsigned char *digits, size_t count)
{
    int32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value * 10 + (digits[i] - '0');
    return value;
}

// Reads one text with a look-ahead that stops at the end.
class Cursor {
public:
    explicit Cursor(std::string_view text)
        : p_(reinterpret_cast<const unsigned char *>(text.data())), end_(p_ + text.size())
    {
    }
    bool atEnd() const { return p_ == end_; }
    // The byte k places ahead, or 0 past the end.
    unsigned char peek(size_t k = 0) const { return size_t(end_ - p_) > k ? p_[k] : 0; }
    const unsigned char *position() const { return p_; }
    void advance(size_t k = 1) { p_ += k; }
    size_t digitRun() const
    {
        size_t b = 0;
        while (p_ + b != end_ && isDigit(p_[b]))
            ++b;
        return b;
    }

    bool atNumberStart() const
    {
        const unsigned char c = peek();
        if (isDigit(c))
            return true;
        if (c == '+' || c == '-')
            return isDigit(peek(1)) || (peek(1) == '.' && isDigit(peek(2)));
        return c == '.' && isDigit(peek(1));
    }

private:
    const unsigned char *p_;
    const unsigned char *end_;
};

// Encodes the number at the cursor into `out` and moves past what it used.
unsigned char *putNumber(Cursor &in, unsigned char *out)
{
    const bool negative = in.peek() == '-';
    if (negative || in.peek() == '+')
        in.advance();

    int32_t integer = 0;
    if (in.peek() != '.') {
        const unsigned char *digits = in.position();
        const size_t b = in.digitRun();
        size_t zeros = 0;
        while (zeros < b && digits[zeros] == '0')
            ++zeros;
        if (b - zeros > kMaxDigitsPerGroup) {
            // Too long for one group: chunks of 9 digits behind their own marker. The
            // sign is used up but not encoded, and no fraction follows.
            *out++ = kGroupLongNumber;
            size_t chunk = (b - 1) % kMaxDigitsPerGroup + 1;
            for (size_t at = 0; at < b; at += chunk, chunk = kMaxDigitsPerGroup)
                out = putGroup(out, kGroupInteger, digitsValue(digits + at, chunk));
            in.advance(b);
            return out;
        }
        integer = digitsValue(digits + zeros, b - zeros);
        in.advance(b);
    }

    int32_t fraction = 0;
    if (in.peek() == '.') {
        in.advance();
        // Up to nine digits, right-padded to nine; a longer run leaves the rest to be
        // read as a number of its own.
        const size_t n = std::min(in.digitRun(), kMaxDigitsPerGroup);
        fraction = digitsValue(in.position(), n);
        for (size_t i = n; i < kMaxDigitsPerGroup; ++i)
            fraction *= 10;
        in.advance(n);
    }

    out = putGroup(out, kGroupInteger, negative ? -integer : integer);
    if (fraction != 0)
        out = negative ? putGroup(out, kGroupNegativeFraction, -fraction) : putGroup(out, kGroupPositiveFraction, fraction);
    return out;
}

}  // namespace

std::string_view SmartKeyBuilder::build(std::string_view text, uint16_t line, bool descending)
{
    // A character gives at most 5 primary bytes (a one-digit number is a whole group)
    // and 1 secondary byte; the tail and an empty key's stand-in byte come on top.
    const size_t bound = text.size() * 5 + kTailBytes + 1;
    if (key_.size() < bound + text.size())
        key_.resize(bound + text.size());
    if (secondary_.size() < text.size())
        secondary_.resize(text.size());

    unsigned char *out = key_.data();
    unsigned char *sec = secondary_.data();
    Cursor in(text);
    while (!in.atEnd()) {
        const unsigned char c = in.peek();
        if (in.atNumberStart()) {
            out = putNumber(in, out);
            continue;
        }
        *out++ = collation::primaryWeight[c];
        if (const unsigned char s = collation::secondaryWeight[c])
            *sec++ = s;
        in.advance();
    }
    const size_t secondaryBytes = size_t(sec - secondary_.data());
    if (secondaryBytes > 0) {
        std::memcpy(out, secondary_.data(), secondaryBytes);
        out += secondaryBytes;
    }

    size_t length = size_t(out - key_.data());
    if (length > size_t(String::kMaxLength) - kTailBytes)
        length = size_t(String::kMaxLength) - kTailBytes;
    if (descending) {
        if (length == 0)
            key_[length++] = 0;
        for (size_t i = 0; i < length; ++i)
            key_[i] = static_cast<unsigned char>(~key_[i]);
    }

    unsigned char *tail = key_.data() + length;
    tail[0] = 0;
    tail[1] = 0x80;
    tail[2] = 0;
    tail[3] = static_cast<unsigned char>(line >> 8);
    tail[4] = static_cast<unsigned char>(line);
    length += kTailBytes;
    return {reinterpret_cast<const char *>(key_.data()), length};
}

}  // namespace koltra
