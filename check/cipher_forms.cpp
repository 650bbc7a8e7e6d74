// The 7-bit and base-32 forms of the base ciphertext.
#include "check/cipher.h"

namespace koltra::cipher {

namespace {
// 0-9, A-N, R-Y: O, P and Q are left out.
constexpr char kDigits[33] = "0123456789ABCDEFGHIJKLMNRSTUVWXY";
}  // namespace

std::string toBase32(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() * 8 + 4) / 5);
    uint32_t bits = 0;
    int count = 0;
    for (char ch : bytes) {
        bits |= static_cast<uint32_t>(static_cast<uint8_t>(ch)) << count;
        count += 8;
        while (count >= 5) {
            out += kDigits[bits & 31];
            bits >>= 5;
            count -= 5;
        }
    }
    if (count > 0)
        out += kDigits[bits & 31];
    return out;
}

std::string fromBase32(std::string_view digits)
{
    std::string out;
    out.reserve(digits.size() * 5 / 8);
    uint32_t bits = 0;
    int count = 0;
    for (char ch : digits) {
        // 8-bit arithmetic without validation: a character outside the alphabet gives a
        // value of up to 8 bits, whose upper bits are ORed into the next value's place.
        auto v = static_cast<uint8_t>(ch);
        if (v >= 'O')
            v = static_cast<uint8_t>(v - 3);
        v = static_cast<uint8_t>(v >= 'A' ? v - 55 : v - 48);
        bits |= static_cast<uint32_t>(v) << count;
        count += 5;
        while (count >= 8) {
            out += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    return out;
}

}  // namespace koltra::cipher

namespace koltra {

String encrypt7(std::string_view text, std::string_view key)
{
    std::string base;
    cipher::encryptBaseBytes(text, key, base);
    std::string out;
    out.reserve(base.size() + (base.size() + 5) / 6);
    for (size_t start = 0; start < base.size(); start += 6) {
        size_t end = std::min(start + 6, base.size());
        unsigned flags = 0;
        for (size_t i = start; i < end; ++i) {
            auto b = static_cast<uint8_t>(base[i]);
            flags = (flags << 1) | (b >> 7);
            out += static_cast<char>(b & 0x7F);
        }
        out += static_cast<char>(flags | 0x40);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<uint8_t>(out[i] ^ ((i + 1) % 8));
        // Only a length byte can meet its position's XOR value; it travels with bit 6
        // flipped, which base decryption accepts, since a 0 would end the text.
        out[i] = static_cast<char>(b != 0 ? b : cipher::kZeroSubstitute);
    }
    return String::fromView(out);
}

String decrypt7(std::string_view ciphertext, std::string_view key)
{
    const size_t size = ciphertext.size();
    if (size == 0)
        return String();
    std::string base;
    base.reserve(size);
    for (size_t start = 0; start < size; start += 7) {
        const size_t end = std::min(start + 7, size);
        auto decoded = [&](size_t i) {
            return static_cast<uint8_t>(static_cast<uint8_t>(ciphertext[i]) ^ ((i + 1) % 8));
        };
        const uint8_t flags = decoded(end - 1);
        for (size_t i = start; i + 1 < end; ++i) {
            uint8_t b = decoded(i);
            if ((flags >> (end - 2 - i)) & 1)
                b |= 0x80;
            base += static_cast<char>(b);
        }
    }
    return String::fromView(cipher::decryptBaseBytes(base, key));
}

String encryptZ(std::string_view text, std::string_view key)
{
    std::string base;
    cipher::encryptBaseBytes(text, key, base);
    if (base.size() > static_cast<size_t>(cipher::kMaxBase32Input))
        return String();
    return String::fromView(cipher::toBase32(base));
}

String decryptZ(std::string_view ciphertext, std::string_view key)
{
    if (ciphertext.empty())
        return String();
    return String::fromView(cipher::decryptBaseBytes(cipher::fromBase32(ciphertext), key));
}

}  // namespace koltra
