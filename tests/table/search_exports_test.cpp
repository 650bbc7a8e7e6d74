// Search exports: the text argument, the result as a 16-bit integer, zero handles.
#include <gtest/gtest.h>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;

namespace {

// Drives ITABFIND and ITABFINDGE through the exports on a four-line column: the rule codes, a null
// text, a negative column, the past-the-end result, an empty table, and error 420 for a zero
// handle.
TEST(SearchExports, FindAndFindGreaterOrEqual)
{
    lastError();
    KoltraTable t = ITABNEW(4, 1);
    const char *fruit[] = {"apple", "banana", "banana", "cherry"};
    for (int16_t l = 1; l <= 4; ++l)
        ITABPUTLINE(t, l, fruit[l - 1]);
    EXPECT_EQ(ITABFIND(t, "banana", 3, 1, 0), 3);
    EXPECT_EQ(ITABFIND(t, "err", 1, 1, 2048), 4);
    EXPECT_EQ(ITABFIND(t, "b", 1, 1, 1024), 2);
    EXPECT_EQ(ITABFIND(t, nullptr, 1, 1, 2048), 0);
    EXPECT_EQ(ITABFIND(t, "apple", 1, -1, 0), 0);
    EXPECT_EQ(ITABFINDGE(t, "banana", 1), 2);
    EXPECT_EQ(ITABFINDGE(t, "zzz", 1), 5);
    EXPECT_EQ(lastError(), 0);

    KoltraTable empty = ITABNEW(0, 1);
    EXPECT_EQ(ITABFINDGE(empty, "x", 1), 1);

    EXPECT_EQ(ITABFIND(nullptr, "apple", 1, 1, 0), 0);
    EXPECT_EQ(lastError(), 420);
    EXPECT_EQ(ITABFINDGE(nullptr, "apple", 1), 0);
    EXPECT_EQ(lastError(), 420);
    ITABDELETEALL();
    EXPECT_EQ(HostStringsAlive(), 0);
}

}  // namespace
