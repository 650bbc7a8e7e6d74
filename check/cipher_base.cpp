// The base cipher: the key schedule, the inner XOR layer, and base encryption and
// decryption with the structure check and the check byte.
#include <cstring>

#include "check/cipher.h"
#include "text/convert.h"

namespace koltra::cipher {
namespace {

// The key stream for a key and a text of n characters. The joined key K2 is the key
// followed by the decimal digits of n (a characters in all); the stream is the pair
// (c ^ A, c ^ B) for each character c of K2, then A, then B: 2a + 2 bytes, produced on
// the fly rather than stored, since the key may be long and the texts short.
class KeyStream {
public:
    KeyStream(std::string_view key, size_t n) : key_(key)
    {
        // Only the low 16 bits of the length reach the digits, as with the 16-bit
        // integer the format was defined with; valid texts never exceed them. The
        // digits are made on the stack: the stream must not depend on the heap.
        const NumberText digits = longText(static_cast<int16_t>(n));
        digitCount_ = static_cast<size_t>(digits.length);
        std::memcpy(digits_, digits.bytes, digitCount_);
        size_t a = key_.size() + digitCount_;
        uint8_t sum = 0, xorAll = 0;
        for (size_t i = 0; i < a; ++i) {
            uint8_t c = at(i);
            sum = static_cast<uint8_t>(sum + (c << (i % 8)));
            xorAll ^= c;
        }
        a_ = sum != 0 ? sum : static_cast<uint8_t>(xorAll ^ kSumFallback);
        b_ = xorAll != 0 ? xorAll : static_cast<uint8_t>(a_ ^ kXorFallback);
        period_ = 2 * a + 2;
    }

    // XORs `in` into `out` (n bytes each, may be the same), starting at the stream's
    // second byte and wrapping to its first after the last.
    void apply(const uint8_t *in, uint8_t *out, size_t n) const
    {
        const size_t pairs = period_ - 2;
        size_t j = 1;
        for (size_t i = 0; i < n; ++i) {
            uint8_t k;
            if (j < pairs)
                k = at(j / 2) ^ ((j & 1) ? b_ : a_);
            else
                k = j == pairs ? a_ : b_;
            out[i] = in[i] ^ k;
            if (++j == period_)
                j = 0;
        }
    }

private:
    uint8_t at(size_t i) const
    {
        return static_cast<uint8_t>(i < key_.size() ? key_[i] : digits_[i - key_.size()]);
    }

    std::string_view key_;
    char digits_[8] = {};
    size_t digitCount_ = 0;
    uint8_t a_ = 0, b_ = 0;
    size_t period_ = 2;
};

uint8_t xorOf(const uint8_t *p, size_t n)
{
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x ^= p[i];
    return x;
}

uint8_t xorOf(std::string_view s) { return xorOf(reinterpret_cast<const uint8_t *>(s.data()), s.size()); }

// The shift that hides the length: the check byte's low 5 bits, never 0.
uint8_t shiftOf(uint8_t check)
{
    uint8_t f = check & 0x1F;
    return f != 0 ? f : 16;
}

uint8_t lengthByte(size_t n, uint8_t f) { return static_cast<uint8_t>(((n + 32) & 0xFF) ^ f); }

// The text length n whose base ciphertext is `length` bytes (n + ceil(n/6) + 2), or -1
// when no length gives that size.
long textLengthFor(size_t length)
{
    if (length < 2)
        return -1;
    size_t body = length - 2;  // n + ceil(n/6): 7k for n = 6k, 7k + r + 1 for n = 6k + r
    size_t groups = body / 7, rest = body % 7;
    if (rest == 1)
        return -1;
    return static_cast<long>(groups * 6 + (rest != 0 ? rest - 1 : 0));
}

bool innerLayer(std::string_view text, std::string_view key, uint8_t *out)
{
    if (key.size() < 2 || text.empty())
        return false;
    KeyStream(key, text.size()).apply(reinterpret_cast<const uint8_t *>(text.data()), out, text.size());
    return true;
}

}  // namespace

void encryptBaseBytes(std::string_view text, std::string_view key, std::string &out)
{
    out.clear();
    const size_t n = text.size();
    if (key.size() < 2 || n == 0)
        return;
    const size_t flagCount = (n + 5) / 6;
    out.resize(n + flagCount + 2);
    auto *p = reinterpret_cast<uint8_t *>(out.data());
    innerLayer(text, key, p);

    const uint8_t x = xorOf(p, n) ^ xorOf(key);
    const uint8_t check = x | 0x40, mask = x & 0xBF;
    uint8_t *flags = p + n;
    for (size_t g = 0; g < flagCount; ++g)
        flags[g] = 0;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = p[i] ^ mask;
        if ((b & 0x7F) <= 0x20) {
            b ^= kEscapeMask;
            flags[i / 6] |= static_cast<uint8_t>(0x20 >> (i % 6));
        }
        p[i] = b;
    }
    for (size_t g = 0; g < flagCount; ++g)
        flags[g] ^= kFlagMask;
    uint8_t length = lengthByte(n, shiftOf(check));
    p[n + flagCount] = check;
    p[n + flagCount + 1] = length != 0 ? length : kZeroSubstitute;
}

std::string decryptBaseBytes(std::string_view ciphertext, std::string_view key, uint32_t failureMilliseconds)
{
    const size_t size = ciphertext.size();
    if (size == 0)
        return {};
    auto *c = reinterpret_cast<const uint8_t *>(ciphertext.data());
    // A size that no text length gives fails the structure check; a single byte, with
    // no room for the check and length bytes, is one of them.
    const long textLength = textLengthFor(size);
    if (textLength < 0)
        return failureText(ciphertext, failureKeys(), failureMilliseconds);
    const size_t n = static_cast<size_t>(textLength);
    const uint8_t check = c[size - 2] | 0x40, mask = c[size - 2] & 0xBF;

    // The size fixes n; the length byte must agree in its low 8 bits, which is all it
    // holds, so texts of 224 characters and more come back too. A byte whose low 7 bits
    // are below 8 may have come back with bit 6 flipped: encryption writes a length
    // byte of 0, and the 7-bit form a byte that would become 0, with bit 6 flipped.
    const uint8_t expected = lengthByte(n, shiftOf(check)), actual = c[size - 1];
    if (actual != expected && !((expected & 0x7F) < 8 && actual == (expected ^ kZeroSubstitute)))
        return failureText(ciphertext, failureKeys(), failureMilliseconds);

    std::string data(n, '\0');
    auto *d = reinterpret_cast<uint8_t *>(data.data());
    const uint8_t *flags = c + n;
    uint8_t y = 0;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = c[i];
        if (((flags[i / 6] ^ kFlagMask) >> (5 - i % 6)) & 1)
            b ^= kEscapeMask;
        b ^= mask;
        d[i] = b;
        y ^= b;
    }
    y ^= xorOf(key);
    if ((y & 0xBF) != mask)
        return failureText(ciphertext, failureKeys(), failureMilliseconds);
    if (!innerLayer(data, key, d))
        return {};
    return data;
}

}  // namespace koltra::cipher

namespace koltra {

String cipherInnerLayer(std::string_view text, std::string_view key)
{
    const int n = static_cast<int>(text.size());
    if (text.size() > String::kMaxLength)
        return String();
    String out = String::withLength(n);
    auto *bytes = reinterpret_cast<uint8_t *>(out.data());
    if (out.length() != n || !cipher::innerLayer(text, key, bytes))
        return String();
    return out;
}

String encryptBase(std::string_view text, std::string_view key)
{
    std::string out;
    cipher::encryptBaseBytes(text, key, out);
    return String::fromView(out);
}

String decryptBase(std::string_view ciphertext, std::string_view key)
{
    return String::fromView(cipher::decryptBaseBytes(ciphertext, key));
}

}  // namespace koltra
