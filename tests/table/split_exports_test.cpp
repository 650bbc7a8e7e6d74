// ITABFROMSTRING, ITABENVLIST and ITABENVSTRING through the library: the separator
// argument, the elements of a search path, names compared with case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "koltra.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

// Column 1 of every line, each in brackets.
std::string lines(KoltraTable t)
{
    std::string out;
    for (int16_t l = 1; l <= ITABGETNUMLINES(t); ++l)
        out += "[" + take(ITABGET(t, l, 1)) + "]";
    return out;
}

class SplitExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(lastError(), 0);
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

TEST_F(SplitExports, FromStringTakesTheSeparatorsFirstCharacter)
{
    struct Case {
        const char *text, *separator, *lines;
    } cases[] = {
        {"a;b;c", ";", "[a][b][c]"},
        {"a;b;", ";", "[a][b]"},
        {"a;b,c", ";,", "[a][b,c]"},   // only the first character separates
        {"a;b", "", "[a;b]"},
        {"a;b", nullptr, "[a;b]"},
        {"x;\"a;b\";c", ";", "[x][a;b][c]"},
        {"a\"b;c", ";", "[a\"b][c]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        KoltraTable t = ITABFROMSTRING(c.text, c.separator);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(lines(t), c.lines);
        EXPECT_EQ(ITABGETNUMCOLUMNS(t), 1);
    }
    for (const char *empty : {"", static_cast<const char *>(nullptr)}) {
        KoltraTable t = ITABFROMSTRING(empty, ";");
        ASSERT_NE(t, nullptr);  // a table, without lines or columns
        EXPECT_EQ(ITABGETNUMLINES(t), 0);
        EXPECT_EQ(ITABGETNUMCOLUMNS(t), 0);
    }
}

TEST_F(SplitExports, EnvStringGivesFoldersEndingInABackslash)
{
    struct Case {
        const char *value, *lines;
    } cases[] = {
        {"C:\\DOS;;C:\\WIN;", "[C:\\DOS\\][\\][C:\\WIN\\]"},
        {"C:\\DOS\\", "[C:\\DOS\\]"},  // already ending in one
        {"D;\"C:\\A;B\"", "[D\\][C:\\A;B\\]"},
        {"\"C:\\A;B\";D", "[\"C:\\A\\][B\"\\][D\\]"},  // a quote opening the value opens nothing
        {"", ""},                       // a table without lines, still a handle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        setenv("KOLTRA_TEST_PATH", c.value, 1);
        KoltraTable t = ITABENVSTRING("KOLTRA_TEST_PATH");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(lines(t), c.lines);
        ITABDELETE(&t);
    }
    // Names compare with case; a missing name gives 0 and leaves no table behind.
    const int32_t before = ITABUSED();
    EXPECT_EQ(ITABENVSTRING("koltra_test_path"), nullptr);
    EXPECT_EQ(ITABENVSTRING("KOLTRA_TEST_PAT"), nullptr);
    EXPECT_EQ(ITABENVSTRING(""), nullptr);
    EXPECT_EQ(ITABENVSTRING(nullptr), nullptr);
    EXPECT_EQ(ITABUSED(), before);
    unsetenv("KOLTRA_TEST_PATH");
    EXPECT_EQ(ITABENVSTRING("KOLTRA_TEST_PATH"), nullptr);
}

TEST_F(SplitExports, EnvListSplitsAtTheFirstEquals)
{
    setenv("KOLTRA_TEST_A", "B=C", 1);
    KoltraTable t = ITABENVLIST();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ITABGETNUMCOLUMNS(t), 2);
    int16_t found = ITABFIND(t, "KOLTRA_TEST_A", 1, 1, 0);
    ASSERT_NE(found, 0);
    EXPECT_EQ(take(ITABGET(t, found, 2)), "B=C");
    EXPECT_EQ(ITABUSED(), 1);  // the export's own work leaves no table behind
    unsetenv("KOLTRA_TEST_A");
}

}  // namespace
