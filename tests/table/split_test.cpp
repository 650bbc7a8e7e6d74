// Splitting a text into a table of one column, and the environment into names and
// values.
#include "table/split.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "table/table.h"
#include "table_fixture.h"

using koltra::Table;

extern char **environ;

namespace {

TEST(SplitTextIntoTable, OneLinePerFieldButNoneAfterAFinalSeparator)
{
    struct Case {
        std::string text;
        char separator;
        std::vector<std::string> lines;
    } cases[] = {
        {"a;b;c", ';', {"a", "b", "c"}},
        {"a;b;", ';', {"a", "b"}},
        {";a", ';', {"", "a"}},
        {"a;;b", ';', {"a", "", "b"}},
        {";", ';', {""}},
        {";;", ';', {"", ""}},
        {"a;b", '\0', {"a;b"}},                        // no separator: one line
        {"a;b,c", ';', {"a", "b,c"}},
        {"x;\"a;b\";c", ';', {"x", "a;b", "c"}},      // quotes protect and go
        {"x;\"a;b\"", ';', {"x", "a;b"}},
        {"a\"b;c", ';', {"a\"b", "c"}},                // a stray quote stays
        {"\"a;b\";c", ';', {"\"a", "b\"", "c"}},      // a quote opening the text opens nothing
        {"x;\"say \"\"hi\"\"\";y", ';', {"x", "say \"hi", "y"}},
        {"x;\"a;b", ';', {"x", "\"a;b"}},              // never closed: the rest is one field
        {"x;\"a;b;", ';', {"x", "\"a;b;"}},
        {"a\xE9" "b\xE9", '\xE9', {"a", "b"}},         // a separator of 128 and above: no runs
        {"a\xE9\xE9" "b", '\xE9', {"a", "", "b"}},
        {"  a  ", ' ', {"", "", "a", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << int(static_cast<unsigned char>(c.separator)));
        Table t;
        koltra::splitTextIntoTable(c.text, static_cast<uint8_t>(c.separator), t);
        ASSERT_EQ(t.lines(), c.lines.size());
        EXPECT_EQ(t.columns(), 1);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(t.cellText(static_cast<uint16_t>(i + 1), 1), c.lines[i]) << "line " << i + 1;
    }
}

TEST(SplitTextIntoTable, EmptyTextGivesNoLinesAndNoColumns)
{
    Table t(3, 2);
    koltra::splitTextIntoTable("", ';', t);
    EXPECT_EQ(t.lines(), 0);
    EXPECT_EQ(t.columns(), 0);
    EXPECT_FALSE(t.hasSlots());
}

TEST(SplitTextIntoTable, LongestTextGivesOneLinePerSeparator)
{
    // 32 767 separators would leave 32 768 empty fields; the last one makes no line.
    Table t;
    koltra::splitTextIntoTable(std::string(koltra::String::kMaxLength, ','), ',', t);
    EXPECT_EQ(t.lines(), koltra::String::kMaxLength);
    // A longer text is read up to the longest String.
    koltra::splitTextIntoTable(std::string(koltra::String::kMaxLength, 'x') + ",y", ',', t);
    ASSERT_EQ(t.lines(), 1);
    EXPECT_EQ(t.cellText(1, 1).size(), size_t(koltra::String::kMaxLength));
}

class ReadEnvironment : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("KOLTRA_TEST_EQUALS", "B=C", 1);
        setenv("KOLTRA_TEST_EMPTY", "", 1);
    }
    void TearDown() override
    {
        unsetenv("KOLTRA_TEST_EQUALS");
        unsetenv("KOLTRA_TEST_EMPTY");
    }
    // The line whose name is `name`, 0 when none.
    static uint16_t lineOf(const Table &t, const char *name)
    {
        for (uint32_t l = 1; l <= t.lines(); ++l)
            if (t.cellText(static_cast<uint16_t>(l), 1) == name)
                return static_cast<uint16_t>(l);
        return 0;
    }
};

TEST_F(ReadEnvironment, NamesAndValuesInTheOrderOfTheEnvironment)
{
    Table t;
    const uint16_t lines = koltra::readEnvironment(t);
    size_t expected = 0;
    for (char **e = environ; *e; ++e)
        ++expected;
    ASSERT_EQ(lines, expected);
    EXPECT_EQ(t.columns(), 2);
    for (size_t i = 0; i < expected; ++i) {
        const std::string text = environ[i];
        const size_t equals = text.find('=');
        SCOPED_TRACE(text);
        EXPECT_EQ(t.cellText(static_cast<uint16_t>(i + 1), 1), text.substr(0, equals));
        if (text.rfind("PATH=/", 0) == 0)
            continue;  // shown in DOS form, as the environment block's tests check
        EXPECT_EQ(t.cellText(static_cast<uint16_t>(i + 1), 2),
                  equals == std::string::npos ? "" : text.substr(equals + 1));
    }
    const uint16_t equals = lineOf(t, "KOLTRA_TEST_EQUALS");
    ASSERT_NE(equals, 0);
    EXPECT_EQ(t.cellText(equals, 2), "B=C");
    const uint16_t empty = lineOf(t, "KOLTRA_TEST_EMPTY");
    ASSERT_NE(empty, 0);
    EXPECT_EQ(t.cellText(empty, 2), "");
}

TEST_F(ReadEnvironment, ReadAfreshAtEachCall)
{
    Table t;
    koltra::readEnvironment(t);
    const uint16_t before = t.lines();
    EXPECT_EQ(lineOf(t, "KOLTRA_TEST_LATE"), 0);
    setenv("KOLTRA_TEST_LATE", "1", 1);
    koltra::readEnvironment(t);
    EXPECT_EQ(t.lines(), before + 1);
    EXPECT_NE(lineOf(t, "KOLTRA_TEST_LATE"), 0);
    unsetenv("KOLTRA_TEST_LATE");
    koltra::readEnvironment(t);
    EXPECT_EQ(t.lines(), before);
}

}  // namespace
