// Sort exports: the column sign chooses the direction, the wait cursor is shown and
// put back, and a zero handle touches neither table nor cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "koltra.h"
#include "platform/platform.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

using SortExport = void (*)(KoltraTable, int16_t);

std::string column1(KoltraTable t)
{
    std::string out;
    for (int16_t l = 1; l <= ITABGETNUMLINES(t); ++l)
        out += (l > 1 ? " " : "") + take(ITABGET(t, l, 1));
    return out;
}

class SortExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reading the error here discards any error left over from earlier, so the lastError
        // checks in each test see only that test's calls.
        lastError();
        // Four lines, one column, with texts chosen so that the smart and fast orders differ: "a9"
        // comes before "a10" by value but after it by bytes.
        t = ITABNEW(4, 1);
        const char *texts[] = {"b", "a10", "B", "a9"};
        for (int16_t l = 1; l <= 4; ++l)
            ITABPUTLINE(t, l, texts[l - 1]);
    }
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(HostStringsAlive(), 0);
    }

    KoltraTable t = nullptr;
};

TEST_F(SortExports, ColumnSignChoosesTheDirection)
{
    struct Case {
        SortExport sort;
        int16_t column;
        const char *order;
    } cases[] = {
        {ITABSMARTSORT, 1, "a9 a10 B b"},
        {ITABSMARTSORT, -1, "b B a10 a9"},
        {ITABFASTSORT, 1, "B a10 a9 b"},
        {ITABFASTSORT, -1, "b a9 a10 B"},
        {ITABFASTSORT, -32768, "b a9 a10 B"},  // a column past the last: unchanged
        {ITABSMARTSORT, 2, "b a9 a10 B"},
    };
    // Every case sorts the same table in turn, so a sort that changes nothing leaves the order
    // from the case before it, "b a9 a10 B".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        c.sort(t, c.column);
        EXPECT_EQ(column1(t), c.order);
        EXPECT_EQ(lastError(), 0);
    }
    // Column 0 keeps the descending smart key "b" got as line 4.
    EXPECT_EQ(take(ITABGET(t, 1, 0)), std::string("\xE2\xFD\x00\x80\x00\x00\x04", 7));
}

// A function-local static lets the lambda handed to PlatformSetCursorObserver record cursors
// without capturing anything.
std::vector<PlatformCursor> &cursorsShown()
{
    static std::vector<PlatformCursor> shown;
    return shown;
}

TEST_F(SortExports, WaitCursorIsShownAndPutBack)
{
    const PlatformCursor before = GetCursor();
    const PlatformCursor hourglass = LoadCursor(0, IDC_WAIT);
    // If the wait cursor were already showing, the expected sequence of wait cursor then previous
    // cursor would prove nothing.
    ASSERT_NE(before, hourglass);
    PlatformSetCursorObserver([](PlatformCursor c) { cursorsShown().push_back(c); });
    for (SortExport sort : {ITABSMARTSORT, ITABFASTSORT}) {
        cursorsShown().clear();
        sort(t, 1);
        EXPECT_EQ(cursorsShown(), (std::vector<PlatformCursor>{hourglass, before}));
        EXPECT_EQ(GetCursor(), before);

        cursorsShown().clear();
        // A null handle sets error 420 and returns before any cursor is set.
        sort(nullptr, 1);
        EXPECT_EQ(lastError(), 420);
        EXPECT_TRUE(cursorsShown().empty());
    }
    // Removes the observer so that cursor changes made later are not appended to the static
    // vector.
    PlatformSetCursorObserver(nullptr);
}

}  // namespace
