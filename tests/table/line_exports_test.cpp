// Line editing and copy exports: error 51, counts from 16-bit arguments, and the
// zero-handle rule for both tables of a copy, and a copy stopped by the heap limit.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "platform/platform.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

class LineExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(HostStringsAlive(), 0);
    }

    // A table of `lines` lines whose column 1 holds the line numbers.
    static KoltraTable numbered(int16_t lines, int16_t columns = 1)
    {
        KoltraTable t = ITABNEW(lines, columns);
        for (int16_t l = 1; l <= lines; ++l)
            ITABPUTINT(t, l, 1, l);
        return t;
    }

    // Column 1 of lines 1..last, "-" for an empty cell.
    static std::string lines(KoltraTable t)
    {
        std::string out;
        for (int16_t l = 1; l <= ITABGETNUMLINES(t); ++l) {
            std::string cell = take(ITABGET(t, l, 1));
            out += (l > 1 ? " " : "") + (cell.empty() ? std::string("-") : cell);
        }
        return out;
    }
};

TEST_F(LineExports, InsertRaises51WhenItCannotInsert)
{
    KoltraTable t = numbered(3);
    EXPECT_EQ(ITABINSERTLINE(t, 4), 1);
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(lines(t), "1 2 3 -");
    for (auto [line, count] : {std::pair<int16_t, int16_t>{6, 1}, {0, 1}, {-1, 1}, {1, 0}}) {
        SCOPED_TRACE(testing::Message() << line << ", " << count);
        ITABINSERTLINES(t, line, count);
        EXPECT_EQ(lastError(), 51);
        EXPECT_EQ(ITABGETNUMLINES(t), 4);
    }
    EXPECT_EQ(ITABINSERTLINES(t, 2, 2), 1);
    EXPECT_EQ(lines(t), "1 - - 2 3 -");
    EXPECT_EQ(lastError(), 0);
}

TEST_F(LineExports, RemoveAndBlank)
{
    struct Case {
        int16_t first, count;
        const char *removed, *blanked;
    } cases[] = {
        {2, 0, "1", "1 - - - -"},
        {4, 10, "1 2 3", "1 2 3 - -"},
        {6, 1, "1 2 3 4 5", "1 2 3 4 5"},
        {-1, 1, "1 2 3 4 5", "1 2 3 4 5"},
        {2, -1, "1", "1 - - - -"},  // a count past the end reaches the end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.count);
        KoltraTable r = numbered(5), b = numbered(5);
        ITABREMOVELINES(r, c.first, c.count);
        ITABBLANKLINES(b, c.first, c.count);
        EXPECT_EQ(lines(r), c.removed);
        EXPECT_EQ(lines(b), c.blanked);
        ITABDELETE(&r);
        ITABDELETE(&b);
    }
    KoltraTable t = numbered(3);
    ITABREMOVELINE(t, 1);
    EXPECT_EQ(lines(t), "2 3");
    ITABBLANKLINE(t, 2);
    EXPECT_EQ(lines(t), "2 -");
    ITABPUT(t, 0, 1, "title");
    ITABREMOVELINE(t, 0);  // line 1 becomes line 0
    EXPECT_EQ(take(ITABGET(t, 0, 1)), "2");
    EXPECT_EQ(ITABGETNUMLINES(t), 1);
    ITABREMOVELINES(t, 0, 0);  // everything: no lines, line 0 empty
    EXPECT_EQ(ITABGETNUMLINES(t), 0);
    EXPECT_EQ(take(ITABGET(t, 0, 1)), "");
    EXPECT_EQ(ITABINSERTLINE(t, 1), 1);
    EXPECT_EQ(lastError(), 0);
}

TEST_F(LineExports, Copy)
{
    KoltraTable source = ITABNEW(3, 5);
    for (int16_t l = 1; l <= 3; ++l)
        for (int16_t c = 0; c <= 5; ++c)
            ITABPUT(source, l, c, (std::string(1, char('a' + l - 1)) + char('0' + c)).c_str());
    KoltraTable d = numbered(2, 2);
    EXPECT_EQ(ITABCOPY(source, 1, d, 2, 3), 4);
    EXPECT_EQ(lines(d), "1 a1 b1 c1");
    EXPECT_EQ(take(ITABGET(d, 3, 2)), "b2");
    EXPECT_EQ(take(ITABGET(d, 3, 0)), "");  // column 0 is not copied
    EXPECT_EQ(ITABGETNUMCOLUMNS(d), 2);

    EXPECT_EQ(ITABCOPY(source, 1, d, 3, 0), 4);  // count 0 blanks to the end
    EXPECT_EQ(lines(d), "1 a1 - -");
    EXPECT_EQ(ITABCOPY(source, 1, d, 0, 0), 4);  // from line 0: everything blanked
    EXPECT_EQ(lines(d), "- - - -");
    EXPECT_EQ(lastError(), 0);
}

// Copying into a table of 65 534 columns needs a line block of about 1 MiB for every
// destination line; past the heap's limit the blocks are refused and those lines stay
// unallocated, as with any refused line block. The copy then gives the neutral 0, not
// a line count that would pass for a whole copy.
// A copy into a table of 65 534 columns takes room for what it copies, not for the
// table's width: well under a limit that 65 535 lines at full width would pass a
// thousand times over.
TEST_F(LineExports, CopyIntoAVeryWideTableTakesRoomForItsContent)
{
    const int64_t start = FarBytesInUse();
    const int64_t limit = start + (64 << 20);
    FarSetHeapLimit(limit);
    KoltraTable source = ITABNEW(2, 3);
    ITABPUT(source, 1, 1, "x");
    ITABPUT(source, 2, 3, "z");
    KoltraTable wide = ITABNEW(-1, -2);  // 65 535 lines of 65 534 columns
    EXPECT_EQ(ITABCOPY(source, 1, wide, 1, -1), -1);  // all 65 535 lines
    // The slot array, a one-cell block for each line copied past the source's end.
    EXPECT_LE(FarBytesInUse(), start + (6 << 20));
    EXPECT_EQ(take(ITABGET(wide, 1, 1)), "x");
    EXPECT_EQ(take(ITABGET(wide, 2, 3)), "z");
    EXPECT_EQ(take(ITABGET(wide, 2, -2)), "");
    EXPECT_EQ(take(ITABGET(wide, 70, 1)), "");
    EXPECT_EQ(ITABGETNUMCOLUMNS(wide), -2);
    EXPECT_EQ(lastError(), 0);
    FarSetHeapLimit(0);
    ITABDELETE(&wide);
    ITABDELETE(&source);
    EXPECT_EQ(FarBytesInUse(), start);
}

// Every export of this family, with a handle that is 0 or whose table is gone: error
// 420, result 0, and the live table given beside it untouched.
TEST_F(LineExports, ZeroAndDeadHandlesRaise420)
{
    using Call = int16_t (*)(KoltraTable h, KoltraTable live);
    const struct {
        const char *name;
        Call call;
    } exports[] = {
        {"ITABINSERTLINE", [](KoltraTable h, KoltraTable) { return ITABINSERTLINE(h, 1); }},
        {"ITABINSERTLINES", [](KoltraTable h, KoltraTable) { return ITABINSERTLINES(h, 1, 1); }},
        {"ITABREMOVELINE", [](KoltraTable h, KoltraTable) { return ITABREMOVELINE(h, 1), int16_t(0); }},
        {"ITABREMOVELINES", [](KoltraTable h, KoltraTable) { return ITABREMOVELINES(h, 1, 1), int16_t(0); }},
        {"ITABBLANKLINE", [](KoltraTable h, KoltraTable) { return ITABBLANKLINE(h, 1), int16_t(0); }},
        {"ITABBLANKLINES", [](KoltraTable h, KoltraTable) { return ITABBLANKLINES(h, 1, 1), int16_t(0); }},
        {"ITABCOPY from it", [](KoltraTable h, KoltraTable live) { return ITABCOPY(h, 1, live, 1, 1); }},
        {"ITABCOPY into it", [](KoltraTable h, KoltraTable live) { return ITABCOPY(live, 1, h, 1, 1); }},
    };
    KoltraTable live = numbered(2);
    KoltraTable dead = numbered(2);
    const KoltraTable gone = dead;
    ITABDELETE(&dead);
    for (const auto &e : exports) {
        for (KoltraTable h : {KoltraTable(nullptr), gone}) {
            SCOPED_TRACE(testing::Message() << e.name << (h ? ", dead handle" : ", 0"));
            EXPECT_EQ(e.call(h, live), 0);
            EXPECT_EQ(lastError(), 420);
            EXPECT_EQ(lines(live), "1 2");
        }
    }
}

}  // namespace
