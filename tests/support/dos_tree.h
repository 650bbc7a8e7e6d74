// A fixture folder tree for the tests of the DOS view, the directory listing and the
// file queries, built fresh in a temporary folder and removed afterwards, with a drive
// letter pointed at it.
//
//   README.TXT      6 bytes, dated 1995-03-05 14:07:09 local time
//   AutoExec.Bat    11 bytes
//   data.txt        "lower"      DATA.TXT  "UPPER"   (two spellings of one DOS name)
//   .profile        a dotfile (hidden)
//   locked.txt      read-only (mode 0444)
//   pipe            a FIFO (system)
//   link.txt        symbolic link to README.TXT
//   dangling        symbolic link to nothing
//   empty.dat       0 bytes
//   old.txt         dated 1975-06-01
//   Sub/            a folder holding inner.txt (3 bytes) and Deeper/
#ifndef KOLTRA_TESTS_SUPPORT_DOS_TREE_H
#define KOLTRA_TESTS_SUPPORT_DOS_TREE_H

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos_view.h"

namespace dos_tree {

// Seconds since the epoch of a local date and time (TZ as the process has it).
inline time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

inline void setModified(const std::string &path, time_t when)
{
    struct timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline void writeFile(const std::string &path, const std::string &content)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

// Builds the tree and points drive `letter` at it (through the setting and the DOS
// view's reload hook); undoes both on destruction.
class Tree {
public:
    explicit Tree(char letter = 'T') : letter_(letter)
    {
        char pattern[] = "/tmp/dostreeXXXXXX";
        char *made = mkdtemp(pattern);
        root_ = made ? std::filesystem::canonical(made).string() : std::string();
        const std::string r = root_ + "/";
        writeFile(r + "README.TXT", "hello\n");
        setModified(r + "README.TXT", localTime(1995, 3, 5, 14, 7, 9));
        writeFile(r + "AutoExec.Bat", "@echo off\r\n");
        writeFile(r + "data.txt", "lower");
        writeFile(r + "DATA.TXT", "UPPER");
        writeFile(r + ".profile", "x");
        writeFile(r + "locked.txt", "ro");
        chmod((r + "locked.txt").c_str(), 0444);
        mkfifo((r + "pipe").c_str(), 0644);
        symlink("README.TXT", (r + "link.txt").c_str());
        symlink("nowhere", (r + "dangling").c_str());
        writeFile(r + "empty.dat", "");
        writeFile(r + "old.txt", "1975");
        setModified(r + "old.txt", localTime(1975, 6, 1, 12, 0, 0));
        std::filesystem::create_directories(r + "Sub/Deeper");
        writeFile(r + "Sub/inner.txt", "abc");
        setVariable(root_.c_str());
    }
    ~Tree()
    {
        setVariable(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;

    const std::string &root() const { return root_; }
    std::string host(const std::string &relative) const { return root_ + "/" + relative; }
    // "T:\" followed by `rest`.
    std::string dos(const std::string &rest) const { return std::string(1, letter_) + ":\\" + rest; }
    char letter() const { return letter_; }

private:
    void setVariable(const char *value)
    {
        const std::string name = std::string("KOLTRA_DRIVE_") + letter_;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
        DosViewReload();
    }

    char letter_;
    std::string root_;
};

// Changes the working directory for a scope.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string &path) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

private:
    std::filesystem::path previous_;
};

}  // namespace dos_tree

#endif
