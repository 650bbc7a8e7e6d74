// Reading and writing table files through the library: the writer's modes and its
// failures, round trips, the wait cursor, no table left behind by a failed read, and
// the disk-full questions on /dev/full, whose every write fails for lack of space.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "koltra.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "support/host.h"
#include "support/temp_folder.h"

using testing_support::lastError;
using testing_support::take;
using testing_support::TempFolder;

namespace {

const std::string kGolden("\xCB\x1A\x02\x03\x00\x01\x00\x00\x00\x02" "ab\x00\x01" "c", 15);
const char kDevFull[] = "C:\\dev\\full";

// Lines 1.. of a table, every column, as "[a|b][c|d]".
std::string cells(KoltraTable t, int16_t first = 1)
{
    std::string out;
    for (int16_t l = first; l <= ITABGETNUMLINES(t); ++l) {
        out += "[";
        for (int16_t c = 1; c <= ITABGETNUMCOLUMNS(t); ++c)
            out += (c > 1 ? "|" : "") + take(ITABGET(t, l, c));
        out += "]";
    }
    return out;
}

class TableFileExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(HostStringsAlive(), 0);
    }
    // A table of texts, line by line; null leaves a line unallocated.
    static KoltraTable make(int16_t columns, const std::vector<std::vector<const char *>> &lines)
    {
        KoltraTable t = ITABNEW(static_cast<int16_t>(lines.size()), columns);
        for (size_t l = 0; l < lines.size(); ++l)
            for (size_t c = 0; c < lines[l].size(); ++c)
                if (lines[l][c])
                    ITABPUT(t, static_cast<int16_t>(l + 1), static_cast<int16_t>(c + 1), lines[l][c]);
        return t;
    }

    TempFolder folder;
};

TEST_F(TableFileExports, WriterModes)
{
    struct Case {
        KoltraTable table;
        int16_t mode;
        int16_t result;
        std::string bytes;
    } cases[] = {
        {make(2, {{"a", "x"}, {}, {"", "y"}, {"c"}}), 0, 0, "a\r\n\r\n\r\nc\r\n"},  // column 1 only
        {make(3, {{"ab", "", "c"}}), 1, 0, kGolden},
        {make(3, {{"ab", nullptr, "c"}}), 1, 0, kGolden},
        {make(3, {{"ab", "", "c"}}), 2, 0, ""},
        {make(3, {{"ab", "", "c"}}), -1, 0, ""},
        {make(3, {{"ab", "", "c"}}), 0x100, 0, "ab\r\n"},    // the low 8 bits choose
        {make(3, {{"ab", "", "c"}}), 0x101, 0, kGolden},
        {ITABNEW(0, 2), 0, 0, ""},
        {ITABNEW(0, 2), 1, 0, std::string("\xCB\x1A\x00\x02\x00\x00\x00\x00\x00", 9)},
        {make(1, {{"\xE9t\xE9"}, {"\x7F"}}), 1, 0,
         std::string("\xCB\x1A\x03\x01\x00\x02\x00\x00\x00\x03\xE9t\xE9\x01\x7F", 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << cells(c.table));
        // Line 0 and column 0 are never written.
        ITABPUT(c.table, 0, 1, "title");
        ITABPUT(c.table, 1, 0, "key");
        folder.write("out.dat", "old content");
        EXPECT_EQ(ITABWRITE(c.table, folder.dos("out.dat").c_str(), c.mode, 0), c.result);
        EXPECT_EQ(folder.read("out.dat"), c.bytes);
        EXPECT_EQ(lastError(), 0);
    }
}

TEST_F(TableFileExports, WriterFailures)
{
    KoltraTable t = make(2, {{"a", "b"}});
    // A cell over 255 bytes cannot go into a binary table file: refused, file untouched.
    const std::string longCell(256, 'x');
    ITABPUT(t, 1, 2, longCell.c_str());
    folder.write("kept.dat", "old content");
    EXPECT_EQ(ITABWRITE(t, folder.dos("kept.dat").c_str(), 1, 0), -1);
    EXPECT_EQ(folder.read("kept.dat"), "old content");
    // Mode 0 writes only column 1 and takes it.
    EXPECT_EQ(ITABWRITE(t, folder.dos("kept.dat").c_str(), 0, 0), 0);
    EXPECT_EQ(folder.read("kept.dat"), "a\r\n");
    // A file that cannot be created.
    EXPECT_EQ(ITABWRITE(t, folder.dos("no/such/folder.dat").c_str(), 0, 0), -1);
    EXPECT_EQ(ITABWRITE(t, "Q:\\X.DAT", 0, 0), -1);
    // A FIFO with no reader: refused at once, not waited on.
    ASSERT_EQ(mkfifo(folder.host("fifo").c_str(), 0644), 0);
    EXPECT_EQ(ITABWRITE(t, folder.dos("fifo").c_str(), 0, 0), -1);
    EXPECT_EQ(lastError(), 0);
    // Zero and stale handles: error 420, result -1 (nothing was written), no file made.
    KoltraTable stale = make(1, {{"a"}});
    ITABDELETE(&stale);
    stale = make(1, {{"a"}});
    KoltraTable copy = stale;
    ITABDELETE(&copy);
    for (KoltraTable bad : {KoltraTable(nullptr), stale}) {
        EXPECT_EQ(ITABWRITE(bad, folder.dos("never.dat").c_str(), 0, 0), -1);
        EXPECT_EQ(lastError(), 420);
        EXPECT_EQ(folder.read("never.dat"), "<missing>");
    }
}

TEST_F(TableFileExports, LongRecordsGoPastTheBuffer)
{
    // Cells of the longest String, in lines: each is longer than the whole buffer.
    const std::string longest(32767, 'L');
    KoltraTable t = make(1, {{"a"}, {longest.c_str()}, {"b"}, {longest.c_str()}});
    ASSERT_EQ(ITABWRITE(t, folder.dos("long.txt").c_str(), 0, 0), 0);
    EXPECT_EQ(folder.read("long.txt"), "a\r\n" + longest + "\r\nb\r\n" + longest + "\r\n");
}

TEST_F(TableFileExports, TableFileRoundTrip)
{
    // 2000 lines of 5 columns: more than one buffer, every byte value in some cell.
    KoltraTable t = ITABNEW(2000, 5);
    for (int16_t l = 1; l <= 2000; ++l)
        for (int16_t c = 1; c <= 5; ++c) {
            if ((l + c) % 7 == 0)
                continue;  // some cells stay empty
            std::string cell(static_cast<size_t>((l * 31 + c * 17) % 256), ' ');
            for (size_t i = 0; i < cell.size(); ++i)
                cell[i] = static_cast<char>(1 + (l + c + i) % 255);  // a 0 byte would end the text
            ITABPUT(t, l, c, cell.c_str());
        }
    ITABPUT(t, 0, 1, "titles are not carried");
    const std::string name = folder.dos("round.tab");
    ASSERT_EQ(ITABWRITE(t, name.c_str(), 1, 0), 0);
    KoltraTable back = ITABREAD(name.c_str(), 1, 0);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(ITABGETNUMLINES(back), 2000);
    ASSERT_EQ(ITABGETNUMCOLUMNS(back), 5);
    EXPECT_EQ(take(ITABGET(back, 0, 1)), "");
    for (int16_t l = 1; l <= 2000; ++l)
        for (int16_t c = 1; c <= 5; ++c)
            ASSERT_EQ(take(ITABGET(back, l, c)), take(ITABGET(t, l, c))) << l << "," << c;
}

TEST_F(TableFileExports, ReadersThroughTheLibrary)
{
    struct Case {
        std::string bytes;
        int16_t mode, opt;
        std::string expected;  // "" when no table comes back
    } cases[] = {
        {"a\r\nb", 0, 0, "[a][b]"},
        {"x;\"a;b\";c\n1;2;3;4;5\n", 2, ';', "[x|a;b|c|][1|2|3|4]"},
        {"h\na\nb\n", 4, 0, "[a][b]"},
        {"h\n", 4, 0, ""},
        {kGolden, 1, 0, "[ab||c]"},
        {"a\n", 3, 0, ""},
        {"a\n", 5, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " \"" << c.bytes << '"');
        const std::string name = folder.write("in.txt", c.bytes);
        const int32_t before = ITABUSED();
        const uint32_t changes = PlatformCursorChanges();
        const PlatformCursor cursor = GetCursor();
        KoltraTable t = ITABREAD(name.c_str(), c.mode, c.opt);
        EXPECT_EQ(PlatformCursorChanges(), changes + 2);  // the hourglass, then the old one
        EXPECT_EQ(GetCursor(), cursor);
        if (c.expected.empty()) {
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(ITABUSED(), before);  // no table left behind
        } else {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(cells(t), c.expected);
            ITABDELETE(&t);
        }
        EXPECT_EQ(lastError(), 0);
    }
    EXPECT_EQ(ITABREAD(nullptr, 0, 0), nullptr);
}

// Opening a FIFO for reading waits for a writer; the readers must give up at once
// instead. An alarm ends the test program should a reader wait after all.
TEST_F(TableFileExports, ReadersGiveUpOnWhatIsNotARegularFile)
{
    ASSERT_EQ(mkfifo(folder.host("pipe").c_str(), 0600), 0);
    const std::string pipe = folder.dos("pipe");
    struct Case {
        const char *name;
        std::string from;
    } cases[] = {{"C:\\dev\\null", "/dev/null"}, {pipe.c_str(), "a FIFO"}};
    alarm(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        for (int16_t mode : {0, 1, 2, 4}) {
            EXPECT_EQ(ITABREAD(c.name, mode, ';'), nullptr) << "mode " << mode;
        }
        EXPECT_EQ(ITABREADFMT(c.name, "AAB", 0), nullptr);
        EXPECT_EQ(take(INIFILEGETSTRING(c.name, "s", "k")), "");
        EXPECT_EQ(INIFILEPUTSTRING(c.name, "s", "k", "v"), 0);
    }
    alarm(0);
    EXPECT_EQ(lastError(), 0);
}

TEST_F(TableFileExports, NegativeModeListsADirectoryAsItabdir)
{
    folder.write("b.txt", "x");
    folder.write("a.dat", "yz");
    struct Case {
        std::string pattern;
        int16_t mode, opt;
        bool listed;
    } cases[] = {
        {folder.dos("*.*"), -1, 0, true},
        {folder.dos("*.TXT"), -32768, 2, true},
        {folder.dos("*.none"), -1, 0, false},  // ITABDIR gives an empty table, ITABREAD 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const int32_t before = ITABUSED();
        KoltraTable listed = ITABREAD(c.pattern.c_str(), c.mode, c.opt);
        KoltraTable dir = ITABDIR(c.pattern.c_str(), 0, c.opt);
        ASSERT_NE(dir, nullptr);
        if (!c.listed) {
            EXPECT_EQ(listed, nullptr);
            EXPECT_EQ(ITABGETNUMLINES(dir), 0);
            EXPECT_EQ(ITABUSED(), before + 1);
            continue;
        }
        ASSERT_NE(listed, nullptr);
        EXPECT_GT(ITABGETNUMLINES(listed), 0);
        EXPECT_EQ(cells(listed, 0), cells(dir, 0));
    }
}

TEST_F(TableFileExports, FixedColumnReaders)
{
    const std::string name = folder.write("fixed.txt", "12345\nab\n");
    KoltraTable t = ITABREADFIXEDRECLENFILE(name.c_str(), "AAA  BB");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cells(t), "[123|][ab|]");
    t = ITABREADFMT(name.c_str(), "AAA  BB", 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cells(t), "[123|  ][ab |  ]");
    const int32_t before = ITABUSED();
    const uint32_t changes = PlatformCursorChanges();
    EXPECT_EQ(ITABREADFMT(name.c_str(), "123", 0), nullptr);
    EXPECT_EQ(ITABREADFIXEDRECLENFILE(name.c_str(), nullptr), nullptr);
    EXPECT_EQ(ITABREADFMT(folder.dos("missing").c_str(), "AB", 0), nullptr);
    EXPECT_EQ(ITABUSED(), before);
    EXPECT_EQ(PlatformCursorChanges(), changes + 6);
}

// ---- A full disk ----

// What the boxes were asked, and the answers to give, in order.
std::vector<std::string> boxes;
std::vector<int> answers;
// Where the writes go once "space has been freed": the handler puts this file in the
// place of the writer's /dev/full handle, so the same handle now writes to it.
int freedFile = -1;

int writerHandle()
{
    for (int fd = 3; fd < 1024; ++fd) {
        char link[64], target[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0 && std::string(target, n) == "/dev/full")
            return fd;
    }
    return -1;
}

int answerBox(const char *text, const char *caption, unsigned style)
{
    boxes.push_back(std::string(caption) + "|" + std::to_string(style) + "|" + text);
    const int answer = answers.empty() ? IDABORT : answers.front();
    if (!answers.empty())
        answers.erase(answers.begin());
    if ((answer == IDRETRY || answer == IDYES) && freedFile >= 0)
        dup2(freedFile, writerHandle());
    return answer;
}

int fatalExits = 0;
void survive(const char *) { ++fatalExits; }

const std::string kFullText =
    "DISK FULL|18|The disk seems to have run out of space !\r\nYou should attempt to free some space \n\rby "
    "deleting some files (or moving files to \n\rother disks) and then let this program \r\nretry the write "
    "operation";
const std::string kConfirmText =
    "THE DISK IS FULL !|20|Are you mad ?\r\n\r\nYou MUST attempt to free some \r\nspace on the disk OR abort ! "
    "\r\n\r\nDo you think you have freed \r\nsome space now ?";

class DiskFull : public TableFileExports {
protected:
    void SetUp() override
    {
        TableFileExports::SetUp();
        boxes.clear();
        answers.clear();
        fatalExits = 0;
        PlatformTakeBeeps(nullptr, 0);
        PlatformSetMessageBoxHandler(answerBox);
        freedFile = open(folder.host("freed.tab").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        table = make(3, {{"ab", "", "c"}});
    }
    void TearDown() override
    {
        PlatformSetMessageBoxHandler(nullptr);
        PlatformSetFatalExitHandler(nullptr);
        close(freedFile);
        freedFile = -1;
        TableFileExports::TearDown();
    }
    static std::vector<unsigned> beeps()
    {
        unsigned types[8];
        const int n = PlatformTakeBeeps(types, 8);
        return std::vector<unsigned>(types, types + std::min(n, 8));
    }

    KoltraTable table = nullptr;
};

TEST_F(DiskFull, RetryOrIgnoreWithYesWritesTheBlockAgain)
{
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> boxes;
        std::vector<unsigned> beeps;
    } cases[] = {
        {{IDRETRY}, {kFullText}, {MB_ICONEXCLAMATION}},
        {{IDIGNORE, IDYES}, {kFullText, kConfirmText}, {MB_ICONEXCLAMATION, MB_ICONSTOP}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.size());
        boxes.clear();
        answers = c.answers;
        ftruncate(freedFile, 0);
        lseek(freedFile, 0, SEEK_SET);
        EXPECT_EQ(ITABWRITE(table, kDevFull, 1, 0), 0);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(beeps(), c.beeps);
        EXPECT_EQ(folder.read("freed.tab"), kGolden);
        EXPECT_EQ(lastError(), 0);
    }
}

TEST_F(DiskFull, RetryingWhileStillFullAsksAgain)
{
    // Nothing is freed: every retry fails again and asks again, until the user gives
    // up (and the program survives the fatal exit, to see the result).
    const int saved = freedFile;
    freedFile = -1;
    answers = {IDRETRY, IDIGNORE, IDYES, IDABORT};
    PlatformSetFatalExitHandler(survive);
    EXPECT_EQ(ITABWRITE(table, kDevFull, 0, 0), -1);
    EXPECT_EQ(boxes, (std::vector<std::string>{kFullText, kFullText, kConfirmText, kFullText}));
    EXPECT_EQ(beeps(), (std::vector<unsigned>{MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, MB_ICONSTOP,
                                              MB_ICONEXCLAMATION}));
    EXPECT_EQ(lastError(), 17);
    EXPECT_EQ(fatalExits, 1);
    freedFile = saved;
}

TEST_F(DiskFull, AnotherWriteFailureStopsTheWriting)
{
    // After Retry the handle writes to a file opened for reading only: that failure is
    // not a full disk, so nobody is asked again and the writer reports it.
    folder.write("readonly.tab", "");
    const int saved = freedFile;
    freedFile = open(folder.host("readonly.tab").c_str(), O_RDONLY);
    answers = {IDRETRY};
    EXPECT_EQ(ITABWRITE(table, kDevFull, 1, 0), -1);
    EXPECT_EQ(boxes, (std::vector<std::string>{kFullText}));
    EXPECT_EQ(lastError(), 0);
    close(freedFile);
    freedFile = saved;
}

TEST_F(DiskFull, GivingUpRaises17AndEndsTheApplication)
{
    // A program that keeps running after the fatal exit gets -1 back.
    for (const std::vector<int> &giveUp : {std::vector<int>{IDABORT}, std::vector<int>{IDIGNORE, IDNO}}) {
        answers = giveUp;
        fatalExits = 0;
        PlatformSetFatalExitHandler(survive);
        EXPECT_EQ(ITABWRITE(table, kDevFull, 1, 0), -1);
        EXPECT_EQ(lastError(), 17);
        EXPECT_EQ(fatalExits, 1);
        PlatformSetFatalExitHandler(nullptr);
    }
}

TEST_F(DiskFull, AbortEndsTheProcess)
{
    for (const std::vector<int> &giveUp : {std::vector<int>{IDABORT}, std::vector<int>{IDIGNORE, IDNO}}) {
        answers = giveUp;
        EXPECT_EXIT(ITABWRITE(table, kDevFull, 0, 0), ::testing::ExitedWithCode(3), "ABNORMAL PROGRAM TERMINATION");
    }
    // Without a handler and without a terminal, nobody is asked: Abort.
    PlatformSetMessageBoxHandler(nullptr);
    if (!isatty(0) || !isatty(2)) {
        EXPECT_EXIT(ITABWRITE(table, kDevFull, 0, 0), ::testing::ExitedWithCode(3), "ABNORMAL PROGRAM TERMINATION");
    }
}

}  // namespace
