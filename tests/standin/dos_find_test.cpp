// The DOS directory search: which entries a pattern and a mask find, in which order,
// with which attributes, sizes, dates and times, and how the find buffer holds them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos_find.h"
#include "support/dos_tree.h"

namespace {

using dos_tree::Tree;

// Holds one entry as read back from the find buffer.
struct Found {
    std::string name;
    uint8_t attributes;
    uint16_t time, date;
    uint32_t size;
};

// Reads a little-endian 16-bit value: for example, bytes 0x34 then 0x12 give 0x1234.
uint16_t word(const uint8_t *at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

Found unpack(const uint8_t *b)
{
    // The name is read as a C string, so it relies on the terminator in the buffer. The size is
    // two words with the low word first: 65536 is stored as 0x0000 followed by 0x0001.
    return {reinterpret_cast<const char *>(b + DOS_FIND_NAME), b[DOS_FIND_ATTRIBUTE], word(b + DOS_FIND_TIME),
            word(b + DOS_FIND_DATE), static_cast<uint32_t>(word(b + DOS_FIND_SIZE) | word(b + DOS_FIND_SIZE + 2) << 16)};
}

// Every entry a search delivers, after checking the reserved bytes stay zero.
std::vector<Found> findAll(const std::string &pattern, uint8_t mask)
{
    std::vector<Found> all;
    uint8_t buffer[DOS_FIND_BUFFER_BYTES];
    // 0xAA fills the buffer so that any byte the search did not write stands out.
    memset(buffer, 0xAA, sizeof buffer);
    DosSearch *search = DosFindFirst(pattern.c_str(), mask, buffer);
    if (!search) {
        EXPECT_EQ(buffer[0], 0xAA) << "the buffer is left alone when nothing matches";
        return all;
    }
    do {
        // The bytes before the attribute must be zero for every entry delivered, not only for the
        // first one.
        for (int i = 0; i < DOS_FIND_ATTRIBUTE; ++i)
            EXPECT_EQ(buffer[i], 0) << "reserved byte " << i;
        all.push_back(unpack(buffer));
    } while (DosFindNext(search, buffer) == 0);
    // The count the search reports must equal the number of entries delivered, which shows the
    // DosFindNext loop missed none.
    EXPECT_EQ(DosFindCount(search), all.size());
    DosFindClose(search);
    return all;
}

// Names are joined by single spaces in the order delivered, so each case checks the order as well
// as the set. An empty string means nothing was found.
std::string names(const std::vector<Found> &found)
{
    std::string out;
    for (const Found &f : found)
        out += (out.empty() ? "" : " ") + f.name;
    return out;
}

TEST(DosFind, PatternsAndMasks)
{
    Tree tree;
    // The results come in byte order, capitals first. Under the DOS attribute bits, 0x02 hidden
    // brings in .profile, 0x04 system brings in pipe, and 0x10 brings in the directory Sub.
    // Read-only locked.txt is found even without 0x01. The volume-label bit 0x08 finds nothing,
    // even inside 0x3F.
    const std::string files = "AutoExec.Bat DATA.TXT README.TXT data.txt empty.dat link.txt locked.txt old.txt";
    struct Case {
        const char *pattern;
        uint8_t mask;
        std::string expected;
    } cases[] = {
        {"T:\\*.*", 0x21, files},
        {"T:\\*", 0x00, files},
        {"t:/*.*", 0x01, files},
        {"T:\\*.*", 0x27, ".profile " + files + " pipe"},
        {"T:\\*.*", 0x31, "AutoExec.Bat DATA.TXT README.TXT Sub data.txt empty.dat link.txt locked.txt old.txt"},
        {"T:\\*.*", 0x10, "AutoExec.Bat DATA.TXT README.TXT Sub data.txt empty.dat link.txt locked.txt old.txt"},
        {"T:\\*.*", 0x08, ""},  // no volume labels
        {"T:\\*.*", 0x3F, ""},
        {"T:\\*.txt", 0x21, "DATA.TXT README.TXT data.txt link.txt locked.txt old.txt"},
        {"T:\\????.TXT", 0x21, "DATA.TXT data.txt link.txt old.txt"},  // "?" at a part's end: 0 or 1
        {"T:\\e*", 0x21, "empty.dat"},
        {"T:\\*E*.*", 0x21, "AutoExec.Bat README.TXT empty.dat locked.txt"},
        {"T:\\README.*", 0x21, "README.TXT"},
        {"T:\\AUTOEXEC", 0x21, ""},
        {"T:\\AUTOEXEC.*", 0x21, "AutoExec.Bat"},
        {"T:\\SUB\\*.*", 0x10, ". .. Deeper inner.txt"},
        {"T:\\sub\\*.*", 0x21, "inner.txt"},
        {"T:\\sub\\..\\sub\\.\\*.TXT", 0x21, "inner.txt"},
        {"T:\\SUB\\.*", 0x10, ". .."},
        // Without wildcards: one name, as spelled when it exists.
        {"T:\\README.TXT", 0x21, "README.TXT"},
        {"T:\\readme.txt", 0x21, "README.TXT"},
        {"T:\\data.txt", 0x21, "data.txt"},
        {"T:\\Data.Txt", 0x21, "DATA.TXT"},
        {"T:\\Sub", 0x21, ""},
        {"T:\\Sub", 0x10, "Sub"},
        {"T:\\.profile", 0x21, ""},
        {"T:\\.profile", 0x02, ".profile"},
        {"T:\\pipe", 0x21, ""},
        {"T:\\pipe", 0x04, "pipe"},
        {"T:\\dangling", 0x27, ""},
        {"T:\\SUB\\..", 0x10, ".."},
        {"T:\\..", 0x10, ""},  // a drive's root has no ".."
        {"T:\\.", 0x10, ""},
        {"T:\\missing.txt", 0x21, ""},
        {"T:\\nofolder\\*.*", 0x21, ""},
        {"T:\\README.TXT\\*.*", 0x21, ""},
        {"Q:\\*.*", 0x21, ""},
        {"?:\\*.*", 0x21, ""},
        {"\\\\server\\share\\*.*", 0x21, ""},
        {"T:\\", 0x21, ""},
        {"T:\\SUB\\", 0x10, ""},
        {"", 0x21, ""},
    };
    // Exact names match regardless of case and come back as spelled on disk. Of DATA.TXT and
    // data.txt, an exact spelling finds its own, and "Data.Txt" finds DATA.TXT. Other drives,
    // "?:", server paths, a trailing backslash, a root "..", and an empty pattern find nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " mask " << int(c.mask));
        EXPECT_EQ(names(findAll(c.pattern, c.mask)), c.expected);
    }
    uint8_t buffer[DOS_FIND_BUFFER_BYTES];
    // A null pattern yields no search, DosFindNext on a null search returns -1, and DosFindClose
    // accepts null.
    EXPECT_EQ(DosFindFirst(nullptr, 0x21, buffer), nullptr);
    EXPECT_EQ(DosFindNext(nullptr, buffer), -1);
    DosFindClose(nullptr);
}

TEST(DosFind, NamesWithoutAnExtensionAsDosSeesThem)
{
    Tree tree;
    // The plain directory holds names with no extension, one extension, and two dots. Every
    // pattern is searched with mask 0x21.
    mkdir(tree.host("plain").c_str(), 0755);
    for (const char *name : {"NOEXT", "README.TXT", "READ.ME", "archive.tar.gz"})
        dos_tree::writeFile(tree.host(std::string("plain/") + name), "x");
    struct Case {
        const char *pattern;
        std::string expected;
    } cases[] = {
        {"*.", "NOEXT"},  // names without an extension only
        {"*.*", "NOEXT READ.ME README.TXT archive.tar.gz"},
        {"README?.TXT", "README.TXT"},
        {"READ????.???", "READ.ME README.TXT"},
        {"NOEXT.???", "NOEXT"},
        {"?????", "NOEXT"},
        {"??????", "NOEXT"},
        {"????", ""},
        {"*.gz", "archive.tar.gz"},
        {"*.tar.*", "archive.tar.gz"},
        {"archive.???", ""},  // the extension is after the last dot
        {"NOEXT.", "NOEXT"},  // without wildcards: the final dot is dropped
        {"noext.", "NOEXT"},
        {"README.TXT.", "README.TXT"},
        {"NOEXT..", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(names(findAll(tree.dos(std::string("PLAIN\\") + c.pattern), 0x21)), c.expected);
    }
}

// Mask 0x37 admits hidden, system and directory entries, so each name is found by itself. Decoding
// README's date 0x1E65 gives year bits 15 (1995), month 3 and day 5. Its time 0x70E4 gives hour
// 14, minute 7 and 4 two-second units, that is 8 seconds.
TEST(DosFind, EntriesDescribeTheirTargets)
{
    Tree tree;
    struct Case {
        const char *name;
        uint8_t attributes;
        uint32_t size;
        uint16_t date, time;
    } cases[] = {
        {"README.TXT", 0x20, 6, 0x1E65, 0x70E4},  // 1995-03-05 14:07:08, the odd second dropped
        {"link.txt", 0x20, 6, 0x1E65, 0x70E4},    // described by its target
        {"locked.txt", 0x21, 2, 0, 0},
        {".profile", 0x22, 1, 0, 0},
        {"pipe", 0x04, 0, 0, 0},
        {"empty.dat", 0x20, 0, 0, 0},
        {"old.txt", 0x20, 4, 0x0021, 0x0000},  // 1975 reads as 1980-01-01 00:00:00
        {"Sub", 0x10, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Found> found = findAll(tree.dos(c.name), 0x37);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].attributes, c.attributes);
        EXPECT_EQ(found[0].size, c.size);
        // Cases whose expected date is zero check only the attributes and the size.
        if (c.date) {
            EXPECT_EQ(found[0].date, c.date);
            EXPECT_EQ(found[0].time, c.time);
        }
    }
}

TEST(DosFind, SizesClampAndLongNamesFit)
{
    Tree tree;
    struct Case {
        off_t bytes;
        uint32_t size;
    } cases[] = {{2147483647, 2147483647u}, {2147483648LL, 2147483647u}, {5000000000LL, 2147483647u}, {65536, 65536}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const int fd = open(tree.host("sparse.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, c.bytes), 0);  // sparse: no blocks are written
        close(fd);
        const std::vector<Found> found = findAll(tree.dos("SPARSE.BIN"), 0x21);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].size, c.size);
    }
    // A 255-byte name comes back whole, and the capital pattern NNN* matches it though it is in
    // lower case.
    const std::string longest(255, 'n');
    dos_tree::writeFile(tree.host(longest), "");
    EXPECT_EQ(names(findAll(tree.dos("NNN*"), 0x21)), longest);
}

TEST(DosFind, DatesAreLocalAndClamped)
{
    // TZ is saved and then set to UTC0 so that localTime gives fixed instants. It is restored at
    // the end, or unset if it was absent.
    const char *savedTz = getenv("TZ");
    const std::string saved = savedTz ? savedTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    using dos_tree::localTime;
    struct Case {
        int64_t seconds;
        uint16_t date, time;
    } cases[] = {
        {localTime(1980, 1, 1, 0, 0, 0), 0x0021, 0x0000},
        {localTime(1980, 1, 1, 0, 0, 1), 0x0021, 0x0000},
        {localTime(1980, 1, 1, 0, 0, 2), 0x0021, 0x0001},
        {localTime(1979, 12, 31, 23, 59, 59), 0x0021, 0x0000},
        {localTime(1970, 1, 1, 0, 0, 0), 0x0021, 0x0000},
        {-4000000000000LL, 0x0021, 0x0000},  // before anything the host can convert
        {localTime(1995, 3, 5, 14, 7, 8), 0x1E65, 0x70E4},
        {localTime(1995, 3, 5, 14, 7, 9), 0x1E65, 0x70E4},
        {localTime(1995, 3, 5, 14, 7, 10), 0x1E65, 0x70E5},
        {localTime(2024, 2, 29, 23, 59, 58), (44 << 9) | (2 << 5) | 29, (23 << 11) | (59 << 5) | 29},
        {localTime(2107, 12, 31, 23, 59, 58), 0xFF9F, 0xBF7D},
        {localTime(2107, 12, 31, 23, 59, 59), 0xFF9F, 0xBF7D},
        {localTime(2108, 1, 1, 0, 0, 0), 0xFF9F, 0xBF7D},
        {4000000000000000LL, 0xFF9F, 0xBF7D},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        // Starting both outputs at 1 shows that DosPackTime writes both words, even for clamped
        // instants.
        uint16_t date = 1, time = 1;
        DosPackTime(c.seconds, &date, &time);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
    }
    // The same instant five hours west.
    setenv("TZ", "EST5", 1);
    tzset();
    uint16_t date = 0, time = 0;
    // Seconds are stored halved and rounded down: 1 gives 0, 2 gives 1, 9 gives 4. Anything before
    // 1980-01-01 clamps to 0x0021, which is year 0, month 1, day 1. Anything after 2107-12-31
    // 23:59:58 clamps to 0xFF9F/0xBF7D, which is year 127, month 12, day 31 and 23:59 with 29
    // units.
    DosPackTime(794412429, &date, &time);  // 1995-03-05 14:07:09 UTC
    EXPECT_EQ(date, 0x1E65);
    // Five hours west the instant is 09:07:09 local, so the hour is 9, the minute 7, and the 9
    // seconds are halved down to 4. The date stays 1995-03-05.
    EXPECT_EQ(time, (9 << 11) | (7 << 5) | 4);
    if (savedTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The entries are fixed when DosFindFirst runs. Adding added.txt and deleting inner.txt afterwards
// does not change what the search delivers: DosFindNext still ends after inner.txt. DosFindRewind
// delivers inner.txt again with its recorded size of 3. Only a new search sees added.txt.
TEST(DosFind, ASearchWalksOneSnapshot)
{
    Tree tree;
    uint8_t buffer[DOS_FIND_BUFFER_BYTES];
    DosSearch *search = DosFindFirst(tree.dos("SUB\\*.*").c_str(), 0x21, buffer);
    ASSERT_NE(search, nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(buffer + DOS_FIND_NAME), "inner.txt");
    dos_tree::writeFile(tree.host("Sub/added.txt"), "new");
    unlink(tree.host("Sub/inner.txt").c_str());
    EXPECT_EQ(DosFindNext(search, buffer), -1);
    DosFindRewind(search, buffer);
    EXPECT_STREQ(reinterpret_cast<char *>(buffer + DOS_FIND_NAME), "inner.txt");
    EXPECT_EQ(unpack(buffer).size, 3u);
    EXPECT_EQ(DosFindCount(search), 1u);
    DosFindClose(search);
    EXPECT_EQ(names(findAll(tree.dos("SUB\\*.*"), 0x21)), "added.txt");
}

}  // namespace
