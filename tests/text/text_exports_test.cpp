// The text exports through the library: argument handling (null texts, modes in the
// high byte, the position variable of SUBST), results with 0 bytes, ordinals.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "support/host.h"

using namespace std::string_literals;
using testing_support::lastError;
using testing_support::take;

namespace {

class TextExports : public ::testing::Test {
protected:
    // Reads lastError() before each test; TearDown then expects 0 from it and expects every
    // returned host string to have been released through take.
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        EXPECT_EQ(lastError(), 0);  // no text export raises a runtime error
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

TEST_F(TextExports, PickAndPlace)
{
    EXPECT_EQ(take(PICK("ABCDE", 4, -2)), "CD");
    EXPECT_EQ(take(PICK("ABC", 2, 5)), "BC   ");
    // A null text reads as empty: the window is then all padding, and a null source with length 1
    // places one space.
    EXPECT_EQ(take(PICK(nullptr, 1, 3)), "   ");
    EXPECT_EQ(take(PICK("ABC", 1, 32767)).size(), 32767u);
    EXPECT_EQ(take(PLACE("XY", "abcdef", 3, 0)), "abXYef");
    EXPECT_EQ(take(PLACE("XY", nullptr, 3, 0)), "  XY");
    EXPECT_EQ(take(PLACE(nullptr, "abc", 2, 1)), "a c");
    EXPECT_EQ(take(PLACE("XY", "abcdef", 0, 0)), "");
}

TEST_F(TextExports, Fields)
{
    // Empty fields between separators count, so "a,b,,d" has "d" as field 4 and nothing as field
    // 5.
    EXPECT_EQ(take(PICKWORD("a,b,,d", 4, 44)), "d");
    EXPECT_EQ(take(PICKWORD("a,b,,d", 5, 44)), "");
    // With the negative code, leading and repeated separators in "  a  b " do not start fields, so
    // word 2 is "b".
    EXPECT_EQ(take(PICKWORD("  a  b ", 2, -32)), "b");
    EXPECT_EQ(take(PICKWORD(nullptr, 1, 44)), "");
    // The exported picker is not quote-aware.
    EXPECT_EQ(take(PICKWORD("a,\"b,c\",d", 2, 44)), "\"b");
    EXPECT_EQ(take(PICKWORDS("a b c d", 2, 0, 32)), "b c d");
    EXPECT_EQ(take(PICKWORDS("a,b", 0, 2, 44)), ",a");
    // Runs of separators between the picked words are joined by a single one.
    EXPECT_EQ(take(PICKWORDS("a  b  ", 1, 0, -32)), "a b");
    EXPECT_EQ(take(PICKWORDS("a,b", 1, -1, 44)), "");
}

// The table expects the mode in the high byte to act like the same mode in the low byte, e.g. 512
// strips trailing characters. Only the first character of the character text counts, so "xyz" acts
// as "x". An empty or null character strips nothing.
TEST_F(TextExports, StripTakesItsModeFromEitherByte)
{
    struct Case {
        const char *character;
        int16_t mode;
        std::string expected;
    } cases[] = {
        {"x", 1, "axbxx"},   {"x", 2, "xxaxb"},  {"x", 3, "axb"},     {"x", -1, "axb"},   {"x", 4, "ab"},
        {"x", 255, "ab"},    {"x", 256, "axbxx"}, {"x", 512, "xxaxb"}, {"x", 768, "axb"},  {"x", 1024, "ab"},
        {"x", 0, "xxaxbxx"}, {"", 3, "xxaxbxx"}, {nullptr, 4, "xxaxbxx"}, {"xyz", 3, "axb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.character ? c.character : "(null)") << " mode " << c.mode);
        EXPECT_EQ(take(STRIP("xxaxbxx", c.character, c.mode)), c.expected);
    }
}

TEST_F(TextExports, FindAndSubst)
{
    EXPECT_EQ(FIND("b", "abcabc", 0), 2);
    EXPECT_EQ(FIND("b", "abcabc", 3), 5);
    EXPECT_EQ(FIND("b", "abcabc", -3), 2);
    EXPECT_EQ(FIND(nullptr, "abcabc", 1), 0);
    EXPECT_EQ(FIND("b", nullptr, 1), 0);

    // SUBST reads the start from the position variable and writes back the next occurrence, or 0.
    // A start of -7 searches from 1. A null pointer still replaces the first occurrence.
    int16_t position = 1;
    EXPECT_EQ(take(SUBST("ab", "X", "abab", &position)), "Xab");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(take(SUBST("ab", "X", "Xab", &position)), "XX");
    EXPECT_EQ(position, 0);
    position = 3;
    EXPECT_EQ(take(SUBST("ab", "X", "cdcd", &position)), "cdcd");
    EXPECT_EQ(position, 0);
    position = -7;
    EXPECT_EQ(take(SUBST("b", "", "abcabc", &position)), "acabc");
    EXPECT_EQ(position, 4);
    EXPECT_EQ(take(SUBST("b", "X", "abcabc", nullptr)), "aXcabc");

    EXPECT_EQ(take(SUBSTALL("a", "aa", "aXa")), "aaXaa");
    EXPECT_EQ(take(SUBSTALL("ab", nullptr, "aabb")), "ab");
    EXPECT_EQ(take(SUBSTALL(nullptr, "x", "abc")), "abc");
}

TEST_F(TextExports, Rearranging)
{
    EXPECT_EQ(take(SWAPSTR("19991231", "YYYYMMDD", "DD.MM.YYYY")), "31.12.1999");
    EXPECT_EQ(take(SWAPSTR("991231", "YYMMDD", "YYYYMMDD")), "00991231");
    EXPECT_EQ(take(SWAPSTR("19991231", "YYYYMMDD", nullptr)), "");
    EXPECT_EQ(take(SWAPCHRS("a-b.c", "-.")), "a.b-c");
    EXPECT_EQ(take(SWAPCHRS("a-b.c", "-")), "a\0b.c"s);  // the host string keeps the 0 byte
    EXPECT_EQ(take(SWAPCHRS("a-b.c", "")), "a-b.c");
    // A negative code expands each character with code 124 into CR LF. A positive code turns each
    // CR LF pair into that character and leaves the lone final CR. Code 0 yields a 0 byte.
    EXPECT_EQ(take(CRLF("a|b", -124)), "a\r\nb");
    EXPECT_EQ(take(CRLF("a\r\nb\r", 124)), "a|b\r");
    EXPECT_EQ(take(CRLF("a\r\nb", 0)), "a\0b"s);
    EXPECT_EQ(take(CRLF(nullptr, -124)), "");
}

}  // namespace
