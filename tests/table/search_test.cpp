// Finding lines: the three match rules of the forward scan and the bisection over a
// column in byte order, with its skip of empty cells and its found flag.
#include <gtest/gtest.h>

#include "table/table.h"
#include "table_fixture.h"

using koltra::String;
using koltra::Table;
using table_fixture::fillColumn;

namespace {

class Search : public ::testing::Test {
protected:
    void SetUp() override { fillColumn(t, 1, {"apple", "banana", "banana", "cherry"}); }

    Table t{4, 2};
};

TEST_F(Search, FindLineRules)
{
    struct Case {
        const char *text;
        int first, rule, line;
    } cases[] = {
        {"banana", 1, Table::kFindEqual, 2},
        {"banana", 3, Table::kFindEqual, 3},
        {"banana", 5, Table::kFindEqual, 0},
        {"banana", -1, Table::kFindEqual, 0},  // a negative first line is past the end
        {"ban", 1, Table::kFindEqual, 0},
        {"bananas", 1, Table::kFindEqual, 0},
        {"ban", 1, Table::kFindAtLeast, 2},
        {"b", 1, Table::kFindAtLeast, 2},
        {"c", 1, Table::kFindAtLeast, 4},
        {"cherry pie", 1, Table::kFindAtLeast, 0},  // "cherry" ends first: its 0 is below " "
        {"B", 1, Table::kFindAtLeast, 1},           // a is above B in byte order
        {"err", 1, Table::kFindContains, 4},
        {"an", 3, Table::kFindContains, 3},
        {"nab", 1, Table::kFindContains, 0},
        {"", 1, Table::kFindContains, 0},  // an empty text finds nothing
        {"apple", 1, 1, 0},                // not a rule
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.first << " rule " << c.rule);
        EXPECT_EQ(t.findLine(String::fromText(c.text), static_cast<uint16_t>(c.first), 1,
                             static_cast<uint16_t>(c.rule)),
                  c.line);
    }
}

TEST_F(Search, FindLineColumnsLineZeroAndUnallocatedLines)
{
    const String apple = String::fromText("apple");
    EXPECT_EQ(t.findLine(apple, 1, 3, Table::kFindEqual), 0);      // column past the last
    EXPECT_EQ(t.findLine(apple, 1, 65535, Table::kFindEqual), 0);
    // From line 0, line 0 is examined first: its match (0) hides the one in line 1.
    t.putCell(0, 1, "apple");
    EXPECT_EQ(t.findLine(apple, 0, 1, Table::kFindEqual), 0);
    EXPECT_EQ(t.findLine(apple, 1, 1, Table::kFindEqual), 1);
    t.blankLines(0, 1);
    EXPECT_EQ(t.findLine(apple, 0, 1, Table::kFindEqual), 1);
    // Unallocated lines are passed over.
    t.blankLines(1, 2);
    EXPECT_EQ(t.findLine(String::fromText("an"), 0, 1, Table::kFindContains), 3);
    Table none;
    EXPECT_EQ(none.findLine(apple, 0, 0, Table::kFindEqual), 0);
}

TEST_F(Search, GreaterOrEqual)
{
    struct Case {
        const char *text;
        int line, found;
    } cases[] = {
        {"banana", 2, 1},  // the first of two equal lines
        {"apple", 1, 1},
        {"cherry", 4, 1},
        {"bb", 4, 0},
        {"aaa", 1, 0},
        {"zzz", 5, 0},
        {"banan", 2, 0},
        {"bananas", 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int16_t found = -7;
        EXPECT_EQ(t.findGreaterOrEqual(String::fromText(c.text), 1, &found), c.line);
        EXPECT_EQ(found, c.found);
    }
    EXPECT_EQ(t.findGreaterOrEqual(String::fromText("cherry"), 1), 4);  // no flag wanted
}

TEST_F(Search, GreaterOrEqualSkipsEmptyAndUnallocatedCellsAtTheTop)
{
    Table u(6, 1);
    u.putCell(2, 1, "");
    fillColumn(u, 1, {nullptr, nullptr, "b", "b", "d", "f"});
    struct Case {
        const char *text;
        int line;
    } cases[] = {{"a", 3}, {"b", 3}, {"c", 5}, {"e", 6}, {"f", 6}, {"g", 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u.findGreaterOrEqual(String::fromText(c.text), 1), c.line);
    }
}

TEST_F(Search, GreaterOrEqualOnDegenerateTables)
{
    const String b = String::fromText("b");
    int16_t found = -7;
    Table none;
    EXPECT_EQ(none.findGreaterOrEqual(b, 1, &found), 1);
    EXPECT_EQ(found, 0);
    Table blank(3, 1);  // every line unallocated: the skip stops at the last line
    EXPECT_EQ(blank.findGreaterOrEqual(b, 1, &found), 4);
    EXPECT_EQ(t.findGreaterOrEqual(b, 9, &found), 5);  // a column past the last reads empty
    EXPECT_EQ(found, 0);
}

}  // namespace
