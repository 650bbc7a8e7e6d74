// Smart sort keys, byte for byte, and the collation weights they are made of.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/string.h"
#include "table/collation.h"
#include "table/smart_key.h"

using koltra::SmartKeyBuilder;
namespace collation = koltra::collation;

namespace {

std::string hex(std::string_view bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
        out += b;
    }
    return out;
}

TEST(SmartKey, Bytes)
{
    struct Case {
        const char *text;
        uint16_t line;
        bool descending;
        const char *key;
    } cases[] = {
        {"Ab 12", 3, false, "1C 1D 01 0F 80 00 00 0C 01 02 02 00 80 00 00 03"},
        {"-3.5", 3, false, "0F 7F FF FF FD 00 62 32 9B 00 00 80 00 00 03"},
        {"", 3, false, "00 80 00 00 03"},
        {"", 3, true, "FF 00 80 00 00 03"},
        {"Ab", 1, true, "E3 E2 FE FD 00 80 00 00 01"},
        {"-3.5", 1, true, "F0 80 00 00 02 FF 9D CD 64 FF 00 80 00 00 01"},
        {"x", 65535, false, "33 02 00 80 00 FF FF"},
        // A comma separates two numbers; a point makes a fraction.
        {"1,5", 1, false, "0F 80 00 00 01 09 0F 80 00 00 05 01 00 80 00 00 01"},
        {"1.5", 1, false, "0F 80 00 00 01 FF 9D CD 65 00 00 80 00 00 01"},
        {"x.25", 1, false, "33 0F 80 00 00 00 FF 8E E6 B2 80 02 00 80 00 00 01"},
        {"+.5x", 1, false, "0F 80 00 00 00 FF 9D CD 65 00 33 02 00 80 00 00 01"},
        {"-0.5", 1, false, "0F 80 00 00 00 00 62 32 9B 00 00 80 00 00 01"},
        {"5.x", 1, false, "0F 80 00 00 05 33 02 00 80 00 00 01"},
        // A sign or point without a digit after it is an ordinary character.
        {"-x", 1, false, "0A 33 01 02 00 80 00 00 01"},
        {"+", 1, false, "0B 01 00 80 00 00 01"},
        {".", 1, false, "0E 01 00 80 00 00 01"},
        {"-.", 1, false, "0A 0E 01 01 00 80 00 00 01"},
        // A fraction takes at most nine digits; the rest is a number of its own.
        {"1.1234567891", 1, false, "0F 80 00 00 01 FF 87 5B CD 15 0F 80 00 00 01 00 80 00 00 01"},
        // Leading zeros do not make a long number.
        {"0000000000007", 1, false, "0F 80 00 00 07 00 80 00 00 01"},
        {"999999999", 1, false, "0F BB 9A C9 FF 00 80 00 00 01"},
        // More than nine significant digits: marker 16 and groups of nine, the first
        // taking the remainder; the sign is not encoded and no fraction is read.
        {"12345678901", 2, false, "10 0F 80 00 00 0C 0F 94 9A A4 35 00 80 00 00 02"},
        // (Here the point that follows starts a number of its own.)
        {"-1234567890.5", 2, false,
         "10 0F 80 00 00 01 0F 8D FB 38 D2 0F 80 00 00 00 FF 9D CD 65 00 00 80 00 00 02"},
        // Weights outside the letters: AE, a control character (primary 0 is written,
        // secondary 0 is not), a tab.
        {"\xC6" "ble", 1, false, "36 1D 27 20 01 02 02 02 00 80 00 00 01"},
        {"\x01" "a\t", 1, false, "00 1C 01 02 01 00 80 00 00 01"},
    };
    SmartKeyBuilder builder;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" line " << c.line << (c.descending ? " desc" : ""));
        EXPECT_EQ(hex(builder.build(c.text, c.line, c.descending)), c.key);
    }
}

TEST(SmartKey, LongTextsAreCutBeforeTheTail)
{
    // Each "1," gives 6 primary bytes and 1 secondary byte.
    std::string text;
    while (text.size() < 32000)
        text += "1,";
    SmartKeyBuilder builder;
    std::string_view key = builder.build(text, 7, false);
    ASSERT_EQ(key.size(), size_t(koltra::String::kMaxLength));
    EXPECT_EQ(hex(key.substr(key.size() - 5)), "00 80 00 00 07");
    EXPECT_EQ(hex(key.substr(0, 6)), "0F 80 00 00 01 09");
    // The buffers are reused: a short key afterwards is whole.
    EXPECT_EQ(hex(builder.build("a", 1, false)), "1C 02 00 80 00 00 01");
}

// Every weight of both tables, row by row for the character codes 0x00..0xFF.
constexpr uint8_t kPrimary[256] = {
     0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  // 0x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 1x
     1,  7,  3, 13, 46, 13,  2,  3,  4,  6, 12, 11,  9, 10, 14,  5,  // 2x
    15, 19, 20, 21, 22, 23, 24, 25, 26, 27,  8,  8,  4, 10,  6,  7,  // 3x
     2, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,  // 4x
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,  4,  5,  6,  3, 10,  // 5x
     3, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,  // 6x
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,  4,  5,  6, 10,  0,  // 7x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 8x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 9x
     0,  7, 30, 39, 12, 52,  5, 13,  3, 30, 28,  4, 10, 10, 45,  3,  // Ax
    42, 11, 20, 21,  3, 40, 43,  9,  9, 19, 42,  6, 16, 17, 18,  7,  // Bx
    28, 28, 28, 28, 54, 56, 54, 30, 32, 32, 32, 32, 36, 36, 36, 36,  // Cx
    31, 41, 42, 42, 42, 42, 55, 51, 55, 48, 48, 48, 48, 52, 29, 46,  // Dx
    28, 28, 28, 28, 54, 56, 54, 30, 32, 32, 32, 32, 36, 36, 36, 36,  // Ex
    31, 41, 42, 42, 42, 42, 55, 10, 55, 48, 48, 48, 48, 52, 29, 52,  // Fx
};
constexpr uint8_t kSecondary[256] = {
     0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0,  0,  0,  // 0x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 1x
     2,  1,  1,  1,  4,  2,  2,  4,  1,  1,  1,  1,  1,  1,  1,  3,  // 2x
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  4,  4,  4,  3,  // 3x
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 4x
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  4,  2,  5,  5,  // 5x
     6,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  // 6x
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  3,  1,  3,  6,  0,  // 7x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 8x
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  // 9x
     0,  2,  5,  3,  2,  6,  2,  3,  2,  6, 11,  5,  7,  2,  3,  7,  // Ax
    11,  2,  2,  2,  3,  3,  3,  3,  2,  2, 12,  5,  1,  1,  1,  4,  // Bx
     3,  5,  7,  9,  3,  1,  1,  3,  3,  5,  7,  9,  3,  5,  7,  9,  // Cx
     3,  3,  3,  5,  7,  9,  1,  3,  3,  3,  5,  7,  9,  3,  4,  3,  // Dx
     4,  6,  8, 10,  4,  2,  2,  4,  4,  6,  8, 10,  4,  6,  8, 10,  // Ex
     4,  4,  4,  6,  8, 10,  2,  3,  4,  4,  6,  8, 10,  4,  3,  5,  // Fx
};

TEST(Collation, EveryWeightOfBothTables)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << c);
        EXPECT_EQ(collation::primaryWeight[c], kPrimary[c]);
        EXPECT_EQ(collation::secondaryWeight[c], kSecondary[c]);
    }
}

// The rules the weights follow, checked on the fixed tables above, so that a slip in
// copying them shows.
TEST(Collation, FixedTablesFollowTheirRules)
{
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(char('A' + i));
        EXPECT_EQ(kPrimary['A' + i], 28 + i);
        EXPECT_EQ(kPrimary['a' + i], 28 + i);
        EXPECT_EQ(kSecondary['A' + i], 1);
        EXPECT_EQ(kSecondary['a' + i], 2);
    }
    EXPECT_EQ(kPrimary['0'], 15);
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(kPrimary['0' + d], 18 + d);
    const unsigned char fractions[] = {0xBC, 0xBD, 0xBE};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kPrimary[fractions[i]], 16 + i);
    struct Letter {
        unsigned char upper, lower, primary;
    } accented[] = {{0xC6, 0xE6, 54}, {0xC4, 0xE4, 54}, {0xD8, 0xF8, 55}, {0xD6, 0xF6, 55}, {0xC5, 0xE5, 56},
                    {0xC9, 0xE9, 32}, {0xD1, 0xF1, 41}, {0xC7, 0xE7, 30}, {0xDC, 0xFC, 48}};
    for (const Letter &l : accented) {
        SCOPED_TRACE(int(l.upper));
        EXPECT_EQ(kPrimary[l.upper], l.primary);
        EXPECT_EQ(kPrimary[l.lower], l.primary);
        EXPECT_LT(kSecondary[l.upper], kSecondary[l.lower]);
    }
    for (int c = 0; c < 256; ++c) {
        const bool control = (c <= 0x08) || (c >= 0x0A && c <= 0x1F) || (c >= 0x7F && c <= 0xA0);
        if (!control)
            continue;
        SCOPED_TRACE(c);
        EXPECT_EQ(kPrimary[c], 0);
        EXPECT_EQ(kSecondary[c], 0);
    }
}

}  // namespace
