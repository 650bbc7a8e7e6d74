// Profile files: how values are found, how lists of names are cut to the buffer, what
// a write leaves in the file, line by line, and what it does to the file as a file:
// rights, owner, links, writers at once.
#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/temp_drive.h"

namespace {

using temp_drive::Drive;

std::string get(const Drive &d, const char *section, const char *key, int size = 300)
{
    std::string buffer(static_cast<size_t>(size), '#');
    const int n = GetPrivateProfileString(section, key, "dflt  ", buffer.data(), size, d.dos("T.INI").c_str());
    EXPECT_GE(n, 0);
    EXPECT_LT(n, size);
    return buffer.substr(0, static_cast<size_t>(n));
}

TEST(Profile, ReadingValues)
{
    struct Case {
        std::string file;
        const char *section, *key;
        std::string value;
    } cases[] = {
        {"[Sect]\r\nKey=1\r\n", "sect", "KEY", "1"},                         // names without regard to case
        {"[\xC9t\xE9]\nCl\xE9=v\n", "\xE9T\xC9", "CL\xC9", "v"},              // accented letters too
        {"[ A ]\n \t x \t= \t hello world \t\n", " A", "x ", "hello world"},  // blanks trimmed
        {"[A]\nx=\"quoted \"\n", "A", "x", "quoted "},                        // matching quotes go
        {"[A]\nx='single'\n", "A", "x", "single"},
        {"[A]\nx=\"mixed'\n", "A", "x", "\"mixed'"},                          // unmatched ones stay
        {"[A]\nx=\"\n", "A", "x", "\""},
        {"[A]\nx=1\nx=2\n[a]\nx=3\ny=4\n", "A", "x", "1"},                   // the first key wins
        {"[A]\nx=1\n[a]\ny=4\n", "a", "y", "dflt"},                          // later duplicate sections unread
        {"[A]\n;x=1\n", "A", ";x", "dflt"},                                  // comment line
        {"[A]\n  ; x=1\n", "A", "; x", "dflt"},                              // after blanks too
        {"[A]\nx=2 ; not a comment\n", "A", "x", "2 ; not a comment"},
        {"[A]\nx=a=b\n", "A", "x", "a=b"},                                   // the first '=' splits
        {"[A]\rx=1\ry=2", "A", "y", "2"},                                    // CR-only, no final line end
        {"[A]\r\n\r\nx=end", "A", "x", "end"},
        {"x=0\n[A]\nx=1\n", "A", "x", "1"},                                  // keys before any section
        {"x=0\n[A]\n", "A", "x", "dflt"},
        {"[A]\nlonely\nx=1\n", "A", "lonely", "dflt"},                       // no '=': no key
        {"[A]\n[B]\nx=1\n", "A", "x", "dflt"},
        {"[A\nx=1\n", "A", "x", "1"},                                        // header without ']'
        {"[A] trailing\nx=1\n", "A", "x", "1"},
        {"[A]\nx=\n", "A", "x", ""},                                         // an empty value is found
        {std::string("[A]\nx=a\0b\ny=2\n", 14), "A", "x", std::string("a\0b", 3)},           // 0 bytes are characters
        {std::string("[A]\nx=a\0b\ny=2\n", 14), "A", "y", "2"},
        {"[A]\nx=" + std::string(10000, 'v') + "\ny=2\n", "A", "y", "2"},    // a very long line
    };
    Drive d;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        d.write("T.INI", c.file);
        EXPECT_EQ(get(d, c.section, c.key), c.value);
    }
}

TEST(Profile, ValuesAreCutToTheBuffer)
{
    Drive d;
    d.write("T.INI", "[A]\nx=" + std::string(10000, 'v') + "\n");
    EXPECT_EQ(get(d, "A", "x"), std::string(299, 'v'));
    EXPECT_EQ(get(d, "A", "x", 4), "vvv");
    EXPECT_EQ(get(d, "A", "x", 1), "");
    EXPECT_EQ(get(d, "A", "missing", 3), "df");  // the default is cut the same way
}

TEST(Profile, ListsOfNames)
{
    struct Case {
        std::string file;
        const char *section;  // null: the section names
        int size;
        std::string list;     // the counted bytes
        std::string buffer;   // the buffer's bytes up to the count + 2
    } cases[] = {
        {"[A]\nx=1\n[b]\n[a]\n", nullptr, 300, std::string("A\0b\0", 4), std::string("A\0b\0\0#", 6)},
        {"[A]\nx=1\nY=2\nx=3\n;z=4\nw\n[B]\nq=1\n", "a", 300, std::string("x\0Y\0", 4), std::string("x\0Y\0\0#", 6)},
        {"[alpha]\n[beta]\n", nullptr, 5, std::string("alp", 3), std::string("alp\0\0", 5)},
        {"[alpha]\n[beta]\n", nullptr, 8, std::string("alpha\0", 6), std::string("alpha\0\0\0", 8)},
        {"[alpha]\n[beta]\n", nullptr, 12, std::string("alpha\0beta\0", 11), std::string("alpha\0beta\0\0", 12)},
        {"[alpha]\n", nullptr, 2, "", std::string("\0\0", 2)},
        {"x=1\n", nullptr, 300, "", std::string("\0\0#", 3)},  // no sections
        {"[A]\n", "missing", 300, "", std::string("\0\0#", 3)},
    };
    Drive d;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " size " << c.size);
        d.write("T.INI", c.file);
        std::string buffer(static_cast<size_t>(c.size) + 8, '#');
        const int n = GetPrivateProfileString(c.section, nullptr, "dflt", buffer.data(), c.size, d.dos("T.INI").c_str());
        ASSERT_GE(n, 0);
        EXPECT_EQ(buffer.substr(0, static_cast<size_t>(n)), c.list);
        EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer);
    }
}

TEST(Profile, MissingFilesAndNames)
{
    Drive d;
    char buffer[16] = "unchanged";
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", buffer, sizeof buffer, d.dos("NONE.INI").c_str()), 1);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "d", buffer, sizeof buffer, d.dos("NONE.INI").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileString("A", "x", nullptr, buffer, sizeof buffer, nullptr), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", nullptr, 10, d.dos("T.INI").c_str()), 0);
    // A folder is no profile file.
    EXPECT_EQ(GetPrivateProfileString("A", "x", "", buffer, sizeof buffer, d.dos("WINDOWS").c_str()), 0);
    EXPECT_EQ(WritePrivateProfileString("A", "x", "1", d.dos("WINDOWS").c_str()), 0);
}

TEST(Profile, WritesKeepEveryOtherLine)
{
    struct Case {
        std::optional<std::string> before;  // none: the file does not exist
        const char *section, *key, *value;
        int result;
        std::optional<std::string> after;
    } cases[] = {
        // A value replaced: everything before it on its line, and every other line, stay.
        {"; c\r\n[A]\r\nx = 1\r\n\r\n[B]\ny=2\n", "a", "X", "22", 1, "; c\r\n[A]\r\nx = 22\r\n\r\n[B]\ny=2\n"},
        {"[A]\nx = \"old\"  \n", "A", "x", "new", 1, "[A]\nx = new\n"},
        {"[A]\rx=1\ry=2\r", "A", "y", "3", 1, "[A]\rx=1\ry=3\r"},
        {"[A]\nx=1\n[a]\nx=2\n", "a", "x", "9", 1, "[A]\nx=9\n[a]\nx=2\n"},  // the first section
        {"[A]\nx=1\n", "A", "x", "1", 1, "[A]\nx=1\n"},
        // A value bringing its own blanks replaces the old ones, so that writing it
        // again changes nothing (keeping both widened the line at every write).
        {"[A]\nx= \t1\n", "A", "x", "  2", 1, "[A]\nx=  2\n"},
        {"[A]\nx=  2\n", "A", "x", "  2", 1, "[A]\nx=  2\n"},
        // A new key after the section's last key line, a new section at the end; new
        // lines end as the file's first line does, CR LF in a new file or one of one line.
        {"[A]\nx=1\n\n; tail\n[B]\n", "A", "n", "v", 1, "[A]\nx=1\nn=v\n\n; tail\n[B]\n"},
        {"[A]\n; c\n[B]\n", "A", " n ", "v", 1, "[A]\nn=v\n; c\n[B]\n"},
        {"[A]\nx=1", "A", "y", "2", 1, "[A]\nx=1\ny=2\n"},
        {"[A]\nx=1", "N", "k", "v", 1, "[A]\nx=1\n[N]\nk=v\n"},
        {"[A]\n", "N", "k", "", 1, "[A]\n[N]\nk=\n"},
        {"[A]\r\nx=1\n", "A", "y", "2", 1, "[A]\r\nx=1\ny=2\r\n"},
        {"[A]\rx=1", "N", "k", "v", 1, "[A]\rx=1\r[N]\rk=v\r"},
        {"[A]", "A", "k", "v", 1, "[A]\r\nk=v\r\n"},
        {std::nullopt, "N", "k", "v", 1, "[N]\r\nk=v\r\n"},
        // Deleting a key, a section; deleting what is not there touches nothing.
        {"[A]\nx=1\ny=2\n", "A", "x", nullptr, 1, "[A]\ny=2\n"},
        {"[A]\nx=1\n[B]\ny=2\n", "a", nullptr, nullptr, 1, "[B]\ny=2\n"},
        {"; top\n[B]\ny=2\n[A]\nx=1", "A", nullptr, "ignored", 1, "; top\n[B]\ny=2\n"},
        {std::nullopt, "A", "x", nullptr, 1, std::nullopt},
        {std::nullopt, "A", nullptr, nullptr, 1, std::nullopt},
        {"[A]\n", "A", "x", nullptr, 1, "[A]\n"},
        // What could not be read back as written is refused.
        {"[A]\n", "A", "x", "two\nlines", 0, "[A]\n"},
        {"[A]\n", "A", "a=b", "v", 0, "[A]\n"},
        {"[A]\n", "A", "  ", "v", 0, "[A]\n"},
        {"[A]\n", "A", ";k", "v", 0, "[A]\n"},
        {"[A]\n", "A]", "k", "v", 0, "[A]\n"},
        {"[A]\n", nullptr, "k", "v", 0, "[A]\n"},
    };
    Drive d;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.before ? *c.before : "(none)") << " " << (c.key ? c.key : "(null)")
                                        << "=" << (c.value ? c.value : "(null)"));
        std::filesystem::remove(d.host("T.INI"));
        if (c.before)
            d.write("T.INI", *c.before);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, d.dos("T.INI").c_str()) != 0, c.result != 0);
        ASSERT_EQ(d.exists("T.INI"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(d.read("T.INI"), *c.after);
        }
        // Nothing is left beside the file.
        EXPECT_EQ(d.listing(), c.after ? "T.INI WINDOWS" : "WINDOWS");
    }
}

TEST(Profile, WhereFilesAre)
{
    Drive d;
    // A bare name is in the Windows directory, found without regard to case.
    EXPECT_NE(WritePrivateProfileString("S", "k", "v", "app.ini"), 0);
    EXPECT_EQ(d.read("WINDOWS/app.ini"), "[S]\r\nk=v\r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "APP.INI"), 1);
    // A folder that does not exist: nothing is created.
    EXPECT_EQ(WritePrivateProfileString("S", "k", "v", d.dos("NOFOLDER\\A.INI").c_str()), 0);
    EXPECT_FALSE(d.exists("NOFOLDER"));
    // Through a symbolic link the file it names is replaced and the link stays; the
    // file's permissions stay too.
    d.write("real.ini", "[S]\nk=1\n");
    std::filesystem::permissions(d.host("real.ini"), std::filesystem::perms(0640));
    std::filesystem::create_symlink("real.ini", d.host("link.ini"));
    EXPECT_NE(WritePrivateProfileString("S", "k", "2", d.dos("link.ini").c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(d.host("link.ini")));
    EXPECT_EQ(d.read("real.ini"), "[S]\nk=2\n");
    EXPECT_EQ(std::filesystem::status(d.host("real.ini")).permissions(), std::filesystem::perms(0640));
}

// Runs `body` in a child process as the user nobody when the tests run as root (so that
// the file system's rights apply), as the current user otherwise; its exit status.
template <class Body>
int inChild(bool asNobody, Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(Profile, WritersAtOnceLoseNothing)
{
    constexpr int kWriters = 40, kKeys = 50;
    Drive d;
    const std::string file = d.dos("SHARED.INI");
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            int failures = 0;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
                failures += WritePrivateProfileString(w % 2 ? "odd" : "even", key.c_str(), key.c_str(),
                                                      file.c_str()) == 0;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's call failed";
    }
    int missing = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            char buffer[32];
            const int n = GetPrivateProfileString(w % 2 ? "odd" : "even", key.c_str(), "", buffer, sizeof buffer,
                                                  file.c_str());
            missing += std::string(buffer, static_cast<size_t>(n)) != key;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(d.listing(), "SHARED.INI WINDOWS");  // no temporary left behind
}

TEST(Profile, WritesKeepTheFilesRightsOwnerAndLinks)
{
    Drive d;
    namespace fs = std::filesystem;
    // A file no one may write (the DOS read-only attribute) is refused, even to root.
    d.write("RO.INI", "[S]\nk=1\n");
    fs::permissions(d.host("RO.INI"), fs::perms(0444));
    errno = 0;
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", d.dos("RO.INI").c_str()), 0);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(d.read("RO.INI"), "[S]\nk=1\n");

    // A hard link stays one file with two names.
    d.write("A.INI", "[S]\nk=1\n");
    fs::create_hard_link(d.host("A.INI"), d.host("B.INI"));
    EXPECT_NE(WritePrivateProfileString("S", "k", "2", d.dos("A.INI").c_str()), 0);
    EXPECT_EQ(d.read("B.INI"), "[S]\nk=2\n");
    EXPECT_EQ(fs::hard_link_count(d.host("A.INI")), 2u);

    // A dangling symbolic link: the file is made where it points, the link stays.
    fs::create_symlink("TARGET.INI", d.host("DANGLING.INI"));
    EXPECT_NE(WritePrivateProfileString("S", "k", "v", d.dos("DANGLING.INI").c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(d.host("DANGLING.INI")));
    EXPECT_EQ(d.read("TARGET.INI"), "[S]\r\nk=v\r\n");

    // A FIFO is no profile file, and a write to it does not wait for a reader.
    ASSERT_EQ(mkfifo(d.host("PIPE.INI").c_str(), 0644), 0);
    errno = 0;
    EXPECT_EQ(WritePrivateProfileString("S", "k", "v", d.dos("PIPE.INI").c_str()), 0);
    EXPECT_EQ(errno, ENXIO);

    // A temporary left by a writer that was killed is taken over.
    d.write("C.INI", "[S]\nk=1\n");
    d.write("C.INI.~wr", "half writ");
    EXPECT_NE(WritePrivateProfileString("S", "k", "2", d.dos("C.INI").c_str()), 0);
    EXPECT_FALSE(d.exists("C.INI.~wr"));
    EXPECT_EQ(d.read("C.INI"), "[S]\nk=2\n");

    if (geteuid() != 0)
        return;  // the rest needs another owner than the writer
    // The owner and mode stay when root writes another user's file.
    d.write("OWNED.INI", "[S]\nk=1\n");
    ASSERT_EQ(chown(d.host("OWNED.INI").c_str(), 65534, 65534), 0);
    fs::permissions(d.host("OWNED.INI"), fs::perms(0640));
    EXPECT_NE(WritePrivateProfileString("S", "k", "2", d.dos("OWNED.INI").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(d.host("OWNED.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(d.read("OWNED.INI"), "[S]\nk=2\n");
}

TEST(Profile, WritesFollowTheWritersRights)
{
    // As a user who owns a file in a folder where it may not create files: the file is
    // rewritten in place. A file that user may not write is refused and left alone.
    Drive d;
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    namespace fs = std::filesystem;
    fs::permissions(d.root(), fs::perms(0755));
    d.write("MINE.INI", "[S]\nk=1\n");
    ASSERT_EQ(chown(d.host("MINE.INI").c_str(), 65534, 65534), 0);
    d.write("ROOTS.INI", "[S]\nk=1\n");
    fs::permissions(d.host("ROOTS.INI"), fs::perms(0644));
    const std::string mine = d.dos("MINE.INI"), roots = d.dos("ROOTS.INI");
    EXPECT_EQ(inChild(true, [&] { return WritePrivateProfileString("S", "k", "22", mine.c_str()) != 0 ? 0 : 1; }), 0);
    EXPECT_EQ(d.read("MINE.INI"), "[S]\nk=22\n");
    EXPECT_EQ(inChild(true, [&] {
                  errno = 0;
                  const int r = WritePrivateProfileString("S", "k", "2", roots.c_str());
                  return r == 0 && errno == EACCES ? 0 : 1;
              }),
              0);
    EXPECT_EQ(d.read("ROOTS.INI"), "[S]\nk=1\n");
    EXPECT_EQ(d.listing(), "MINE.INI ROOTS.INI WINDOWS");
}

TEST(Profile, AWriteThatCannotBeMadeLeavesTheFileAsItWas)
{
    // Files may not grow past 64 bytes in the child (as on a full disk, writes past
    // that fail): whether the file is replaced or, having two links, rewritten in
    // place, the write gives 0 with the reason and leaves the file and folder as they
    // were.
    Drive d;
    const std::string before = "[S]\nk=1\n";
    d.write("A.INI", before);
    d.write("LINKED.INI", before);
    std::filesystem::create_hard_link(d.host("LINKED.INI"), d.host("OTHER.INI"));
    for (const char *name : {"A.INI", "LINKED.INI"}) {
        SCOPED_TRACE(name);
        const std::string file = d.dos(name);
        EXPECT_EQ(inChild(false,
                          [&] {
                              signal(SIGXFSZ, SIG_IGN);
                              const struct rlimit limit = {64, 64};
                              setrlimit(RLIMIT_FSIZE, &limit);
                              errno = 0;
                              const int r = WritePrivateProfileString("S", "k", std::string(100, 'v').c_str(),
                                                                      file.c_str());
                              return r == 0 && errno == EFBIG ? 0 : 1;
                          }),
                  0);
        EXPECT_EQ(d.read(name), before);
    }
    EXPECT_EQ(d.listing(), "A.INI LINKED.INI OTHER.INI WINDOWS");
}

TEST(Profile, FilesPastSixteenMegabytesAreRefused)
{
    Drive d;
    d.write("BIG.INI", "[S]\nk=1\n");
    ASSERT_EQ(truncate(d.host("BIG.INI").c_str(), (16 << 20) + 1), 0);  // sparse
    char buffer[16];
    errno = 0;
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, sizeof buffer, d.dos("BIG.INI").c_str()), 1);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(errno, EFBIG);
    errno = 0;
    EXPECT_EQ(WritePrivateProfileString("S", "k", "2", d.dos("BIG.INI").c_str()), 0);
    EXPECT_EQ(errno, EFBIG);
    struct stat st {};
    ASSERT_EQ(stat(d.host("BIG.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, (16 << 20) + 1);
    EXPECT_LT(st.st_blocks, 64);  // still sparse: nothing was written
    // At the limit it is still read.
    ASSERT_EQ(truncate(d.host("BIG.INI").c_str(), 16 << 20), 0);
    EXPECT_EQ(GetPrivateProfileString("S", "k", "d", buffer, sizeof buffer, d.dos("BIG.INI").c_str()), 1);
    EXPECT_STREQ(buffer, "1");
}

}  // namespace
