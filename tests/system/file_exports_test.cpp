// Path and file queries through the library: names taken apart on their text alone,
// paths completed from the DOS view's current drive and directory, and one file's
// existence, date, time, size and attributes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "koltra.h"
#include "support/dos_tree.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;

namespace {

using dos_tree::Tree;

// SetUp drains any error left by earlier code, so TearDown's error check judges only this test.
// TearDown also requires that no host string or temporary table outlives the test.
class FileExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    void TearDown() override
    {
        EXPECT_EQ(ITABCHAINGETFIRST(), nullptr);  // every temporary table is gone
        EXPECT_EQ(HostStringsAlive(), 0);
        EXPECT_EQ(lastError(), 0);  // none of these raises an error
    }
};

// Each name is split into path and file, and the file is split again into name and extension. The
// extension is the text after the first dot, not the last, as ARCHIVE.OLD.ZIP gives OLD. A leading
// dot leaves the name empty. With no backslash, only the drive colon at the second byte ends the
// path, so A:B:C.D splits after A:. Bytes above 127 are treated as ordinary characters.
TEST_F(FileExports, NamesTakenApart)
{
    struct Case {
        const char *name;
        const char *path, *file, *fileName, *ext;
    } cases[] = {
        {"C:\\DATA\\REPORT.TXT", "C:\\DATA\\", "REPORT.TXT", "REPORT", "TXT"},
        {"C:REPORT.TXT", "C:", "REPORT.TXT", "REPORT", "TXT"},
        {"REPORT.TXT", "", "REPORT.TXT", "REPORT", "TXT"},
        {"C:\\DATA\\", "C:\\DATA\\", "", "", ""},
        {"ARCHIVE.OLD.ZIP", "", "ARCHIVE.OLD.ZIP", "ARCHIVE", "OLD"},
        {".PROFILE", "", ".PROFILE", "", "PROFILE"},
        {"", "", "", "", ""},
        {"README", "", "README", "README", ""},
        {"C:/DATA/REPORT.TXT", "C:", "/DATA/REPORT.TXT", "/DATA/REPORT", "TXT"},  // "/" does not separate here
        {"\\\\SERVER\\SHARE\\A.B", "\\\\SERVER\\SHARE\\", "A.B", "A", "B"},
        {"C:\\A.B\\C", "C:\\A.B\\", "C", "C", ""},
        {"A:B:C.D", "A:", "B:C.D", "B:C", "D"},
        {"\\", "\\", "", "", ""},
        {"X:\\", "X:\\", "", "", ""},
        {"NAME.", "", "NAME.", "NAME", ""},
        {"\xC9T\xC9\\\xE9.\xFF", "\xC9T\xC9\\", "\xE9.\xFF", "\xE9", "\xFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = take(FILEGETPATH(c.name));
        const std::string file = take(FILEGETNAME(c.name));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(take(FILEGETFILENAME(c.name)), c.fileName);
        EXPECT_EQ(take(FILEGETEXT(c.name)), c.ext);
        // The split neither drops nor adds text: path and file always join back into the input.
        EXPECT_EQ(path + file, c.name);
    }
    EXPECT_EQ(take(FILEGETPATH(nullptr)), "");
    EXPECT_EQ(take(FILEGETNAME(nullptr)), "");
    // A backslash as the 32767th byte: the search ends there.
    const std::string longest = std::string(32766, 'a') + "\\";
    // A name ending in a backslash is all path, even at the greatest length the search covers.
    EXPECT_EQ(take(FILEGETPATH(longest.c_str())), longest);
    EXPECT_EQ(take(FILEGETNAME(longest.c_str())), "");
}

// The working directory is moved to Sub/Deeper, which the DOS view reports as T:\Sub\Deeper on the
// tree's drive. In these cases a trailing backslash is dropped except at a root, and ".." stops at
// the root. Here "/" does separate, unlike in FILEGETPATH. A drive letter keeps the case it was
// typed in. The 254-character limit is applied after ".." is resolved, so 300 a's followed by ".."
// still give C:\.
TEST_F(FileExports, PathsCompleted)
{
    Tree tree;
    dos_tree::WorkingDirectory cwd(tree.host("Sub/Deeper"));
    struct Case {
        std::string name;
        std::string full;
    } cases[] = {
        {"", "T:\\Sub\\Deeper"},
        {"T:", "T:\\Sub\\Deeper"},
        {"x.txt", "T:\\Sub\\Deeper\\x.txt"},
        {".\\x.txt\\", "T:\\Sub\\Deeper\\x.txt"},
        {"..\\x", "T:\\Sub\\x"},
        {"..\\..\\..\\..\\x", "T:\\x"},
        {"t:foo", "t:\\Sub\\Deeper\\foo"},
        {"\\data\\", "T:\\data"},
        {"\\", "T:\\"},
        {"/usr//lib/", "T:\\usr\\lib"},
        {"C:\\DATA\\REPORT.TXT", "C:\\DATA\\REPORT.TXT"},
        {"C:rel\\x", "C:\\rel\\x"},  // C: stands at its root
        {"c:\\a\\.\\b\\..\\c", "c:\\a\\c"},
        {"C:\\a\\\\\\b", "C:\\a\\b"},
        {"C:\\..\\..", "C:\\"},
        {"C:", "C:\\"},
        {"Q:foo", "Q:\\foo"},  // a drive without a folder completes from its root
        {"1:foo", "1:\\foo"},
        {"\\\\SERVER\\SHARE\\dir\\..\\f", "\\\\SERVER\\SHARE\\f"},
        {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE\\"},
        {"\\\\SERVER\\SHARE\\..\\..", "\\\\SERVER\\SHARE\\"},
        {"//srv/sh/x", "\\\\srv\\sh\\x"},
        {"\xC9T\xC9", "T:\\Sub\\Deeper\\\xC9T\xC9"},
        {"C:\\" + std::string(251, 'a'), "C:\\" + std::string(251, 'a')},  // 254 characters
        {"C:\\" + std::string(252, 'a'), ""},                             // 255: too long, never cut
        {"C:\\" + std::string(300, 'a') + "\\..", "C:\\"},
        {std::string(32767, '\\'), ""},  // a network name without server or share
        {"\\\\SERVER", ""},
        {"\\\\SERVER\\", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(take(FULLPATH(c.name.c_str())), c.full);
        // FILEFIND must give exactly the FULLPATH text for every case, whether or not the file
        // exists.
        EXPECT_EQ(take(FILEFIND(c.name.c_str())), c.full);
    }
    // A null name completes like the empty name, giving the current directory.
    EXPECT_EQ(take(FULLPATH(nullptr)), "T:\\Sub\\Deeper");
}

// huge.bin is grown with ftruncate to 3,000,000,000 bytes without writing data. FILEGETSIZE
// reports it as 2147483647, the largest int32_t, rather than a wrapped negative number.
TEST_F(FileExports, FileQueries)
{
    Tree tree;
    const int fd = open(tree.host("huge.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 3000000000LL), 0);
    close(fd);
    dos_tree::WorkingDirectory cwd(tree.host("Sub"));
    struct Case {
        std::string name;
        int16_t exists;
        const char *date, *time;
        int32_t size;
        const char *attributes;
    } cases[] = {
        {"T:\\README.TXT", -1, "19950305", "140708", 6, "A"},
        {"t:\\readme.txt", -1, "19950305", "140708", 6, "A"},
        {"T:\\old.txt", -1, "19800101", "000000", 4, "A"},
        {"T:\\EMPTY.DAT", -1, nullptr, nullptr, 0, "A"},
        {"T:\\locked.txt", -1, nullptr, nullptr, 2, "A  R"},
        {"T:\\huge.bin", -1, nullptr, nullptr, 2147483647, "A"},
        {"T:\\*.TXT", -1, nullptr, nullptr, 5, "A"},  // the first match: DATA.TXT
        {"T:\\R*.*", -1, "19950305", "140708", 6, "A"},
        {"inner.txt", -1, nullptr, nullptr, 3, "A"},  // from the current directory
        {"T:\\MISSING.TXT", 0, "", "", 0, ""},
        {"T:\\SUB", 0, "", "", 0, ""},       // a directory
        {"T:\\.profile", 0, "", "", 0, ""},  // hidden
        {"T:\\pipe", 0, "", "", 0, ""},      // system
        {"T:\\dangling", 0, "", "", 0, ""},
        {"T:\\SUB\\", 0, "", "", 0, ""},
        {"T:\\*.NONE", 0, "", "", 0, ""},
        {"Q:\\README.TXT", 0, "", "", 0, ""},
        {"", 0, "", "", 0, ""},
        {std::string(32767, 'x'), 0, "", "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        const char *name = c.name.c_str();
        EXPECT_EQ(FILEEXIST(name), c.exists);
        const std::string date = take(FILEGETDATE(name));
        const std::string time = take(FILEGETTIME(name));
        if (c.date) {
            EXPECT_EQ(date, c.date);
            EXPECT_EQ(time, c.time);
        } else {  // a date of today: its shape
            EXPECT_EQ(date.size(), 8u);
            EXPECT_EQ(time.size(), 6u);
            EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos);
            // DOS stores seconds in two-second steps, so the last digit of the time is always
            // even.
            EXPECT_EQ((time[5] - '0') % 2, 0);
        }
        EXPECT_EQ(FILEGETSIZE(name), c.size);
        EXPECT_EQ(take(FILEGETATTR(name)), c.attributes);
    }
    // A null name reports absence like a missing file.
    EXPECT_EQ(FILEEXIST(nullptr), 0);
    EXPECT_EQ(FILEGETSIZE(nullptr), 0);
    EXPECT_EQ(take(FILEGETDATE(nullptr)), "");
}

}  // namespace
