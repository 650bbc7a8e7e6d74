// String: exact growth, the shared empty buffer, refused allocations.
#include "host/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"

using koltra::String;

namespace {

// Each way of making an empty value must end on the one shared empty buffer: null and empty texts,
// a zero byte count, a zero or negative repeat count, and the sum of two empty values. The
// far-block count is read before and compared after, which shows that none of them allocated.
// data()[0] being 0 shows that the shared buffer still reads as a terminated text.
TEST(String, EmptyValuesShareOneBufferAndFreeNothing)
{
    int64_t blocks = FarBlocksInUse();
    String values[] = {String::fromText(nullptr), String::fromText(""), String::fromBytes("x", 0), String::withLength(0),
                       String::repeated('x', 0), String::repeated('x', -3), String() + String()};
    for (const String &s : values) {
        EXPECT_TRUE(s.usesSharedEmpty());
        EXPECT_EQ(s.length(), 0);
        EXPECT_EQ(s.capacity(), 0);
        EXPECT_EQ(s.data()[0], 0);
    }
    EXPECT_EQ(FarBlocksInUse(), blocks);
}

// Capacity follows the length exactly at each step: 3 after "abc", 4 after one more byte, 8 after
// the value is appended to itself. No append rounds the capacity up.
TEST(String, GrowthIsExact)
{
    String s;
    s.append("abc");
    EXPECT_EQ(s.view(), "abc");
    EXPECT_EQ(s.capacity(), 3);
    s.append('d');
    EXPECT_EQ(s.view(), "abcd");
    EXPECT_EQ(s.capacity(), 4);
    s.append(s);  // appending itself copies before releasing
    EXPECT_EQ(s.view(), "abcdabcd");
    EXPECT_EQ(s.capacity(), 8);
    // Index 8 is one past the length and equal to the capacity, yet it holds the terminator, so
    // the buffer has at least capacity + 1 bytes.
    EXPECT_EQ(s.data()[8], 0);
    String r = String::repeated('x', 3);
    EXPECT_EQ(r.view(), "xxx");
    EXPECT_EQ(r.capacity(), 3);
}

// A shorter assignment reuses the buffer it has: the pointer and the capacity of 10 stay the same.
// At length 0 the value keeps its own buffer with a 0 in front and does not switch to the shared
// empty one.
TEST(String, AssignKeepsABufferThatIsLargeEnough)
{
    String s = String::fromText("0123456789");
    const char *buffer = s.data();
    s.assignBytes("ab", 2);
    EXPECT_EQ(s.data(), buffer);
    EXPECT_EQ(s.capacity(), 10);
    EXPECT_EQ(s.view(), "ab");
    s.assignBytes("", 0);
    EXPECT_EQ(s.data(), buffer);
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.data()[0], 0);
}

// fromBytes keeps exactly the given count, embedded zero included. fromText stops at the first
// zero, so "a\0b" has length 1.
TEST(String, BytesMayHoldZeros)
{
    String s = String::fromBytes("a\0b", 3);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.view(), std::string_view("a\0b", 3));
    String t = String::fromText("a\0b");
    EXPECT_EQ(t.length(), 1);
}

// setLength(-1) measures up to the first zero in the buffer, so "ab\0cd" gives 2 while the
// capacity stays at the 5 that getBuffer was asked for. The later setLength(5) exposes all five
// bytes, zero included.
TEST(String, BufferThenSetLength)
{
    String s;
    char *p = s.getBuffer(5);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "ab\0cd", 5);
    s.setLength(-1);
    EXPECT_EQ(s.length(), 2);
    EXPECT_EQ(s.capacity(), 5);
    s.setLength(5);
    EXPECT_EQ(s.view(), std::string_view("ab\0cd", 5));

    // A buffer filled to its capacity without a 0: the count stops at the capacity.
    String full = String::fromText("ab");
    // getBuffer(6) grows a 2-byte value to capacity 6. With no zero among the six bytes,
    // setLength(-1) stops counting at the capacity and gives 6.
    p = full.getBuffer(6);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcdef", 6);
    full.setLength(-1);
    EXPECT_EQ(full.view(), "abcdef");
}

TEST(String, ReserveKeepsTextAndSetsExactCapacity)
{
    String s = String::fromText("hello");
    s.reserve(20);
    EXPECT_EQ(s.view(), "hello");
    EXPECT_EQ(s.capacity(), 20);
}

TEST(String, RangeAndConcatenation)
{
    String s = String::fromText("abcdef");
    // Three bytes are copied from index 2, giving "cde", and the length is 5. Only the copied part
    // and the terminator at index 5 are checked.
    String r = String::fromRange(s, 2, 3, 2);
    EXPECT_EQ(r.length(), 5);
    EXPECT_EQ(r.view().substr(0, 3), "cde");
    EXPECT_EQ(r.data()[5], 0);
    EXPECT_EQ((s + "gh").view(), "abcdefgh");
    EXPECT_EQ(("<" + s).view(), "<abcdef");
    EXPECT_EQ((s + '!').view(), "abcdef!");
    EXPECT_EQ(('!' + s).view(), "!abcdef");
    // Adding a null C text leaves the capacity at 6, the length of s, so a null text counts as
    // empty. The next line checks that none of the operators changed s.
    EXPECT_EQ((s + static_cast<const char *>(nullptr)).capacity(), 6);
    EXPECT_EQ(s.view(), "abcdef");
}

// A sum one byte over kMaxLength gives the shared empty value. append past the limit empties the
// value itself, to length 0, and does not keep the old text. withLength over the limit is refused
// as well.
TEST(String, NeverLongerThanTheLimit)
{
    String big = String::repeated('x', String::kMaxLength);
    EXPECT_EQ(big.length(), String::kMaxLength);
    String longer = big + 'y';
    EXPECT_TRUE(longer.usesSharedEmpty());
    big.append('y');
    EXPECT_EQ(big.length(), 0);
    EXPECT_TRUE(String::withLength(String::kMaxLength + 1).usesSharedEmpty());
}

// After FarFailAllocation(1) the allocation that follows fails, as each case here shows. A failed
// allocation leaves the value empty, even one that held "abc" before the append. getBuffer reports
// the refusal with nullptr. The final FarFailAllocation(0) keeps later tests free of failures.
TEST(String, RefusedAllocationLeavesTheValueEmpty)
{
    FarFailAllocation(1);
    String s = String::fromText("abc");
    EXPECT_TRUE(s.usesSharedEmpty());

    String t = String::fromText("abc");
    FarFailAllocation(1);
    t.append("def");
    EXPECT_EQ(t.length(), 0);
    EXPECT_TRUE(t.usesSharedEmpty());

    String u;
    FarFailAllocation(1);
    EXPECT_EQ(u.getBuffer(10), nullptr);
    FarFailAllocation(1);
    u.assignBytes("abc", 3);
    EXPECT_TRUE(u.usesSharedEmpty());
    FarFailAllocation(0);
}

// textLength gives 0 for null and "", stops at an embedded zero (2 for "ab\0cd"), accepts exactly
// kMaxLength, and gives kTooLong one byte later. fromText must agree with it, and the refused case
// expects an empty value.
TEST(String, OneMeasureOfACText)
{
    const std::string longest(String::kMaxLength, 'x'), over(String::kMaxLength + 1, 'x');
    struct Case {
        const char *text;
        int length;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"abc", 3}, {"ab\0cd", 2}, {longest.c_str(), String::kMaxLength}, {over.c_str(), String::kTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(String::textLength(c.text), c.length);
        EXPECT_EQ(String::fromText(c.text).length(), std::max(c.length, 0));
    }
    // Nothing is cut to fit: a text too long to hold makes nothing longer either.
    String s = String::fromText("abc");
    // An over-long text is never cut down to fit: appending it empties s, and adding it to "a"
    // gives the shared empty value.
    s.append(over.c_str());
    EXPECT_TRUE(s.usesSharedEmpty());
    EXPECT_TRUE((String::fromText("a") + over.c_str()).usesSharedEmpty());
}

// Only refusals by the heap are counted. The over-limit withLength leaves the count where it was,
// and one failed allocation raises it by exactly one.
TEST(String, RefusalsAreCounted)
{
    const uint32_t before = String::refusals();
    String fine = String::fromText("abc");
    String tooLong = String::withLength(String::kMaxLength + 1);  // refused by the limit, not the heap
    EXPECT_EQ(String::refusals(), before);
    EXPECT_TRUE(tooLong.usesSharedEmpty());
    FarFailAllocation(1);
    String refused = String::fromText("abc");
    EXPECT_EQ(String::refusals(), before + 1);
    FarFailAllocation(0);
}

}  // namespace
