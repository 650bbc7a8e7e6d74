// Directory listings into tables: the shape each listing mode gives, the column texts,
// the counting and filling walks over one snapshot, and what leaves a table untouched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/dos_tree.h"
#include "table/directory_listing.h"
#include "table_fixture.h"

using koltra::ListDirectory;
using koltra::String;
using koltra::Table;
using table_fixture::column;

namespace {

using dos_tree::Tree;

// Wraps a std::string as a koltra::String for ListDirectory.
String text(const std::string &s) { return String::fromView(s); }

// Joins columns 1 onward of line l with "|". Column 0 is left out.
std::string line(const Table &t, uint16_t l)
{
    std::string out;
    for (uint16_t c = 1; c <= t.columns(); ++c)
        out += (c > 1 ? "|" : "") + std::string(t.cellText(l, c));
    return out;
}

// Only the low 4 bits of the mode count. So 16 acts as 0, 23 as 7, -15 as 1 (since -15 & 15 is 1),
// and -1 and 32767 as 15. The expected first columns are in byte order, which is why upper-case
// names, ".profile" and "Sub\\" sort where they do. The returned count equals the number of data
// lines.
TEST(DirectoryListing, ModesShapeTheListing)
{
    Tree tree;
    const std::string files = "AutoExec DATA README data empty link locked old";
    struct Case {
        const char *pattern;
        int16_t mode;
        int result;
        uint16_t columns;
        std::string titles;
        std::string firstColumn;
    } cases[] = {
        {"*.*", 0, 8, 6, "File|Ext|Size|Date|Time|Attr", files},
        {"*.*", 1, 8, 1, "File", "AutoExec.Bat DATA.TXT README.TXT data.txt empty.dat link.txt locked.txt old.txt"},
        {"*.*", 2, 8, 2, "File|Ext", files},
        {"*.*", 3, 8, 3, "File|Ext|Size", files},
        {"*.*", 5, 8, 5, "File|Ext|Size|Date|Time", files},
        {"*.*", 6, 8, 6, "File|Ext|Size|Date|Time|Attr", files},
        {"*.*", 7, 10, 6, "File|Ext|Size|Date|Time|Attr", ".profile " + files + " pipe"},
        {"*.*", 8, 9, 6, "File|Ext|Size|Date|Time|Attr", "AutoExec DATA README Sub\\ data empty link locked old"},
        {"*.*", 9, 1, 6, "File|Ext|Size|Date|Time|Attr", "Sub\\"},
        {"SUB\\*.*", 8, 4, 6, "File|Ext|Size|Date|Time|Attr", ".\\ ..\\ Deeper\\ inner"},
        {"SUB\\*.*", 9, 3, 6, "File|Ext|Size|Date|Time|Attr", ".\\ ..\\ Deeper\\"},
        {"SUB\\*.*", 10, 1, 6, "File|Ext|Size|Date|Time|Attr", "Deeper\\"},
        {"SUB\\*.*", 15, 3, 6, "File|Ext|Size|Date|Time|Attr", ".\\ ..\\ Deeper\\"},
        {"*.*", 16, 8, 6, "File|Ext|Size|Date|Time|Attr", files},  // only the low 4 bits count
        {"*.*", 23, 10, 6, "File|Ext|Size|Date|Time|Attr", ".profile " + files + " pipe"},
        {"*.*", -32768, 8, 6, "File|Ext|Size|Date|Time|Attr", files},
        {"*.*", -16, 8, 6, "File|Ext|Size|Date|Time|Attr", files},
        {"*.*", -15, 8, 1, "File", "AutoExec.Bat DATA.TXT README.TXT data.txt empty.dat link.txt locked.txt old.txt"},
        {"SUB\\*.*", -1, 3, 6, "File|Ext|Size|Date|Time|Attr", ".\\ ..\\ Deeper\\"},
        {"SUB\\*.*", 32767, 3, 6, "File|Ext|Size|Date|Time|Attr", ".\\ ..\\ Deeper\\"},
        {"SUB\\DEEPER\\*.*", 10, 0, 6, "File|Ext|Size|Date|Time|Attr", ""},  // "." and ".." counted, then removed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " mode " << c.mode);
        Table t;
        EXPECT_EQ(ListDirectory(text(tree.dos(c.pattern)), c.mode, t), c.result);
        EXPECT_EQ(t.columns(), c.columns);
        EXPECT_EQ(line(t, 0), c.titles);
        EXPECT_EQ(column(t, 1), c.firstColumn);
    }
}

// Patterns match without regard to case, but names keep the host's case. The extension is
// everything after the first dot, and a directory's backslash goes on the last non-empty part of
// its name, as in "A|B\\" and "Sub\\|".
TEST(DirectoryListing, ColumnTexts)
{
    Tree tree;
    mkdir(tree.host("A.B").c_str(), 0755);
    dos_tree::writeFile(tree.host("archive.old.zip"), "zip");
    dos_tree::writeFile(tree.host("noext"), "");
    struct Case {
        const char *pattern;
        int16_t mode;
        const char *line;
    } cases[] = {
        {"README.TXT", 0, "README|TXT|6|19950305|14:07:08|A"},
        {"readme.txt", 0, "README|TXT|6|19950305|14:07:08|A"},
        {"link.txt", 0, "link|txt|6|19950305|14:07:08|A"},
        {"locked.txt", 6, "locked|txt|2|", /* date, time and attributes checked below */},
        {"old.txt", 0, "old|txt|4|19800101|00:00:00|A"},
        {"archive.old.zip", 2, "archive|old.zip"},  // everything after the first dot
        {"noext", 2, "noext|"},
        {".profile", 7, ".profile|"},
        {"A.B", 8, "A|B\\"},
        {"SUB", 8, "Sub\\|"},
        {"SUB\\..", 8, "..\\|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        Table t;
        ASSERT_EQ(ListDirectory(text(tree.dos(c.pattern)), c.mode, t), 1);
        EXPECT_EQ(line(t, 1).substr(0, std::string(c.line).size()), c.line);
    }
    struct Letters {
        const char *pattern;
        int16_t mode;
        const char *attributes;
    } letters[] = {
        {"README.TXT", 6, "A"}, {"locked.txt", 6, "A  R"}, {".profile", 7, "A H"},
        {"pipe", 7, "    S"}, {"SUB", 8, " D"},        {"SUB\\.", 9, " D"},
    };
    chmod(tree.host("Sub").c_str(), 0555);  // a read-only folder shows R too
    struct Letters readOnlyFolder = {"SUB", 8, " D R"};
    for (const Letters &l : {letters[0], letters[1], letters[2], letters[3], readOnlyFolder}) {
        SCOPED_TRACE(l.pattern);
        Table t;
        ASSERT_EQ(ListDirectory(text(tree.dos(l.pattern)), l.mode, t), 1);
        EXPECT_EQ(t.cellText(1, 6), l.attributes);
    }
    // Write permission is restored because the two remaining cases expect " D" without R.
    chmod(tree.host("Sub").c_str(), 0755);
    for (const Letters &l : {letters[4], letters[5]}) {
        SCOPED_TRACE(l.pattern);
        Table t;
        ASSERT_EQ(ListDirectory(text(tree.dos(l.pattern)), l.mode, t), 1);
        EXPECT_EQ(t.cellText(1, 6), l.attributes);
    }
}

// Times are clamped to the range from 19800101 00:00:00 to 21071231 23:59:58. Seconds are rounded
// down to an even number: 00:00:01 becomes 00:00:00, and 09:05:03 becomes 09:05:02.
TEST(DirectoryListing, DatesAndTimesOnTheirBoundaries)
{
    Tree tree;
    using dos_tree::localTime;
    struct Case {
        int year, month, day, hour, minute, second;
        const char *date, *time;
    } cases[] = {
        {1979, 12, 31, 23, 59, 59, "19800101", "00:00:00"},
        {1980, 1, 1, 0, 0, 1, "19800101", "00:00:00"},
        {1980, 1, 1, 0, 0, 2, "19800101", "00:00:02"},
        {1999, 12, 31, 23, 59, 59, "19991231", "23:59:58"},
        {2000, 2, 29, 9, 5, 3, "20000229", "09:05:02"},
        {2107, 12, 31, 23, 59, 58, "21071231", "23:59:58"},
        {2150, 6, 1, 12, 0, 0, "21071231", "23:59:58"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << " " << c.time);
        dos_tree::setModified(tree.host("empty.dat"), localTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
        Table t;
        ASSERT_EQ(ListDirectory(text(tree.dos("EMPTY.DAT")), 0, t), 1);
        EXPECT_EQ(t.cellText(1, 4), c.date);
        EXPECT_EQ(t.cellText(1, 5), c.time);
    }
}

TEST(DirectoryListing, NothingListedLeavesTheTableAlone)
{
    Tree tree;
    // None of these patterns list anything in mode 0: there are missing files, folders and drives,
    // a folder, a hidden file, and a wildcard in a folder part.
    const char *patterns[] = {"", "T:\\MISSING.TXT", "T:\\NOFOLDER\\*.*", "Q:\\*.*", "1:\\*.*", "\\\\\\\\",
                              "T:\\SUB", "T:\\.profile", "T:\\*.*\\*.*"};
    for (const char *p : patterns) {
        SCOPED_TRACE(p);
        Table t(2, 3);
        t.putCell(1, 1, "kept");
        EXPECT_EQ(ListDirectory(String::fromText(p), 0, t), 0);
        EXPECT_EQ(t.lines(), 2);
        EXPECT_EQ(t.columns(), 3);
        EXPECT_EQ(t.cellText(1, 1), "kept");
        if (!*p)
            continue;  // no search is made for an empty pattern
        // The find buffer is zeroed when a search finds nothing.
        EXPECT_EQ(koltra::entrySize(), 0);
        EXPECT_EQ(koltra::entryAttributeText().view(), "");
    }
}

TEST(DirectoryListing, CountingAndFillingSeeOneSnapshot)
{
    Tree tree;
    // The count fixes the set of entries, so the file written after it is never returned by
    // nextEntryName.
    ASSERT_EQ(koltra::countEntries(text(tree.dos("SUB\\*.*")), 0x21), 1);
    dos_tree::writeFile(tree.host("Sub/added.txt"), "new");
    EXPECT_EQ(koltra::nextEntryName().view(), "inner.txt");
    EXPECT_EQ(koltra::entrySize(), 3);
    EXPECT_EQ(koltra::nextEntryName().view(), "");  // past the last counted entry
    // Each counting search is ended before another one starts.
    koltra::endDirectorySearch();

    // Directories only: files between them are skipped by both walks.
    ASSERT_EQ(koltra::countEntries(text(tree.dos("*.*")), 0x10), 1);
    EXPECT_EQ(koltra::nextEntryName().view(), "Sub\\");
    EXPECT_EQ(koltra::entryAttributeText().view(), " D");
    EXPECT_EQ(koltra::nextEntryName().view(), "");
    koltra::endDirectorySearch();
}

TEST(DirectoryListing, StopsAt65535Entries)
{
    Tree tree;
    const std::string folder = tree.host("many");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (int i = 0; i < 65536; ++i) {
        const int fd = open((folder + "/f" + std::to_string(100000 + i)).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    Table t;
    // The line count is 16 bits, so the listing stops at 65535 entries. The cast reads the result
    // the same way.
    EXPECT_EQ(static_cast<uint16_t>(ListDirectory(text(tree.dos("MANY\\*.*")), 1, t)), 65535);
    EXPECT_EQ(t.lines(), 65535);
    EXPECT_EQ(t.cellText(1, 1), "f100000");
    EXPECT_EQ(t.cellText(65535, 1), "f165534");
}

}  // namespace
