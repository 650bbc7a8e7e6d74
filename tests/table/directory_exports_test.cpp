// ITABDIR through the library: a table for every pattern, the wait cursor put back,
// only the low 4 bits of the mode counting, and bad patterns listing nothing.
#include <gtest/gtest.h>

#include <string>

#include "koltra.h"
#include "platform/platform.h"
#include "support/dos_tree.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

using dos_tree::Tree;

std::string line(KoltraTable t, int16_t l)
{
    std::string out;
    for (int16_t c = 1; c <= ITABGETNUMCOLUMNS(t); ++c)
        out += (c > 1 ? "|" : "") + take(ITABGET(t, l, c));
    return out;
}

class DirectoryExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(HostStringsAlive(), 0);
        EXPECT_EQ(lastError(), 0);
    }

    // Lines of a fresh listing, or -1 when no table came back; the table is deleted.
    static int lines(const std::string &pattern, int16_t mode, const char *nullPattern = "")
    {
        KoltraTable t = ITABDIR(pattern.empty() ? nullPattern : pattern.c_str(), 0, mode);
        if (!t)
            return -1;
        const int n = static_cast<uint16_t>(ITABGETNUMLINES(t));
        ITABDELETE(&t);
        return n;
    }

    Tree tree;
};

TEST_F(DirectoryExports, ListsIntoANewTableUnderTheWaitCursor)
{
    const PlatformCursor before = GetCursor();
    const uint32_t changes = PlatformCursorChanges();
    KoltraTable t = ITABDIR(tree.dos("*.TXT").c_str(), 12345, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GetCursor(), before);
    EXPECT_EQ(PlatformCursorChanges(), changes + 2);  // the hourglass, then the cursor before
    EXPECT_EQ(ITABGETNUMLINES(t), 6);
    EXPECT_EQ(ITABGETNUMCOLUMNS(t), 6);
    EXPECT_EQ(line(t, 0), "File|Ext|Size|Date|Time|Attr");
    EXPECT_EQ(line(t, 2), "README|TXT|6|19950305|14:07:08|A");
    EXPECT_EQ(ITABCHAINGETFIRST(), t);
    EXPECT_EQ(ITABDELETE(&t), 0);

    // Nothing matched: still a table, without lines or columns.
    t = ITABDIR(tree.dos("*.NONE").c_str(), 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ITABGETNUMLINES(t), 0);
    EXPECT_EQ(ITABGETNUMCOLUMNS(t), 0);
    EXPECT_EQ(take(ITABGET(t, 1, 1)), "");
    ITABDELETE(&t);

    // No table could be made: 0, and the cursor is back all the same.
    FarFailAllocation(1);
    EXPECT_EQ(ITABDIR(tree.dos("*.*").c_str(), 0, 0), nullptr);
    FarFailAllocation(0);
    EXPECT_EQ(GetCursor(), before);
}

TEST_F(DirectoryExports, OnlyTheLowFourBitsOfTheModeCount)
{
    int byMode[16];
    for (int m = 0; m < 16; ++m)
        byMode[m] = lines(tree.dos("SUB\\*.*"), static_cast<int16_t>(m));
    EXPECT_EQ(byMode[0], 1);
    EXPECT_EQ(byMode[8], 4);
    EXPECT_EQ(byMode[10], 1);
    for (int mode = -32768; mode <= 32767; mode += 1021) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(lines(tree.dos("SUB\\*.*"), static_cast<int16_t>(mode)), byMode[mode & 15]);
    }
    EXPECT_EQ(lines(tree.dos("SUB\\*.*"), 32767), byMode[15]);
}

TEST_F(DirectoryExports, BadPatternsListNothing)
{
    dos_tree::writeFile(tree.host("\xE9t\xE9.txt"), "latin-1 name");
    struct Case {
        std::string pattern;
        int lines;
    } cases[] = {
        {"", 0},
        {std::string(32767, 'A'), 0},
        {std::string(32767, '\\'), 0},
        {std::string(40000, '*'), -1},  // too long for a text: refused, no table
        {"\\", 0},
        {"\\\\\\", 0},
        {"//", 0},
        {"T:" + std::string(300, '\\'), 0},
        {"T:\\..\\..\\..\\..\\README.TXT", 1},
        {"T:\\" + std::string(200, '.') + "\\README.TXT", 0},  // a component of dots is a name
        {"[:\\*.*", 0},
        {"@:\\*.*", 0},
        {"\xE4:\\*.*", 0},
        {"Q:\\*.*", 0},
        {"T:\\\xC9T\xC9.TXT", 1},
        {"T:\\\xC9*", 1},
        {"T:\\\xFF\x80*.*", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern.substr(0, 40));
        dos_tree::WorkingDirectory cwd(tree.host("Sub/Deeper"));
        EXPECT_EQ(lines(c.pattern, 0), c.lines);
    }
    EXPECT_EQ(lines("", 0, nullptr), 0);  // a null pattern
}

}  // namespace
