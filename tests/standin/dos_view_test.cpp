// The DOS view: drive letters, the current drive and directory, names resolved without
// regard to case, and file access by DOS name.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos_view.h"
#include "support/dos_tree.h"

namespace {

using dos_tree::Tree;
using dos_tree::WorkingDirectory;

// The host path of a DOS name, relative to the tree's root ("." for the root itself),
// or "-" when it does not resolve.
std::string resolve(const Tree &tree, const std::string &name, int create)
{
    char buffer[4096];
    const int n = DosHostPath(name.c_str(), create, buffer, sizeof buffer);
    if (n < 0)
        return "-";
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    const std::string path(buffer);
    if (path == tree.root())
        return ".";
    if (path.compare(0, tree.root().size() + 1, tree.root() + "/") != 0)
        return "outside:" + path;
    return path.substr(tree.root().size() + 1);
}

TEST(DosView, NamesResolveWithoutRegardToCase)
{
    Tree tree;
    dos_tree::writeFile(tree.host("\xE9t\xE9.txt"), "latin-1 name");
    struct Case {
        const char *name;
        int create;
        const char *expected;
    } cases[] = {
        {"T:\\README.TXT", 0, "README.TXT"},
        {"T:\\readme.txt", 0, "README.TXT"},
        {"t:/Readme.Txt", 0, "README.TXT"},
        {"T:\\data.txt", 0, "data.txt"},  // the spelling given wins when it exists
        {"T:\\DATA.TXT", 0, "DATA.TXT"},
        {"T:\\Data.Txt", 0, "DATA.TXT"},  // otherwise the first in byte order
        {"T:\\SUB\\INNER.TXT", 0, "Sub/inner.txt"},
        {"T:\\sub\\\\/inner.txt", 0, "Sub/inner.txt"},
        {"T:\\SUB\\DEEPER", 0, "Sub/Deeper"},
        {"T:\\Sub\\..\\README.TXT", 0, "README.TXT"},
        {"T:\\..\\..\\README.TXT", 0, "README.TXT"},
        {"T:\\.\\sub\\.\\deeper\\..\\inner.txt", 0, "Sub/inner.txt"},
        {"T:\\\xC9T\xC9.TXT", 0, "\xE9t\xE9.txt"},
        {"T:", 0, "."},
        {"T:\\", 0, "."},
        {"T:\\..", 0, "."},
        {"T:\\missing.txt", 0, "-"},
        {"T:\\missing.txt", 1, "missing.txt"},
        {"T:\\New.Txt", 1, "New.Txt"},         // a new file keeps its spelling
        {"T:\\readme.TXT", 1, "README.TXT"},   // an existing one is found
        {"T:\\sub\\NEW.TXT", 1, "Sub/NEW.TXT"},
        {"T:\\nofolder\\x.txt", 1, "-"},
        {"T:\\README.TXT.", 0, "README.TXT"},  // one final dot is dropped, as DOS does
        {"T:\\Sub\\inner.txt.", 0, "Sub/inner.txt"},
        {"T:\\NEWFILE.", 1, "NEWFILE"},
        {"T:\\README.TXT..", 0, "-"},
        {"T:\\Sub\\.", 0, "Sub"},
        {"T:\\README.TXT\\x", 0, "-"},
        {"Q:\\x", 0, "-"},  // no folder for Q:
        {"1:\\x", 0, "-"},
        {"\\\\server\\share\\x", 0, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " create " << c.create);
        EXPECT_EQ(resolve(tree, c.name, c.create), c.expected);
    }
}

TEST(DosView, HostPathRefusesAShortBuffer)
{
    Tree tree;
    const std::string name = tree.dos("README.TXT");
    const std::string host = tree.host("README.TXT");
    char buffer[4096];
    EXPECT_EQ(DosHostPath(name.c_str(), 0, buffer, host.size() + 1), static_cast<int>(host.size()));
    EXPECT_EQ(DosHostPath(name.c_str(), 0, buffer, host.size()), -1);
    EXPECT_EQ(DosHostPath(name.c_str(), 0, nullptr, 0), -1);
    EXPECT_EQ(DosHostPath(nullptr, 0, buffer, sizeof buffer) >= 0, true);  // null is the current directory
}

TEST(DosView, DrivesComeFromTheSettings)
{
    Tree tree;
    EXPECT_STREQ(DosDriveFolder('T'), tree.root().c_str());
    EXPECT_STREQ(DosDriveFolder('t'), tree.root().c_str());
    EXPECT_EQ(DosDriveFolder('Q'), nullptr);
    EXPECT_EQ(DosDriveFolder('@'), nullptr);
    EXPECT_STREQ(DosDriveFolder('C'), "/");
    char out[16];
    EXPECT_EQ(DosCurrentDirectory('Q', out, sizeof out), -1);
    EXPECT_EQ(DosCurrentDirectory('[', out, sizeof out), -1);

    // A relative setting is no folder: the letter stays missing.
    setenv("KOLTRA_DRIVE_R", "relative/path", 1);
    setenv("KOLTRA_DRIVE_S", (tree.root() + "//Sub/").c_str(), 1);
    DosViewReload();
    EXPECT_EQ(DosDriveFolder('R'), nullptr);
    EXPECT_STREQ(DosDriveFolder('S'), (tree.root() + "/Sub").c_str());
    unsetenv("KOLTRA_DRIVE_R");
    unsetenv("KOLTRA_DRIVE_S");
    DosViewReload();
}

TEST(DosView, TheWorkingDirectoryNamesTheCurrentDrive)
{
    Tree tree;
    setenv("KOLTRA_DRIVE_U", tree.host("Sub").c_str(), 1);
    DosViewReload();
    struct Case {
        const char *cwd;  // below the tree's root; null for the host's root
        char drive;
        const char *directory;
        const char *relative;  // where "inner.txt" then leads
    } cases[] = {
        {"", 'T', "\\", "-"},
        {"Sub", 'U', "\\", "Sub/inner.txt"},  // the longest folder wins
        {"Sub/Deeper", 'U', "\\Deeper", "-"},
        {nullptr, 'C', "\\", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cwd ? c.cwd : "/");
        WorkingDirectory cwd(c.cwd ? tree.host(c.cwd) : "/");
        EXPECT_EQ(DosCurrentDrive(), c.drive);
        char out[4096];
        const int n = DosCurrentDirectory(c.drive, out, sizeof out);
        EXPECT_STREQ(out, c.directory);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.directory)));
        if (c.drive != 'T') {  // every other drive stands at its root
            EXPECT_EQ(DosCurrentDirectory('T', out, sizeof out), 1);
        }
        EXPECT_EQ(resolve(tree, "inner.txt", 0), c.relative);
    }
    {
        WorkingDirectory cwd(tree.host("Sub/Deeper"));
        EXPECT_EQ(resolve(tree, "..\\INNER.TXT", 0), "Sub/inner.txt");
        EXPECT_EQ(resolve(tree, "T:..\\..\\README.TXT", 0), "README.TXT");  // T: stands at its root
        EXPECT_EQ(resolve(tree, "\\README.TXT", 0), "-");                   // the root of U:
        EXPECT_EQ(resolve(tree, "\\INNER.TXT", 0), "Sub/inner.txt");
        char out[4];
        EXPECT_EQ(DosCurrentDirectory('U', out, sizeof out), -1);  // "\Deeper" does not fit
    }
    // C: wins a tie.
    setenv("KOLTRA_DRIVE_C", tree.root().c_str(), 1);
    DosViewReload();
    {
        WorkingDirectory cwd(tree.root());
        EXPECT_EQ(DosCurrentDrive(), 'C');
    }
    unsetenv("KOLTRA_DRIVE_C");
    unsetenv("KOLTRA_DRIVE_U");
    DosViewReload();
}

TEST(DosView, FilesAreReadAndWrittenByDosName)
{
    Tree tree;
    const int out = DosCreate(tree.dos("OUT.BIN").c_str());
    ASSERT_GE(out, 0);
    EXPECT_EQ(DosWrite(out, "0123456789", 10), 10);
    EXPECT_EQ(DosSeek(out, 2, DOS_SEEK_SET), 2);
    EXPECT_EQ(DosWrite(out, "ab", 2), 2);
    EXPECT_EQ(DosSeek(out, 0, DOS_SEEK_END), 10);
    EXPECT_EQ(DosSeek(out, -3, DOS_SEEK_CUR), 7);
    EXPECT_EQ(DosSeek(out, 0, 7), -1);
    EXPECT_EQ(DosClose(out), 0);

    const int in = DosOpen(tree.dos("out.bin").c_str(), DOS_OPEN_READ);
    ASSERT_GE(in, 0);
    char buffer[16] = {};
    EXPECT_EQ(DosRead(in, buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "01ab456789");
    EXPECT_EQ(DosRead(in, buffer, sizeof buffer), 0);
    EXPECT_EQ(DosWrite(in, "x", 1), -1);  // opened for reading only
    EXPECT_EQ(DosClose(in), 0);
    EXPECT_EQ(DosClose(in), -1);

    // Creating an existing file by another spelling empties that file.
    const int again = DosCreate(tree.dos("Out.Bin").c_str());
    ASSERT_GE(again, 0);
    DosClose(again);
    struct stat st;
    ASSERT_EQ(stat(tree.host("OUT.BIN").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_NE(stat(tree.host("Out.Bin").c_str(), &st), 0);

    struct Refusal {
        const char *name;
        int access;
        int error;
    } refusals[] = {
        {"SUB", DOS_OPEN_READ, EISDIR},
        {"PIPE", DOS_OPEN_READ, ENXIO},  // a FIFO: refused at once, not waited on
        {"PIPE", DOS_OPEN_WRITE, ENXIO},  // no reader at the other end
        {"MISSING.TXT", DOS_OPEN_READ, ENOENT},
        {"README.TXT", 3, EINVAL},
        {"README.TXT", -1, EINVAL},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        errno = 0;
        EXPECT_EQ(DosOpen(tree.dos(r.name).c_str(), r.access), -1);
        EXPECT_EQ(errno, r.error);
    }
    EXPECT_EQ(DosOpen("Q:\\README.TXT", DOS_OPEN_READ), -1);
    EXPECT_EQ(DosCreate("T:\\NOFOLDER\\X.TXT"), -1);

    // Creating never waits, and takes only what keeps what is written.
    const int reader = open(tree.host("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    struct Creation {
        const char *name;
        int error;  // 0: created
    } creations[] = {
        {"T:\\PIPE", ENXIO},  // a FIFO, even with a reader
        {"T:\\SUB", EISDIR},
        {"C:\\DEV\\NULL", 0},
    };
    for (const Creation &c : creations) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const int fd = DosCreate(c.name);
        EXPECT_EQ(fd >= 0, c.error == 0);
        if (fd >= 0)
            DosClose(fd);
        else
            EXPECT_EQ(errno, c.error);
    }
    close(reader);
    errno = 0;
    EXPECT_EQ(DosCreate(tree.dos("PIPE").c_str()), -1);  // and without a reader
    EXPECT_EQ(errno, ENXIO);
}

}  // namespace
