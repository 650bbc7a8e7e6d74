// Taking, placing and stripping by position: windows at both ends of a text, padding,
// clamping at the longest String, and refused buffers.
#include "text/positions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

using koltra::String;

namespace {

// Builds a String from a view, so every test input (C texts and views with embedded 0 bytes alike)
// reaches the functions as a String.
String S(std::string_view v) { return String::fromView(v); }

// The table expects positions to count from 1 at the left and from -1 at the right, with 0 meaning
// one past the last character. A length of 0 runs to the end, a positive length pads with spaces,
// and a negative length takes that many characters ending at the position. For example, "ABCDE",
// 4, -2 covers positions 3..4 and gives "CD".
TEST(PickText, WindowsFromBothEnds)
{
    struct Case {
        const char *text;
        int16_t position, length;
        std::string expected;
    } cases[] = {
        {"ABCDE", 2, 0, "BCDE"},
        {"ABCDE", -2, 0, "DE"},
        {"ABCDE", 4, -2, "CD"},
        {"ABCDE", 2, -5, "AB"},   // clamped at the start
        {"ABCDE", 0, -2, "E "},   // ends just past the last character
        {"ABCDE", 7, 0, ""},
        {"ABCDE", 6, 0, ""},
        {"ABCDE", 5, 0, "E"},
        {"ABCDE", 1, 5, "ABCDE"},
        {"ABCDE", -5, 0, "ABCDE"},  // -L is the first character again
        {"ABCDE", -1, 1, "E"},
        {"ABCDE", 1, -1, "A"},
        {"ABCDE", 3, 1, "C"},
        {"ABC", 2, 5, "BC   "},
        {"ABC", 0, 3, "   "},
        {"ABC", 5, 2, "  "},      // wholly past the end: only spaces
        {"ABC", 6, -2, "  "},
        {"", 1, 0, ""},
        {"", 1, 3, "   "},
        {"", 0, -1, " "},
        // A start before the first character: the part before the text is dropped.
        {"ABCDE", -7, 0, "ABCDE"},
        {"ABCDE", -7, 3, "A"},
        {"ABCDE", -7, 2, ""},
        {"ABCDE", -6, -1, ""},
        {"ABCDE", -32768, 32767, "ABCD"},
        {"ABCDE", -32768, -32768, ""},
    };
    for (const Case &c : cases) {
        // Labels any failing expectation with the case's text, position and length.
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.position << " length " << c.length);
        String r = koltra::pickText(S(c.text), c.position, c.length);
        EXPECT_EQ(r.view(), c.expected);
        // Each result must be allocated to exactly its length, with no spare capacity.
        EXPECT_EQ(r.capacity(), r.length());
    }
}

// 32767 is the longest String (kMaxLength), so a window ending after position 32767 is cut there.
TEST(PickText, WindowsReachingPastTheLongestStringAreCut)
{
    String text = S("abc");
    // Position 1 with length 32767 yields "abc" followed by 32764 spaces.
    String r = koltra::pickText(text, 1, 32767);
    ASSERT_EQ(r.length(), 32767);
    EXPECT_EQ(r.view().substr(0, 4), "abc ");
    EXPECT_EQ(r.view().find_first_not_of(' ', 3), std::string_view::npos);
    // Position 32767 is index 32766, the last place a String can hold, so any positive length
    // leaves one space.
    EXPECT_EQ(koltra::pickText(text, 32767, 5).view(), " ");       // index 32766 only
    EXPECT_EQ(koltra::pickText(text, 32767, 32767).view(), " ");
    // The three places 32765..32767 all lie past "abc", so the window is only spaces.
    EXPECT_EQ(koltra::pickText(text, 32767, -3).view(), "   ");
    // Positions 32000 through 32767 inclusive make 768 characters.
    EXPECT_EQ(koltra::pickText(text, 32000, 32767).length(), 768);
}

// sliceText takes a zero-based offset. Per the table it drops whatever falls before the start or
// past the end: {-2, 3} covers -2..0 and gives "a", and {3, 9} gives only "de".
TEST(SliceText, NeverPads)
{
    struct Case {
        int offset, count;
        std::string expected;
    } cases[] = {
        {0, 3, "abc"}, {1, 2, "bc"}, {3, 2, "de"}, {3, 9, "de"}, {5, 1, ""},
        {9, 1, ""},    {0, 0, ""},   {-2, 3, "a"},  {2, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "," << c.count);
        EXPECT_EQ(koltra::sliceText(S("abcde"), c.offset, c.count).view(), c.expected);
    }
}

// The table expects the source to overwrite the target from the position, with length 0 meaning
// the source's own length. A shorter length cuts the source and a longer one pads it with spaces.
// A gap before the position is filled with spaces. Position 0 or a negative length gives the empty
// text.
TEST(PlaceText, OverwritesPadsAndExtends)
{
    struct Case {
        const char *source, *target;
        int16_t position, length;
        std::string expected;
    } cases[] = {
        {"XY", "abcdef", 3, 0, "abXYef"},
        {"XY", "ab", 5, 0, "ab  XY"},
        {"XYZ", "abcdef", 2, 2, "aXYdef"},
        {"X", "abc", 2, 3, "aX  "},
        {"XY", "abcdef", 0, 0, ""},   // the target is not returned either
        {"XY", "abcdef", 1, -1, ""},
        {"XY", "abcdef", 6, 0, "abcdeXY"},
        {"XY", "abcdef", 7, 0, "abcdefXY"},
        {"XY", "", 1, 0, "XY"},
        {"", "abc", 2, 0, "abc"},     // length 0 from an empty source places nothing
        {"", "abc", 2, 1, "a c"},
        {"", "", 3, 0, "  "},
        {"", "", 1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " onto " << c.target << " at " << c.position << "," << c.length);
        String r = koltra::placeText(S(c.source), S(c.target), c.position, c.length);
        EXPECT_EQ(r.view(), c.expected);
        EXPECT_EQ(r.capacity(), r.length());
    }
}

TEST(PlaceText, FarBeyondTheEndIsCutAtTheLongestString)
{
    // Three characters at 32766 would end at 32768, so only "XY" fits, at the last two places.
    String r = koltra::placeText(S("XYZ"), S("ab"), 32766, 0);
    ASSERT_EQ(r.length(), 32767);
    EXPECT_EQ(r.view().substr(0, 3), "ab ");
    // substr(32763) is the last four characters: two padding spaces, then X and Y at positions
    // 32766 and 32767.
    EXPECT_EQ(r.view().substr(32763), "  XY");
    r = koltra::placeText(S("X"), S("ab"), 32767, 32767);
    ASSERT_EQ(r.length(), 32767);
    EXPECT_EQ(r.view().back(), 'X');
    // The source padded to 32767 characters would run past the limit from position 100, so the
    // result stops at 32767.
    r = koltra::placeText(S("XYZ"), S("abc"), 100, 32767);
    EXPECT_EQ(r.length(), 32767);
    EXPECT_EQ(r.view().substr(99, 4), "XYZ ");
}

// The table expects mode 1 to strip leading characters, 2 trailing ones, 3 both ends, and 4 and
// 1024 every occurrence. Modes 0 and -4 strip nothing, while -1, -2 and -3 act as 3, 2 and 1.
TEST(StripChar, ModesAndCharacters)
{
    struct Case {
        char c;
        int16_t mode;
        std::string expected;
    } cases[] = {
        {'x', 0, "xxaxbxx"}, {'x', 1, "axbxx"}, {'x', 2, "xxaxb"}, {'x', 3, "axb"},  {'x', -1, "axb"},
        {'x', -2, "xxaxb"},  {'x', -3, "axbxx"}, {'x', -4, "xxaxbxx"}, {'x', 4, "ab"},   {'x', 1024, "ab"},
        {'y', 3, "xxaxbxx"}, {'\0', 4, "xxaxbxx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.c << "' mode " << c.mode);
        String r = koltra::stripChar(S("xxaxbxx"), c.c, c.mode);
        EXPECT_EQ(r.view(), c.expected);
        EXPECT_EQ(r.capacity(), r.length());
    }
    for (int16_t mode : {1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        // A result with nothing left must use the shared empty text rather than a fresh buffer.
        EXPECT_TRUE(koltra::stripChar(S("xxx"), 'x', mode).usesSharedEmpty());
    }
    // A 0 byte inside a String strips like any other character.
    EXPECT_EQ(koltra::stripChar(S(std::string_view("\0a\0", 3)), '\0', 3).view(), "a");
}

TEST(Positions, RefusedBuffersGiveEmptyTextAndLeakNothing)
{
    String text = S("abcdef");
    String x = S("X");
    // Block count taken before any refusal; after the three refused calls it must be unchanged.
    int64_t blocks = FarBlocksInUse();
    FarFailAllocation(1);
    EXPECT_TRUE(koltra::pickText(text, 2, 3).empty());
    FarFailAllocation(1);
    EXPECT_TRUE(koltra::placeText(x, text, 2, 0).empty());
    FarFailAllocation(1);
    EXPECT_TRUE(koltra::stripChar(text, 'a', 4).empty());
    // Refusals are switched off before the count is compared.
    FarFailAllocation(0);
    EXPECT_EQ(FarBlocksInUse(), blocks);
}

}  // namespace
