// Swapping characters and converting line breaks, with the growth limit of CR LF.
#include "text/characters.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// Each pair's first character becomes its second and the second becomes the first, for every
// occurrence. A one-character pair swaps with its 0 terminator, so '-' turns into a 0 byte. An
// empty or null pair leaves the text unchanged, characters after the second are ignored, and a
// null text gives an empty result.
TEST(SwapChars, ExchangesBothWays)
{
    struct Case {
        const char *text, *pair;
        std::string expected;
    } cases[] = {
        {"a-b.c", "-.", "a.b-c"},
        {"a-b.c", "--", "a-b.c"},
        {"a-b.c", "-", "a\0b.c"s},   // one character: it becomes a 0 byte
        {"a-b.c", "", "a-b.c"},
        {"a-b.c", nullptr, "a-b.c"},
        {"a-b.c", "-.x", "a.b-c"},
        {"aaa", "ab", "bbb"},
        {"", "ab", ""},
        {nullptr, "ab", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << " pair " << (c.pair ? c.pair : "(null)"));
        EXPECT_EQ(koltra::swapChars(c.text, c.pair).view(), c.expected);
    }
}

// A negative code expands the character named by the low byte of -code into CR LF; for -380, 380
// is 0x17C and its low byte is 124, '|'. A positive code folds each CR LF pair into that
// character.
TEST(ConvertLineBreaks, BothDirections)
{
    struct Case {
        const char *text;
        int16_t code;
        std::string expected;
    } cases[] = {
        {"a|b", -124, "a\r\nb"},
        {"|a||", -124, "\r\na\r\n\r\n"},
        {"a|b", -380, "a\r\nb"},        // the low byte of -code
        {"a|b", -32768, "a|b"},         // names the 0 byte, which a C text cannot hold
        {"a\r\nb", 124, "a|b"},
        {"a\r\nb", 380, "a|b"},
        {"a\rb\nc", 124, "a\rb\nc"},    // lone CR and LF pass
        {"\r\r\n\n", 124, "\r|\n"},
        {"a\r\n", 0, "a\0"s},
        {"\r", 124, "\r"},
        {"", 124, ""},
        {"", -124, ""},
        {nullptr, -124, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " case " << (&c - cases));
        koltra::String r = koltra::convertLineBreaks(c.text, c.code);
        EXPECT_EQ(r.view(), c.expected);
        // The result carries no spare room: its capacity is exactly its length.
        EXPECT_EQ(r.capacity(), r.length());
    }
}

// Each expanded bar adds one byte: 12767 bars become 25534 bytes, and the 7233 bars left are
// copied as they are. That totals 32767, kMaxLength, so the expansion stops there without dropping
// input.
TEST(ConvertLineBreaks, ExpansionStopsAtTheLongestString)
{
    std::string bars(20000, '|');
    koltra::String r = koltra::convertLineBreaks(bars.c_str(), -124);
    ASSERT_EQ(r.length(), koltra::String::kMaxLength);
    std::string expected;
    for (int i = 0; i < 12767; ++i)
        expected += "\r\n";
    expected += std::string(20000 - 12767, '|');
    EXPECT_EQ(r.view(), expected);
}

}  // namespace
