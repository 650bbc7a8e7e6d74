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

TEST(Collation, WeightsOfLettersDigitsAndControls)
{
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(char('A' + i));
        EXPECT_EQ(collation::primaryWeight['A' + i], 28 + i);
        EXPECT_EQ(collation::primaryWeight['a' + i], 28 + i);
        EXPECT_EQ(collation::secondaryWeight['A' + i], 1);
        EXPECT_EQ(collation::secondaryWeight['a' + i], 2);
    }
    EXPECT_EQ(collation::primaryWeight['0'], 15);
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(collation::primaryWeight['0' + d], 18 + d);
    const unsigned char fractions[] = {0xBC, 0xBD, 0xBE};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(collation::primaryWeight[fractions[i]], 16 + i);
    struct Letter {
        unsigned char upper, lower, primary;
    } nordic[] = {{0xC6, 0xE6, 54}, {0xC4, 0xE4, 54}, {0xD8, 0xF8, 55}, {0xD6, 0xF6, 55}, {0xC5, 0xE5, 56},
                  {0xC9, 0xE9, 32}, {0xD1, 0xF1, 41}, {0xC7, 0xE7, 30}};
    for (const Letter &l : nordic) {
        SCOPED_TRACE(int(l.upper));
        EXPECT_EQ(collation::primaryWeight[l.upper], l.primary);
        EXPECT_EQ(collation::primaryWeight[l.lower], l.primary);
        EXPECT_LT(collation::secondaryWeight[l.upper], collation::secondaryWeight[l.lower]);
    }
    for (int c = 0; c < 256; ++c) {
        const bool control = (c <= 0x08) || (c >= 0x0A && c <= 0x1F) || (c >= 0x7F && c <= 0xA0);
        if (!control)
            continue;
        SCOPED_TRACE(c);
        EXPECT_EQ(collation::primaryWeight[c], 0);
        EXPECT_EQ(collation::secondaryWeight[c], 0);
    }
}

}  // namespace
