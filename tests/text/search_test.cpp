// Finding and substituting: starts, patterns at the very end, replacements holding the
// pattern, deletions, the longest String, and substAll against repeated substText.
#include "text/search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/platform.h"

using koltra::String;

namespace {

String S(std::string_view v) { return String::fromView(v); }

// Results are 1-based positions, 0 when not found. A start of 0 or below searches from 1, and a
// pattern reaching past the text's end never matches.
TEST(FindText, StartsAndBounds)
{
    struct Case {
        std::string_view pattern, text;
        int16_t start, expected;
    } cases[] = {
        {"b", "abcabc", 0, 2},  {"b", "abcabc", 1, 2},   {"b", "abcabc", 2, 2},  {"b", "abcabc", 3, 5},
        {"b", "abcabc", 5, 5},  {"b", "abcabc", 6, 0},   {"b", "abcabc", 10, 0}, {"b", "abcabc", -4, 2},
        {"", "abcabc", 1, 0},   {"abcabcx", "abcabc", 1, 0}, {"bc", "abcabc", 5, 5},  {"abcd", "abcabc", 1, 0},
        {"cab", "abcabc", 1, 3}, {"aab", "aaab", 1, 2},   {"c", "abcabc", 6, 6},  {"B", "abcabc", 1, 0},
        {"abcabc", "abcabc", 1, 1}, {"", "", 0, 0},     {"a", "", 1, 0},
        // 0 bytes are bytes like any other, and nothing past the text is read.
        {std::string_view("a\0", 2), "xa", 1, 0}, {std::string_view("a\0b", 3), std::string_view("xa\0b", 4), 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.pattern << "\" in \"" << c.text << "\" from " << c.start);
        EXPECT_EQ(koltra::findText(S(c.pattern), S(c.text), c.start), c.expected);
    }
}

TEST(SubstText, ReplacesOneAndFindsTheNext)
{
    // next is the position of the following occurrence, searched only after the inserted
    // replacement, or 0 when there is none.
    struct Case {
        std::string_view pattern, replacement, text;
        int16_t start;
        std::string_view result;
        int16_t next;
    } cases[] = {
        {"ab", "X", "abab", 1, "Xab", 2},
        {"ab", "X", "Xab", 2, "XX", 0},
        {"ab", "X", "cdcd", 1, "cdcd", 0},
        {"ab", "X", "xxab", 1, "xxX", 0},       // the pattern at the very end
        {"a", "aa", "aXa", 1, "aaXa", 4},       // the inserted pattern is not searched again
        {"ab", "", "aabb", 1, "ab", 0},         // an occurrence made by the deletion is not revisited
        {"b", "X", "abcabc", 3, "abcaXc", 0},
        {"b", "X", "abcabc", 0, "aXcabc", 5},
        {"b", "X", "abcabc", -1, "aXcabc", 5},
        {"abc", "", "abc", 1, "", 0},
        {"", "X", "abc", 1, "abc", 0},
        {"b", "bbb", "bb", 1, "bbbb", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " -> " << c.replacement << " in " << c.text << " from " << c.start);
        String text = S(c.text);
        EXPECT_EQ(koltra::substText(S(c.pattern), S(c.replacement), text, c.start), c.next);
        EXPECT_EQ(text.view(), c.result);
        // The terminating 0 byte must still follow the edited text.
        EXPECT_EQ(text.data()[text.length()], 0);
    }
}

TEST(SubstText, NeverGrowsPastTheLongestString)
{
    String full = String::repeated('a', String::kMaxLength);
    // A growing replacement on a full String is refused: 0 is returned and the text is unchanged.
    EXPECT_EQ(koltra::substText(S("a"), S("bb"), full, 1), 0);
    EXPECT_EQ(full.view(), std::string(String::kMaxLength, 'a'));
    // Same length is allowed; the next "a" is found at 2.
    EXPECT_EQ(koltra::substText(S("a"), S("b"), full, 1), 2);  // same length is fine
    EXPECT_EQ(full.view().substr(0, 2), "ba");

    String almost = String::repeated('a', String::kMaxLength - 1);
    // 32766 plus one extra byte reaches exactly 32767, and the next "a" follows the "bb" at
    // position 3.
    EXPECT_EQ(koltra::substText(S("a"), S("bb"), almost, 1), 3);
    EXPECT_EQ(almost.length(), String::kMaxLength);
}

// Occurrences are replaced left to right without overlap: "aaaaa" with "aa" replaced by "b" gives
// "bba" and a count of 2.
TEST(SubstAll, ReplacesLeftToRight)
{
    struct Case {
        std::string_view pattern, replacement, text, result;
        int16_t count;
    } cases[] = {
        {"a", "aa", "aXa", "aaXaa", 2},
        {"ab", "", "aabb", "ab", 1},
        {"aa", "b", "aaaaa", "bba", 2},
        {"bc", "X", "abcabc", "aXaX", 2},
        {"abc", "", "abcabc", "", 2},
        {"x", "y", "abc", "abc", 0},
        {"", "y", "abc", "abc", 0},
        {"a", "b", "", "", 0},
        {"ab", "abab", "ab", "abab", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " -> " << c.replacement << " in " << c.text);
        String text = S(c.text);
        EXPECT_EQ(koltra::substAll(S(c.pattern), S(c.replacement), text), c.count);
        EXPECT_EQ(text.view(), c.result);
        // The result carries no spare capacity.
        EXPECT_EQ(text.capacity(), text.length());
    }
}

// The oracle: substText applied from the first occurrence on, each time at the
// position it returns.
int16_t repeatedSubst(const String &pattern, const String &replacement, String &text)
{
    int16_t count = 0;
    // Starts at the first occurrence and follows each returned position until substText reports 0.
    for (int16_t at = koltra::findText(pattern, text, 1); at != 0; ++count) {
        // Length before the call, compared afterwards to detect a refused growth.
        const int before = text.length();
        at = koltra::substText(pattern, replacement, text, at);
        // Only a growing replacement is ever refused, and a refused one changes nothing.
        if (replacement.length() > pattern.length() && text.length() == before)
            break;
    }
    return count;
}

TEST(SubstAll, EqualsRepeatedSubstText)
{
    std::mt19937 random(4711);
    auto word = [&](int maxLength) {
        // Lengths start at 0, so empty patterns, replacements and texts are all exercised. Words
        // drawn from "aab" lean toward 'a', which makes overlapping occurrences frequent.
        std::string w(std::uniform_int_distribution<int>(0, maxLength)(random), 'a');
        for (char &ch : w)
            ch = "aab"[random() % 3];
        return w;
    };
    for (int round = 0; round < 2000; ++round) {
        String pattern = S(word(3)), replacement = S(word(4)), text = S(word(40));
        SCOPED_TRACE(testing::Message() << pattern.view() << " -> " << replacement.view() << " in " << text.view());
        // The oracle edits its own copy, so both paths start from the same text.
        String expected = text.copy();
        int16_t expectedCount = repeatedSubst(pattern, replacement, expected);
        EXPECT_EQ(koltra::substAll(pattern, replacement, text), expectedCount);
        EXPECT_EQ(text.view(), expected.view());
    }
}

TEST(SubstAll, StopsWhereTheNextReplacementWouldNotFit)
{
    String text = String::repeated('a', 20000);
    String expected = text.copy();
    // Each replacement adds one byte. 32767 - 20000 = 12767 growths fit, and the next would exceed
    // the limit, so 7233 'a's remain.
    EXPECT_EQ(koltra::substAll(S("a"), S("bb"), text), 12767);
    ASSERT_EQ(text.length(), String::kMaxLength);
    EXPECT_EQ(text.view(), std::string(2 * 12767, 'b') + std::string(20000 - 12767, 'a'));
    EXPECT_EQ(repeatedSubst(S("a"), S("bb"), expected), 12767);
    EXPECT_EQ(expected.view(), text.view());
}

TEST(Subst, RefusedBuffersLeaveTheTextAsItWas)
{
    String text = S("abcabc"), pattern = S("b"), replacement = S("XY");
    int64_t blocks = FarBlocksInUse();
    // With the buffer refused, both calls must return 0 and leave the text as it was.
    FarFailAllocation(1);
    EXPECT_EQ(koltra::substText(pattern, replacement, text, 1), 0);
    EXPECT_EQ(text.view(), "abcabc");
    FarFailAllocation(1);
    EXPECT_EQ(koltra::substAll(pattern, replacement, text), 0);
    EXPECT_EQ(text.view(), "abcabc");
    FarFailAllocation(0);
    EXPECT_EQ(FarBlocksInUse(), blocks);
}

}  // namespace
