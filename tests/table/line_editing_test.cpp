// Inserting, removing, blanking and copying lines: positions, counts, growth of the
// slot array, the line limit and refused memory.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "table/table.h"
#include "table_fixture.h"

using koltra::Table;
using table_fixture::column;
using table_fixture::expectSpareSlotsNull;
using table_fixture::fillColumn;

namespace {

// A table of five lines holding 1..5 in column 1 and a title in line 0.
class LineEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.putCell(0, 1, "title");
        fillColumn(t, 1, {"1", "2", "3", "4", "5"});
    }
    void TearDown() override { FarFailAllocation(0); }

    Table t{5, 2};
};

TEST_F(LineEditing, InsertPositionsAndCounts)
{
    struct Case {
        uint16_t at, n;
        bool inserted;
        const char *lines;
    } cases[] = {
        {6, 1, true, "1 2 3 4 5 ~"},      // lines + 1 appends
        {1, 1, true, "~ 1 2 3 4 5"},
        {3, 2, true, "1 2 ~ ~ 3 4 5"},
        {7, 1, false, "1 2 3 4 5"},       // past lines + 1
        {0, 1, false, "1 2 3 4 5"},
        {2, 0, false, "1 2 3 4 5"},
        {65535, 1, false, "1 2 3 4 5"},   // a negative line from an export
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "insert at " << c.at << " count " << c.n);
        Table u(5, 2);
        fillColumn(u, 1, {"1", "2", "3", "4", "5"});
        EXPECT_EQ(u.insertLines(c.at, c.n), c.inserted);
        EXPECT_EQ(column(u, 1), c.lines);
        expectSpareSlotsNull(u);
    }
}

TEST_F(LineEditing, GrowthLeavesSixteenSpareSlots)
{
    ASSERT_EQ(t.spareSlots(), 0);
    ASSERT_TRUE(t.insertLines(6, 1));
    EXPECT_EQ(t.spareSlots(), 16);
    EXPECT_EQ(column(t, 1, 0), "title 1 2 3 4 5 ~");
    // The next 16 insertions use the spare slots: with every allocation refused they
    // still succeed, and the 17th, which needs a new array, fails cleanly.
    FarFailAllocation(1);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(t.insertLines(1, 1)) << i;
    EXPECT_EQ(t.spareSlots(), 0);
    EXPECT_FALSE(t.insertLines(1, 1));
    EXPECT_EQ(t.lines(), 22);
    EXPECT_EQ(t.cellText(17, 1), "1");
    expectSpareSlotsNull(t);
}

TEST_F(LineEditing, InsertGivesATableWithoutSlotsItsFirstArray)
{
    Table empty;
    EXPECT_FALSE(empty.insertLines(2, 1));
    ASSERT_TRUE(empty.insertLines(1, 3));
    EXPECT_EQ(empty.lines(), 3);
    EXPECT_EQ(empty.spareSlots(), 16);
    EXPECT_EQ(column(empty, 0, 0), "~ ~ ~ ~");
    expectSpareSlotsNull(empty);
}

TEST_F(LineEditing, LinesStopAt65535)
{
    Table big(65530, 1);
    EXPECT_FALSE(big.insertLines(1, 6));
    ASSERT_TRUE(big.insertLines(65531, 5));
    EXPECT_EQ(big.lines(), 65535);
    EXPECT_EQ(big.spareSlots(), 0);  // no room left for spare slots
    EXPECT_FALSE(big.insertLines(1, 1));
    // Removing everything turns every slot spare, and they can all be used again.
    big.putCell(65535, 1, "last");
    big.removeLines(0, 0);
    EXPECT_EQ(big.lines(), 0);
    EXPECT_EQ(big.spareSlots(), 65535);
    ASSERT_TRUE(big.insertLines(1, 65535));
    EXPECT_EQ(big.spareSlots(), 0);
    expectSpareSlotsNull(big);
}

TEST_F(LineEditing, GrowingALargeTableInTheMiddleKeepsEveryLine)
{
    Table big(40000, 1);
    big.putCell(1, 1, "first");
    big.putCell(2, 1, "second");
    big.putCell(40000, 1, "last");
    ASSERT_TRUE(big.insertLines(2, 3));
    EXPECT_EQ(big.lines(), 40003);
    EXPECT_EQ(big.spareSlots(), 16);
    EXPECT_EQ(column(big, 1).substr(0, 21), "first ~ ~ ~ second ~ ");
    EXPECT_EQ(big.cellText(40003, 1), "last");
    expectSpareSlotsNull(big);
}

TEST_F(LineEditing, RefusedSlotArrayLeavesTheTableUnchanged)
{
    FarFailAllocation(1);
    EXPECT_FALSE(t.insertLines(2, 1));
    EXPECT_EQ(column(t, 1, 0), "title 1 2 3 4 5");
    EXPECT_EQ(t.spareSlots(), 0);
}

TEST_F(LineEditing, RemoveAndBlankRanges)
{
    struct Case {
        uint16_t from, n;
        const char *afterRemove;  // lines 0..
        const char *afterBlank;
    } cases[] = {
        {2, 0, "title 1", "title 1 ~ ~ ~ ~"},
        {4, 10, "title 1 2 3", "title 1 2 3 ~ ~"},
        {6, 1, "title 1 2 3 4 5", "title 1 2 3 4 5"},
        {1, 1, "title 2 3 4 5", "title ~ 2 3 4 5"},
        {0, 1, "1 2 3 4 5", "~ 1 2 3 4 5"},
        {5, 1, "title 1 2 3 4", "title 1 2 3 4 ~"},
        {3, 65535, "title 1 2", "title 1 2 ~ ~ ~"},
        // Everything from line 0: no lines are left, and line 0 is blank.
        {0, 0, "~", "~ ~ ~ ~ ~ ~"},
        {0, 9, "~", "~ ~ ~ ~ ~ ~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " count " << c.n);
        Table removed(5, 2), blanked(5, 2);
        for (Table *u : {&removed, &blanked}) {
            u->putCell(0, 1, "title");
            fillColumn(*u, 1, {"1", "2", "3", "4", "5"});
        }
        removed.removeLines(c.from, c.n);
        blanked.blankLines(c.from, c.n);
        EXPECT_EQ(column(removed, 1, 0), c.afterRemove);
        EXPECT_EQ(column(blanked, 1, 0), c.afterBlank);
        EXPECT_EQ(uint32_t(removed.lines()) + removed.spareSlots(), 5u);
        EXPECT_EQ(blanked.lines(), 5);
        expectSpareSlotsNull(removed);
    }
}

// A long table cut down to one line in 64, from the top and from the bottom: the lines
// kept are the right ones, and the slot array gives back the room of the others.
TEST(LineEditingShrink, ATableCutDownGivesBackItsSlots)
{
    for (bool fromTheTop : {true, false}) {
        SCOPED_TRACE(fromTheTop ? "from the top" : "from the bottom");
        const int64_t before = FarBytesInUse();
        Table t(6400, 1);
        for (uint32_t l = 1; l <= 6400; ++l)
            t.putCell(static_cast<uint16_t>(l), 1, std::to_string(l));
        if (fromTheTop)
            for (uint32_t l = 1; l < t.lines(); ++l)
                t.removeLines(static_cast<uint16_t>(l + 1), 63);
        else
            for (int l = 6400 - 63; l >= 1; l -= 64)
                t.removeLines(static_cast<uint16_t>(l), 63);
        ASSERT_EQ(t.lines(), 100);
        for (uint32_t k = 0; k < 100; ++k)
            ASSERT_EQ(t.cellText(static_cast<uint16_t>(k + 1), 1), std::to_string(fromTheTop ? 64 * k + 1 : 64 * k + 64));
        EXPECT_LE(t.spareSlots(), 300);
        expectSpareSlotsNull(t);
        t.redimension(0, 0);
        EXPECT_EQ(FarBytesInUse(), before);
    }
}

TEST_F(LineEditing, RemovedSlotsAreReusedWithoutANewArray)
{
    t.removeLines(1, 1);
    EXPECT_EQ(t.lines(), 4);
    FarFailAllocation(1);  // any new array would be refused
    EXPECT_TRUE(t.insertLines(5, 1));
    EXPECT_EQ(column(t, 1), "2 3 4 5 ~");
}

TEST_F(LineEditing, TablesWithoutSlotsAreLeftAlone)
{
    Table empty;
    empty.removeLines(0, 0);
    empty.blankLines(0, 0);
    EXPECT_FALSE(empty.hasSlots());
    EXPECT_EQ(empty.lines(), 0);
    EXPECT_EQ(empty.spareSlots(), 0);
}

// Copies 3 lines of a 3-column source into a 2-column destination.
TEST_F(LineEditing, CopyLines)
{
    Table source(4, 3);
    for (uint16_t l = 1; l <= 4; ++l)
        for (uint16_t c = 0; c <= 3; ++c)
            source.putCell(l, c, std::string(1, char('a' + l - 1)) + char('0' + c));
    source.blankLines(3, 1);
    source.putCell(0, 1, "t1");
    source.putCell(0, 2, "t2");

    struct Case {
        uint16_t sourceFirst, first, count, result;
        const char *column1;  // destination lines 1..
        const char *column2;
    } cases[] = {
        // Past the destination's end: it grows; source line 3 is unallocated, line 5
        // does not exist, and both arrive as allocated empty lines.
        {2, 4, 4, 7, "1 2 3 b1  d1 ", "x x x b2  d2 "},
        {1, 2, 2, 5, "1 a1 b1 4 5", "x a2 b2 x x"},
        {1, 2, 0, 5, "1 ~ ~ ~ ~", "x ~ ~ ~ ~"},   // count 0 blanks to the end
        // From past the end with count 0: the table still grows to line first - 1.
        {1, 9, 0, 8, "1 2 3 4 5 ~ ~ ~", "x x x x x ~ ~ ~"},
        // The source line is 16 bits wide: after line 65535 comes line 0.
        {65535, 1, 3, 5, " t1 a1 4 5", " t2 a2 x x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceFirst << " -> " << c.first << " x " << c.count);
        Table d(5, 2);
        d.putCell(0, 2, "head");
        fillColumn(d, 1, {"1", "2", "3", "4", "5"});
        fillColumn(d, 2, {"x", "x", "x", "x", "x"});
        EXPECT_EQ(d.copyLines(source, c.sourceFirst, c.first, c.count), c.result);
        EXPECT_EQ(d.lines(), c.result);
        EXPECT_EQ(column(d, 1), c.column1);
        EXPECT_EQ(column(d, 2), c.column2);
        EXPECT_EQ(d.cellText(0, 2), "head");
        for (uint16_t l = 1; l <= d.lines(); ++l)
            EXPECT_EQ(d.cellText(l, 0), "") << "column 0 is never copied, line " << l;
        expectSpareSlotsNull(d);
    }
}

TEST_F(LineEditing, CopyFromLineZeroWithCountZeroStaysInsideTheTable)
{
    Table d(3, 2);
    d.putCell(0, 1, "head");
    fillColumn(d, 1, {"1", "2", "3"});
    EXPECT_EQ(d.copyLines(t, 1, 0, 0), 3);
    EXPECT_EQ(column(d, 1, 0), "~ ~ ~ ~");
}

TEST_F(LineEditing, CopyIntoATableWithoutSlots)
{
    FarFailAllocation(1);  // the slot array of the new table
    Table d(4, 2);
    ASSERT_FALSE(d.hasSlots());
    EXPECT_EQ(d.copyLines(t, 4, 1, 3), 3);
    EXPECT_EQ(column(d, 1, 0), "~ 4 5 ");
    expectSpareSlotsNull(d);
}

TEST_F(LineEditing, CopyWithinOneTableReadsTheBlankedRange)
{
    // Lines 2..4 are blanked before line 1 is read into line 2, which is then read
    // into line 3, and so on.
    EXPECT_EQ(t.copyLines(t, 1, 2, 3), 5);
    EXPECT_EQ(column(t, 1), "1 1 1 1 5");
}

TEST_F(LineEditing, CopyWhenTheDestinationCannotGrow)
{
    Table d(2, 2);
    fillColumn(d, 1, {"1", "2"});
    FarFailAllocation(1);  // the larger slot array
    EXPECT_EQ(d.copyLines(t, 1, 2, 3), 0);  // not the old count, which reads as a whole copy
    EXPECT_EQ(column(d, 1), "1 1");
}

}  // namespace

namespace {

// Random insertions, removals and blankings anywhere in the table, checked after every
// step against a plain vector of the line texts: the slot array's spare slots move
// between its two ends, and no line may be lost, duplicated or left in a spare slot.
TEST(LineEditingModel, RandomEditsKeepEveryLine)
{
    std::mt19937 rng(7);
    Table t(40, 1);
    std::vector<std::string> model(41);  // model[l] is line l; "" = empty or unallocated
    int next = 0;
    auto label = [&] { return "L" + std::to_string(next++); };
    for (uint32_t l = 0; l <= t.lines(); ++l) {
        model[l] = label();
        t.putCell(static_cast<uint16_t>(l), 1, model[l]);
    }
    for (int step = 0; step < 4000; ++step) {
        const uint32_t lines = t.lines();
        const int op = static_cast<int>(rng() % 3);
        // Positions near both ends are the interesting ones.
        auto pick = [&](uint32_t lo, uint32_t hi) {
            uint32_t span = hi - lo + 1, r = rng() % 4;
            uint32_t off = static_cast<uint32_t>(rng() % std::min<uint32_t>(span, r == 0 ? span : 3));
            return r % 2 ? lo + off : hi - off;
        };
        if (op == 0 || lines < 2) {
            const uint32_t at = pick(1, lines + 1), n = 1 + rng() % 3;
            ASSERT_TRUE(t.insertLines(static_cast<uint16_t>(at), static_cast<uint16_t>(n)));
            model.insert(model.begin() + at, n, "");
            const uint32_t filled = at + rng() % n;
            model[filled] = label();
            t.putCell(static_cast<uint16_t>(filled), 1, model[filled]);
        } else if (op == 1) {
            const uint32_t from = pick(1, lines), n = 1 + rng() % 3;
            const uint32_t count = std::min(n, lines - from + 1);
            t.removeLines(static_cast<uint16_t>(from), static_cast<uint16_t>(n));
            model.erase(model.begin() + from, model.begin() + from + count);
        } else {
            const uint32_t line = pick(1, lines);
            t.blankLines(static_cast<uint16_t>(line), 1);
            model[line].clear();
        }
        ASSERT_EQ(t.lines() + 1u, model.size()) << "step " << step;
        for (uint32_t l = 0; l < model.size(); ++l)
            ASSERT_EQ(t.cellText(static_cast<uint16_t>(l), 1), model[l]) << "step " << step << ", line " << l;
        expectSpareSlotsNull(t);
    }
}

}  // namespace

namespace {

// Spare slots split between both ends, neither end with room enough: the slots in use
// move back to the start of the array, and the slots they left must read as null.
TEST(LineEditingModel, InsertionGathersSpareSlotsFromBothEnds)
{
    Table t(10, 1);
    fillColumn(t, 1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    ASSERT_TRUE(t.insertLines(11, 16));  // grows: 26 lines, 16 spare behind
    ASSERT_TRUE(t.insertLines(27, 15));  // 1 spare left behind
    t.removeLines(1, 2);                 // 2 spare slots before slot 0
    ASSERT_EQ(t.frontSlots(), 2);
    ASSERT_EQ(t.spareSlots(), 3);
    ASSERT_TRUE(t.insertLines(static_cast<uint16_t>(t.lines() + 1), 3));
    EXPECT_EQ(t.frontSlots(), 0);
    EXPECT_EQ(t.spareSlots(), 0);
    EXPECT_EQ(column(t, 1).substr(0, 16), "3 4 5 6 7 8 9 10");
    EXPECT_EQ(t.lines(), 42);
    expectSpareSlotsNull(t);
    t.removeLines(1, 40);
    EXPECT_EQ(column(t, 1), "~ ~");
    expectSpareSlotsNull(t);
}

}  // namespace
