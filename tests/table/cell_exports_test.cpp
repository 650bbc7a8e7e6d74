// Table exports: creation, cells, measures, the chain, and bad handles.
#include <gtest/gtest.h>

#include <vector>

#include "koltra.h"
#include "platform/platform.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

// Each test starts with no pending error number. Reading lastError() clears it: a check that
// expects 0 right after one that saw 420 passes as long as nothing new was raised.
class CellExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    // Every table left in the chain is deleted first. Then every string returned by ITABGET must
    // have been released by take(), so a test that skips take() on a returned string fails here.
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

TEST_F(CellExports, NewTableShapes)
{
    KoltraTable t = ITABNEW(0, 3);
    EXPECT_EQ(ITABGETNUMLINES(t), 0);
    EXPECT_EQ(ITABGETNUMCOLUMNS(t), 3);
    ITABPUT(t, 0, 1, "title");
    ITABPUT(t, 1, 1, "ignored");
    EXPECT_EQ(take(ITABGET(t, 0, 1)), "title");
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "");
    KoltraTable a = ITABNEWARRAY(4);
    EXPECT_EQ(ITABGETNUMLINES(a), 4);
    EXPECT_EQ(ITABGETNUMCOLUMNS(a), 1);
    EXPECT_EQ(lastError(), 0);
}

TEST_F(CellExports, OutOfRangeReadsEmptyAndWritesNothing)
{
    KoltraTable t = ITABNEW(2, 2);
    int32_t size = ITABGETSIZE(t);
    const int16_t cells[][2] = {{3, 1}, {1, 3}, {-1, 1}, {1, -1}, {32767, 1}};
    for (auto [line, column] : cells) {
        SCOPED_TRACE(testing::Message() << line << "," << column);
        ITABPUT(t, line, column, "x");
        ITABPUTINT(t, line, column, 7);
        EXPECT_EQ(take(ITABGET(t, line, column)), "");
        EXPECT_EQ(ITABGETINT(t, line, column), 0);
        EXPECT_EQ(ITABGETREAL(t, line, column), 0.0);
    }
    // An unchanged size shows that no line block or text was allocated by any of the refused
    // writes.
    EXPECT_EQ(ITABGETSIZE(t), size);
    EXPECT_EQ(lastError(), 0);
}

TEST_F(CellExports, ColumnZeroAndLineZeroAreCells)
{
    KoltraTable t = ITABNEW(2, 2);
    ITABPUT(t, 2, 0, "key");
    ITABPUTLINE(t, 0, "head");
    EXPECT_EQ(take(ITABGET(t, 2, 0)), "key");
    EXPECT_EQ(take(ITABGETLINE(t, 0)), "head");
    ITABPUT(t, 1, 1, nullptr);
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "");
}

// Integer reads skip leading spaces, stop at the first non-digit and read 0 when there are no
// digits. 16-bit reads keep the low bits, so "65541" reads as 65541 - 65536 = 5, while ITABGETLONG
// keeps 65541.
TEST_F(CellExports, NumbersAsText)
{
    KoltraTable t = ITABNEW(1, 9);
    ITABPUTINT(t, 1, 1, -5);
    ITABPUT(t, 1, 2, " 12abc");
    ITABPUT(t, 1, 3, "abc");
    ITABPUT(t, 1, 4, "65541");
    ITABPUTLONG(t, 1, 5, -2147483647 - 1);
    // Reals are written without a leading zero and without trailing fraction digits. For example,
    // 0.25 becomes ".25", 0.0 becomes "." and 100.0 becomes "100".
    double values[] = {0.25, 1234.5, -0.5, 0.0, 100.0};
    const char *texts[] = {".25", "1234.5", "-.5", ".", "100"};
    EXPECT_EQ(ITABGETINT(t, 1, 1), -5);
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "-5");
    EXPECT_EQ(ITABGETINT(t, 1, 2), 12);
    EXPECT_EQ(ITABGETINT(t, 1, 3), 0);
    EXPECT_EQ(ITABGETINT(t, 1, 4), 5);
    EXPECT_EQ(ITABGETLONG(t, 1, 4), 65541);
    EXPECT_EQ(take(ITABGET(t, 1, 5)), "-2147483648");
    for (int i = 0; i < 5; ++i) {
        ITABPUTREAL(t, 1, 6, &values[i]);
        EXPECT_EQ(take(ITABGET(t, 1, 6)), texts[i]);
        EXPECT_EQ(ITABGETREAL(t, 1, 6), values[i]);
    }
    // A real read takes the longest leading number, including an exponent, so "1.5E2x" gives 150.
    ITABPUT(t, 1, 7, "1.5E2x");
    EXPECT_EQ(ITABGETREAL(t, 1, 7), 150.0);
    ITABPUTREAL(t, 1, 8, nullptr);
    EXPECT_EQ(take(ITABGET(t, 1, 8)), "");
}

TEST_F(CellExports, SizeAndColumnWidth)
{
    KoltraTable t = ITABNEW(2, 2);
    EXPECT_EQ(ITABGETSIZE(t), 12);
    ITABPUT(t, 1, 1, "abc");
    EXPECT_EQ(ITABGETSIZE(t), 12 + 36 + 3);
    ITABPUT(t, 0, 2, "a long title");
    ITABPUT(t, 2, 2, "four");
    EXPECT_EQ(ITABGETCOLWIDTH(t, 2), 4);
    EXPECT_EQ(ITABGETCOLWIDTH(t, -2), 12);
    EXPECT_EQ(ITABGETCOLWIDTH(t, 3), 0);
    EXPECT_EQ(ITABGETCOLWIDTH(t, -32768), 0);
}

// The chain links tables in creation order. Deleting one links its neighbours together, and
// ITABDELETEALL returns how many tables it deleted.
TEST_F(CellExports, ChainWalkInCreationOrder)
{
    EXPECT_EQ(ITABUSED(), 0);
    EXPECT_EQ(ITABCHAINGETFIRST(), nullptr);
    EXPECT_EQ(ITABDELETEALL(), 0);
    KoltraTable a = ITABNEW(1, 1), b = ITABNEW(1, 1), c = ITABNEW(1, 1);
    EXPECT_EQ(ITABUSED(), 3);
    EXPECT_EQ(ITABCHAINGETFIRST(), a);
    EXPECT_EQ(ITABCHAINGETNEXT(a), b);
    EXPECT_EQ(ITABCHAINGETNEXT(b), c);
    EXPECT_EQ(ITABCHAINGETNEXT(c), nullptr);
    ITABDELETE(&b);
    EXPECT_EQ(ITABCHAINGETNEXT(a), c);
    EXPECT_EQ(ITABUSED(), 2);
    // A null handle ends a chain walk quietly: ITABCHAINGETNEXT raises nothing for it.
    EXPECT_EQ(ITABCHAINGETNEXT(nullptr), nullptr);
    EXPECT_EQ(lastError(), 0);
    EXPECT_EQ(ITABDELETEALL(), 1);
    EXPECT_EQ(ITABUSED(), 0);
    EXPECT_FALSE(FarIsLiveTable(a));
}

// A deleted handle is set to null, so a second delete passes null and raises 420.
TEST_F(CellExports, ZeroAndDeadHandlesRaise420AndTouchNothing)
{
    KoltraTable t = ITABNEW(1, 1);
    KoltraTable stale = t;
    ITABDELETE(&t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(ITABDELETE(&t), 0);
    EXPECT_EQ(lastError(), 420);
    int local = 0;  // an address that is no table
    // The loop tries three bad handles: null, a deleted table, and the address of a local that was
    // never a table. Every export raises 420 and returns empty or zero, except ITABCHAINGETNEXT,
    // which returns null without raising.
    for (KoltraTable h : {KoltraTable(nullptr), stale, reinterpret_cast<KoltraTable>(&local)}) {
        ITABPUT(h, 1, 1, "x");
        EXPECT_EQ(lastError(), 420);
        EXPECT_EQ(take(ITABGET(h, 1, 1)), "");
        EXPECT_EQ(lastError(), 420);
        EXPECT_EQ(ITABGETNUMLINES(h), 0);
        EXPECT_EQ(ITABGETLONG(h, 1, 1), 0);
        EXPECT_EQ(ITABGETREAL(h, 1, 1), 0.0);
        EXPECT_EQ(ITABGETSIZE(h), 0);
        EXPECT_EQ(lastError(), 420);
        EXPECT_EQ(ITABCHAINGETNEXT(h), nullptr);
        EXPECT_EQ(lastError(), 0);
    }
    KoltraTable fake = reinterpret_cast<KoltraTable>(&local);
    EXPECT_EQ(ITABDELETE(&fake), 0);
    EXPECT_EQ(lastError(), 420);
    // A refused delete leaves the caller's handle as it was, unlike a successful one.
    EXPECT_EQ(fake, reinterpret_cast<KoltraTable>(&local));
    EXPECT_EQ(ITABDELETE(nullptr), 0);
    EXPECT_EQ(lastError(), 420);
}

TEST_F(CellExports, ADeletedTablesHandleStaysDeadWhenANewTableTakesItsPlace)
{
    // The heap hands a freed table's memory to the next table at once; the old handle
    // must not reach the new table through it.
    std::vector<KoltraTable> seen;
    KoltraTable current = ITABNEW(2, 2);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        KoltraTable stale = current;
        ITABDELETE(&current);
        current = ITABNEW(2, 2);
        ITABPUT(current, 1, 1, "new");
        seen.push_back(stale);
        for (KoltraTable old : seen) {
            EXPECT_NE(old, current);
            ITABPUT(old, 1, 1, "through a dead handle");
            EXPECT_EQ(lastError(), 420);
            EXPECT_EQ(take(ITABGET(old, 1, 1)), "");
            EXPECT_EQ(lastError(), 420);
            EXPECT_EQ(ITABCHAINGETNEXT(old), nullptr);
            KoltraTable copy = old;
            EXPECT_EQ(ITABDELETE(&copy), 0);
            EXPECT_EQ(lastError(), 420);
            EXPECT_EQ(copy, old);
        }
        EXPECT_EQ(take(ITABGET(current, 1, 1)), "new");
        EXPECT_EQ(ITABCHAINGETFIRST(), current);
        EXPECT_EQ(ITABUSED(), 1);
        EXPECT_EQ(lastError(), 0);
    }
}

TEST_F(CellExports, LinesAreUnsignedSixteenBitNumbers)
{
    // -1 lines is 65535 lines: the largest shape the line count can express.
    KoltraTable t = ITABNEW(-1, 1);
    EXPECT_EQ(static_cast<uint16_t>(ITABGETNUMLINES(t)), 65535);
    ITABPUT(t, -1, 1, "last");
    ITABPUT(t, 40000, 1, "forty thousand");  // wraps to a negative integer argument
    EXPECT_EQ(take(ITABGET(t, -1, 1)), "last");
    EXPECT_EQ(take(ITABGET(t, static_cast<int16_t>(40000), 1)), "forty thousand");
    // The widest cell in column 1 is "forty thousand", which is 14 characters.
    EXPECT_EQ(ITABGETCOLWIDTH(t, 1), 14);
    // 65536 slots of 4 bytes, and two lines of 2 cells at 12 bytes each plus their text.
    EXPECT_EQ(ITABGETSIZE(t), 65536 * 4 + 2 * 24 + 4 + 14);

    // 65535 columns are 65536 cells a line, the widest a line block holds; a line
    // takes room only up to the cell written.
    KoltraTable wide = ITABNEW(1, -1);
    ASSERT_NE(wide, nullptr);
    ITABPUT(wide, 1, 1, "x");
    EXPECT_EQ(take(ITABGET(wide, 1, 1)), "x");
    // Column -1 is column 65535, the last cell. Column -2 is column 65534, which was never
    // written.
    ITABPUT(wide, 1, -1, "y");
    EXPECT_EQ(take(ITABGET(wide, 1, -1)), "y");
    EXPECT_EQ(take(ITABGET(wide, 1, -2)), "");
    EXPECT_EQ(lastError(), 0);
}

namespace {
// The last error number handed to the installed service.
int16_t raisedToProgram = 0;
void programErrorService(int16_t number) { raisedToProgram = number; }
}  // namespace

TEST_F(CellExports, AProgramCanInstallItsOwnErrorService)
{
    HostServiceTable mine = {};
    mine.raiseError = programErrorService;
    // Raised errors go to this table's raiseError until HostInstallServices(nullptr) puts the
    // default service back.
    HostInstallServices(&mine);
    ITABGETNUMLINES(nullptr);
    HostInstallServices(nullptr);
    EXPECT_EQ(raisedToProgram, 420);
    EXPECT_EQ(lastError(), 0);  // the default service never saw it
    ITABGETNUMLINES(nullptr);
    EXPECT_EQ(lastError(), 420);
}

TEST_F(CellExports, NumericReadsNeedNoMemory)
{
    KoltraTable t = ITABNEW(1, 3);
    ITABPUT(t, 1, 1, " -1234");
    ITABPUT(t, 1, 2, "70000 kg");
    ITABPUT(t, 1, 3, "2.5D3");
    const int64_t bytes = FarBytesInUse();
    // The argument counts allocations from now, so 1 refuses the very next one. All three reads
    // must parse the stored text in place.
    FarFailAllocation(1);  // would refuse any copy of the cell
    EXPECT_EQ(ITABGETINT(t, 1, 1), -1234);
    EXPECT_EQ(ITABGETLONG(t, 1, 2), 70000);
    EXPECT_EQ(ITABGETREAL(t, 1, 3), 2500.0);
    // 70000 truncated to 16 bits is 4464. "2.5D3" shows that a D exponent counts like E.
    EXPECT_EQ(ITABGETINT(t, 1, 2), static_cast<int16_t>(70000));
    // Nothing asked for memory: the refusal is still waiting.
    EXPECT_EQ(FarAlloc(8), nullptr);
    EXPECT_EQ(FarBytesInUse(), bytes);
    FarFailAllocation(0);
}

TEST_F(CellExports, OutOfMemoryPaths)
{
    // 1 refuses the table object itself, so no table is returned.
    FarFailAllocation(1);  // the table object
    EXPECT_EQ(ITABNEW(5, 5), nullptr);
    FarFailAllocation(2);  // the slot array
    KoltraTable t = ITABNEW(5, 5);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ITABGETNUMLINES(t), 0);
    ITABPUT(t, 0, 1, "x");
    EXPECT_EQ(take(ITABGET(t, 0, 1)), "");
    ITABDELETE(&t);

    t = ITABNEW(2, 2);
    FarFailAllocation(1);  // the line block: nothing is written
    ITABPUT(t, 1, 1, "abc");
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "");
    // The size is still only the 3 slots (12 bytes), because the line block was refused.
    EXPECT_EQ(ITABGETSIZE(t), 12);
    FarFailAllocation(2);  // the cell's text: the line exists, the cell stays empty
    ITABPUT(t, 1, 1, "abc");
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "");
    // The 36-byte line block now exists, but the text was refused, so the cell stays empty.
    EXPECT_EQ(ITABGETSIZE(t), 12 + 36);
    FarFailAllocation(0);
    ITABPUT(t, 1, 1, "abc");
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "abc");
    // A refused larger buffer leaves the cell as it was, for texts and numbers alike.
    for (auto put : {+[](KoltraTable t) { ITABPUT(t, 1, 1, "abcdef"); },
                     +[](KoltraTable t) { ITABPUTLONG(t, 1, 1, -1234567); },
                     +[](KoltraTable t) { const double v = 0.125; ITABPUTREAL(t, 1, 1, &v); }}) {
        // Each larger value needs a new buffer. With that buffer refused, the cell must keep
        // "abc".
        FarFailAllocation(1);
        put(t);
        FarFailAllocation(0);
        EXPECT_EQ(take(ITABGET(t, 1, 1)), "abc");
    }
}

}  // namespace
