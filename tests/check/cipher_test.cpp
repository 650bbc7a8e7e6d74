// The ciphers' internal operations: the pinned format, round trips over seeded random
// texts and keys, lengths, the wrong-key classes and the failure path's output.
#include <gtest/gtest.h>

#include "cipher_fixture.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "check/cipher.h"
#include "platform/platform.h"

using namespace koltra;

using cipher_fixture::isBase32;
using cipher_fixture::randomText;

namespace {

String str(std::string_view s) { return String::fromView(s); }
std::string bytesOf(const String &s) { return std::string(s.view()); }

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unhex(std::string_view digits)
{
    std::string out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    return out;
}

// The failure path with a short deadline, so that many cases stay quick; the export
// tests run it with its real half second.
std::string decryptQuick(std::string_view ciphertext, std::string_view key)
{
    return cipher::decryptBaseBytes(ciphertext, key, 2);
}

constexpr size_t kLargestZText = 3508;  // base ciphertext 4095 bytes; 3509 gives 4096

// ---- The stored format ----

// These vectors pin the constants and every step of the format: if one changes, texts
// that programs have stored can no longer be read.
TEST(CipherFormat, FixedVectors)
{
    struct Row {
        const char *text;
        int repeat;
        const char *key, *base, *sevenBit, *base32;
    } rows[] = {
#include "cipher_vectors.inc"
    };
    for (const Row &row : rows) {
        std::string text;
        for (int i = 0; i < row.repeat; ++i)
            text += row.text;
        SCOPED_TRACE(text + " / " + row.key);
        String t = str(text), key = str(row.key);
        EXPECT_EQ(hex(encryptBase(t, key).view()), row.base);
        EXPECT_EQ(hex(encrypt7(t, key).view()), row.sevenBit);
        EXPECT_EQ(bytesOf(encryptZ(t, key)), row.base32);
        EXPECT_EQ(decryptBase(encryptBase(t, key), key).view(), text);
        EXPECT_EQ(decrypt7(encrypt7(t, key), key).view(), text);
        EXPECT_EQ(decryptZ(encryptZ(t, key), key).view(), text);
    }
}

TEST(CipherFormat, ConstantsKeepTheirBitConstraints)
{
    for (uint8_t mask : {cipher::kFlagMask, cipher::kEscapeMask}) {
        EXPECT_TRUE(mask & 0x40);
        EXPECT_FALSE(mask & 0x80);
    }
}

TEST(CipherFormat, InnerLayerIsItsOwnInverseAndKeyedByLength)
{
    std::mt19937 rng(7);
    for (size_t n : {1u, 5u, 12u, 100u}) {
        SCOPED_TRACE(n);
        String text = str(randomText(rng, n)), key = str("secret");
        String once = cipherInnerLayer(text, key);
        ASSERT_EQ(once.length(), text.length());
        EXPECT_NE(once.view(), text.view());
        EXPECT_EQ(cipherInnerLayer(once, key).view(), text.view());
    }
    // Texts that differ only in length start with different key streams.
    EXPECT_NE(cipherInnerLayer(str("aaaa"), str("key")).view().substr(0, 3),
              cipherInnerLayer(str("aaa"), str("key")).view());
    EXPECT_TRUE(cipherInnerLayer(str("abc"), str("k")).empty());
    EXPECT_TRUE(cipherInnerLayer(str(""), str("key")).empty());
}

TEST(CipherFormat, LengthsAndAlphabets)
{
    std::mt19937 rng(11);
    for (size_t n = 1; n <= 300; ++n) {
        SCOPED_TRACE(n);
        String text = str(randomText(rng, n)), key = str(randomText(rng, 2 + n % 9));
        std::string base = bytesOf(encryptBase(text, key));
        size_t m = n + (n + 5) / 6 + 2;
        ASSERT_EQ(base.size(), m);
        for (size_t i = 0; i < n; ++i) {
            auto b = static_cast<unsigned char>(base[i]) & 0x7F;
            ASSERT_GT(b, 0x20) << "data byte " << i;
        }
        for (size_t g = n; g < m - 2; ++g)
            ASSERT_EQ(static_cast<unsigned char>(base[g]) & 0xC0, 0x40) << "flag byte " << g;
        std::string seven = bytesOf(encrypt7(text, key));
        ASSERT_EQ(seven.size(), m + (m + 5) / 6);
        for (unsigned char c : seven)
            ASSERT_LT(c, 0x80);
        std::string z = bytesOf(encryptZ(text, key));
        ASSERT_EQ(z.size(), (8 * m + 4) / 5);
        ASSERT_TRUE(isBase32(z));
        // Ciphertexts come back as NUL-terminated text: no form may hold a 0 byte.
        ASSERT_EQ(base.find('\0'), std::string::npos);
        ASSERT_EQ(seven.find('\0'), std::string::npos);
    }
    EXPECT_EQ(encryptZ(str("x"), str("ab")).length(), 7);  // 4 base bytes
}

// ---- Round trips ----

TEST(CipherRoundTrip, SeededRandomTextsAndKeysOfEveryLength)
{
    std::mt19937 rng(20240501);
    for (size_t n = 1; n <= kLargestZText; ++n) {
        SCOPED_TRACE(n);
        std::uniform_int_distribution<size_t> keyLength(2, 40);
        String text = str(randomText(rng, n)), key = str(randomText(rng, keyLength(rng)));
        ASSERT_EQ(decryptBase(encryptBase(text, key), key).view(), text.view());
        ASSERT_EQ(decrypt7(encrypt7(text, key), key).view(), text.view());
        ASSERT_EQ(decryptZ(encryptZ(text, key), key).view(), text.view());
    }
}

// The length byte holds only the low 8 bits of n + 32; decryption compares just those.
TEST(CipherRoundTrip, LengthByteWrapsAndZeroLengthBytesTravel)
{
    std::mt19937 rng(3);
    int zeroLengthBytes = 0, zeroSevenBitBytes = 0;
    const size_t lengths[] = {96, 100, 127, 223, 224, 225, 240, 255, 256, 480, 1000, kLargestZText};
    for (size_t n : lengths) {
        for (int k = 0; k < 64; ++k) {
            SCOPED_TRACE(testing::Message() << n << " key " << k);
            String text = str(randomText(rng, n)), key = str(randomText(rng, 2 + k % 7));
            // Counted without the zero substitute, to show the cases are really met.
            std::string base = bytesOf(encryptBase(text, key));
            uint8_t f = static_cast<uint8_t>(base[base.size() - 2]) & 0x1F;
            uint8_t length = static_cast<uint8_t>(((n + 32) & 0xFF) ^ (f ? f : 16));
            zeroLengthBytes += length == 0;
            size_t m = base.size(), p = (m - 1) / 6 * 7 + (m - 1) % 6 + 1;  // length byte's 7-bit position
            zeroSevenBitBytes += (length != 0 && (length & 0x7F) == p % 8);
            ASSERT_EQ(decryptBase(str(base), key).view(), text.view());
            ASSERT_EQ(decrypt7(encrypt7(text, key), key).view(), text.view());
            ASSERT_EQ(decryptZ(encryptZ(text, key), key).view(), text.view());
        }
    }
    EXPECT_GT(zeroLengthBytes, 0);
    EXPECT_GT(zeroSevenBitBytes, 0);
}

TEST(CipherRoundTrip, LimitsOfTheForms)
{
    std::mt19937 rng(5);
    String key = str("limits");
    String beyond = str(randomText(rng, kLargestZText + 1));
    EXPECT_TRUE(encryptZ(beyond, key).empty());
    EXPECT_EQ(decryptBase(encryptBase(beyond, key), key).view(), beyond.view());
    // The longest text whose base ciphertext is still a String.
    String longest = str(randomText(rng, 28084));
    String base = encryptBase(longest, key);
    EXPECT_EQ(base.length(), String::kMaxLength);
    EXPECT_EQ(decryptBase(base, key).view(), longest.view());
    EXPECT_TRUE(encryptBase(str(randomText(rng, 28085)), key).empty());
}

// ---- Bad input and wrong keys ----

TEST(CipherBadInput, EmptyTextsAndShortKeys)
{
    for (const char *key : {"", "k"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(encryptBase(str("text"), str(key)).empty());
        EXPECT_TRUE(encrypt7(str("text"), str(key)).empty());
        EXPECT_TRUE(encryptZ(str("text"), str(key)).empty());
    }
    EXPECT_TRUE(encryptBase(str(""), str("key")).empty());
    EXPECT_TRUE(decryptBase(str(""), str("key")).empty());
    EXPECT_TRUE(decrypt7(str(""), str("key")).empty());
    EXPECT_TRUE(decryptZ(str(""), str("key")).empty());
    // A lone 7-bit flag byte, and a single base-32 digit, carry no data.
    EXPECT_TRUE(decrypt7(str("A"), str("key")).empty());
    EXPECT_TRUE(decryptZ(str("A"), str("key")).empty());
}

TEST(CipherWrongKey, KeyWithAnotherXorFails)
{
    std::string plain = "Geheimzahl 0815";
    std::string base = bytesOf(encryptBase(str(plain), str("ab")));  // key XOR 0x03
    for (const char *key : {"ac", "ba1", "xy", "abc"}) {
        SCOPED_TRACE(key);
        std::string result = decryptQuick(base, key);
        EXPECT_EQ(result.size(), base.size());
        EXPECT_TRUE(isBase32(result));
        EXPECT_NE(result, plain);
    }
}

TEST(CipherWrongKey, KeyWithTheSameXorGivesAWrongTextOfTheRightLength)
{
    std::string plain = "Geheimzahl 0815";
    std::string base = bytesOf(encryptBase(str(plain), str("ab")));
    // "ba" has the same XOR; "a\"" differs from it only in bit 6.
    for (const char *key : {"ba", "a\"", "cc\x03"}) {
        SCOPED_TRACE(key);
        std::string result = decryptQuick(base, key);
        EXPECT_EQ(result.size(), plain.size());
        EXPECT_NE(result, plain);
    }
    // A one-character key with that XOR passes the checks but has no key stream.
    EXPECT_EQ(decryptQuick(base, "\x03"), "");
    EXPECT_EQ(decryptQuick(base, "C"), "");
}

TEST(CipherWrongKey, AlteredAndCutCiphertextsFail)
{
    const std::string plain = "Rechnung 2024-117";
    const std::string key = "Kunde";
    const std::string base = bytesOf(encryptBase(str(plain), str(key)));
    const size_t flagsStart = plain.size(), flagsEnd = base.size() - 2;
    std::vector<std::string> bad;
    for (size_t i = 0; i < base.size(); ++i) {
        std::string altered = base;
        // Bit 5 of a flag byte marks its group's first byte, which every group has.
        altered[i] = static_cast<char>(altered[i] ^ (i >= flagsStart && i < flagsEnd ? 0x20 : 0x01));
        bad.push_back(altered);
    }
    bad.push_back(base.substr(0, base.size() - 1));
    bad.push_back(base.substr(1));
    bad.push_back(base.substr(0, 1));  // a single byte has no check and length bytes
    bad.push_back(base + "x");
    for (const std::string &c : bad) {
        SCOPED_TRACE(hex(c));
        std::string result = decryptQuick(c, key);
        EXPECT_NE(result, plain);
        EXPECT_EQ(result.size(), c.size());
        EXPECT_TRUE(isBase32(result));
    }
}

TEST(CipherWrongKey, Base32OutsideTheAlphabetFails)
{
    const String key = str("Kunde");
    const std::string z = bytesOf(encryptZ(str("Rechnung"), key));
    int altered = 0;
    for (char c : std::string("aOPQz?-")) {
        std::string bad = z;
        bad[3] = c;
        if (cipher::fromBase32(bad) == cipher::fromBase32(z))
            continue;  // maps to the very digit that stood there
        ++altered;
        SCOPED_TRACE(bad);
        std::string bytes = cipher::fromBase32(bad);
        std::string quick = decryptQuick(bytes, key.view());
        EXPECT_NE(quick, "Rechnung");
        EXPECT_EQ(quick.size(), bytes.size());
        EXPECT_TRUE(isBase32(quick));
    }
    EXPECT_GE(altered, 5);
}

TEST(CipherBase32, BitOrderAndDigitMapping)
{
    // 0x01: bit 0 set -> first digit 1; 0xFF -> 31, 7 (3 bits), then 0 padding.
    EXPECT_EQ(cipher::toBase32(std::string("\x01", 1)), "10");
    EXPECT_EQ(cipher::toBase32("\xFF"), "Y7");
    EXPECT_EQ(cipher::toBase32("\x0A\x17"), "AR50");  // 0x170A: 10, 24, 5, then padding
    EXPECT_EQ(cipher::fromBase32("AR50"), "\x0A\x17");
    for (int v = 0; v < 32; ++v) {
        std::string digit = cipher::toBase32(std::string(1, static_cast<char>(v)));
        SCOPED_TRACE(v);
        EXPECT_EQ(cipher::fromBase32(digit + "0"), std::string(1, static_cast<char>(v)));
    }
    // Lower case is not folded: 'a' maps to 39, whose sixth bit lands in the next
    // digit's place.
    EXPECT_EQ(cipher::fromBase32("a0"), "\x27");
    EXPECT_EQ(cipher::fromBase32("a00").size(), 1u);
}

// ---- The failure path ----

TEST(CipherFailure, OutputShapeOfShortCiphertexts)
{
    cipher::FailureKeys keys = cipher::failureKeys();
    for (size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        std::string c(n, 'Q');
        std::string quick = cipher::failureText(c, keys, 0), busy = cipher::failureText(c, keys, 3);
        EXPECT_EQ(quick.size(), n);
        EXPECT_EQ(busy.size(), n);
        EXPECT_TRUE(isBase32(quick));
        EXPECT_TRUE(isBase32(busy));
    }
    // Keys too short to encrypt anything still give the promised shape.
    EXPECT_EQ(cipher::failureText("abcdef", cipher::FailureKeys{"", "x"}, 0), "000000");
}

// A tick count that advances by a fixed step at every reading fixes the number of
// rounds: with a half second and steps of 300 ms one round fits, with 200 ms two.
uint32_t fakeTicks = 0, fakeStep = 0;
uint32_t nextFakeTick() { return fakeTicks += fakeStep; }

TEST(CipherFailure, RoundsArePinned)
{
    // "Geheimzahl 0815" encrypted with the key "ab", failing under another key.
    const std::string ciphertext = unhex("c73da66ef462e35bc437ed68f63aa87a5a5aeb24");
    const cipher::FailureKeys keys{"Wq7#Lm2!Xv", "d9Rk$T4pZe"};
    const struct {
        uint32_t step;
        const char *digits;
    } rows[] = {{1000, "W6DTU5LGS6XIKX5D9RM1"}, {300, "EUAWFSMIIM05CLAAII13"}, {200, "EIEBWKW9HMK5WSCTJVH2"}};
    for (auto r : rows) {
        SCOPED_TRACE(r.step);
        fakeTicks = 0;
        fakeStep = r.step;
        PlatformSetTickSource(nextFakeTick);
        std::string digits = cipher::failureText(ciphertext, keys, 500);
        PlatformSetTickSource(nullptr);
        EXPECT_EQ(digits, r.digits);
    }
}

TEST(CipherFailure, KeysFromTheEnvironment)
{
    cipher::FailureKeys builtIn = cipher::readFailureKeys();
    ASSERT_GE(builtIn.scramble.size(), 2u);
    ASSERT_GE(builtIn.finish.size(), 2u);
    EXPECT_EQ(cipher::failureKeys().finish, builtIn.finish);

    setenv("KOLTRA_CIPHER_FAILURE_KEY1", "first key", 1);
    setenv("KOLTRA_CIPHER_FAILURE_KEY2", "second key", 1);
    cipher::FailureKeys fromEnvironment = cipher::readFailureKeys();
    setenv("KOLTRA_CIPHER_FAILURE_KEY1", "x", 1);  // too short: the built-in values stay
    setenv("KOLTRA_CIPHER_FAILURE_KEY2", "", 1);
    cipher::FailureKeys tooShort = cipher::readFailureKeys();
    unsetenv("KOLTRA_CIPHER_FAILURE_KEY1");
    unsetenv("KOLTRA_CIPHER_FAILURE_KEY2");

    EXPECT_EQ(fromEnvironment.scramble, "first key");
    EXPECT_EQ(fromEnvironment.finish, "second key");
    EXPECT_EQ(tooShort.scramble, builtIn.scramble);
    EXPECT_EQ(tooShort.finish, builtIn.finish);
    // The final round depends on the keys.
    EXPECT_NE(cipher::failureText("ciphertext", fromEnvironment, 0), cipher::failureText("ciphertext", builtIn, 0));
}

}  // namespace
