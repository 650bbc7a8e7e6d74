// Inputs, outputs and the names the libraries get, for the koltra tool.
#include "cli/file_paths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "cli/support.h"
#include "platform/dos_view.h"

namespace cli {
namespace {

// Builds messages such as "cannot open data.csv: No such file or directory"; it always throws.
[[noreturn]] void fail(const std::string &what, const std::string &path, int error)
{
    throw Failure(kFailed, what + " " + path + ": " + std::strerror(error));
}

// Covers only the kinds named here; any other non-regular kind, a FIFO included, gets the general
// phrase.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Reads until end of file in 64 KiB blocks and retries reads cut short by a signal; any other
// error throws and names the path.
void readAll(int fd, std::string &out, const std::string &path)
{
    char block[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read", path, errno);
        if (n == 0)
            return;
        out.append(block, static_cast<size_t>(n));
    }
}

// Loops because write may take only part of the bytes; a write interrupted by a signal is tried
// again.
void writeAll(int fd, const char *p, size_t n, const std::string &path)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            fail("cannot write", path, errno);
        p += w, n -= static_cast<size_t>(w);
    }
}

// Copies everything of `from` (read from its start) to `to`.
void copyFile(int from, int to, const std::string &path)
{
    char block[1 << 16];
    // pread with its own offset copies from byte 0 however far earlier writes moved the file
    // position, and it leaves that position unchanged.
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(from, block, sizeof block, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read back what was written for", path, errno);
        if (n == 0)
            return;
        writeAll(to, block, static_cast<size_t>(n), path);
        at += n;
    }
}

// "a/b/c" gives "a/b", "/c" gives "/", and "c" gives ".".
std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The end of the chain of symlinks that starts at `path` (which need not exist).
std::string followLinks(std::string path)
{
    // After 40 links the chain is taken as a loop, and ELOOP is reported.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // Stops at the first name that is not a link or does not exist, so a link to a file not
        // yet created yields that file's path.
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0)
            fail("cannot follow the link", path, errno);
        std::string link(target, static_cast<size_t>(n));
        // A relative link target is resolved against the folder of the link itself.
        path = link[0] == '/' ? link : folderOf(path) + "/" + link;
    }
    fail("cannot follow the links of", path, ELOOP);
}

// Tries up to 100 names of the form "base.koltra-" plus six letters or digits; O_EXCL never opens
// a file that already exists, so EEXIST means trying another name, and any other error returns -1
// with errno set.
int openTemporary(int dir, const std::string &base, std::string &name, mode_t mode)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const char *letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + ".koltra-";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % 62];
        int fd = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string readInput(const std::string &path)
{
    std::string bytes;
    if (path == "-") {
        readAll(0, bytes, "standard input");
        return bytes;
    }
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not hang here.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open", path, errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        fail("cannot open", path, e);
    }
    // Only regular files and FIFOs are read; devices, folders and sockets are refused before any
    // read.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        close(fd);
        throw Failure(kFailed, "cannot read " + path + ": it is " + kindOf(st.st_mode) + ", not a file");
    }
    if (S_ISFIFO(st.st_mode)) {
        // Wait for a writer as any reader of a pipe does: read at once, a FIFO whose
        // writer has not yet opened it would read as empty.
        pollfd waiting{fd, POLLIN, 0};
        // Blocks until data arrives or the writer hangs up; a poll interrupted by a signal is
        // repeated.
        while (poll(&waiting, 1, -1) < 0 && errno == EINTR) {
        }
    }
    // Clears O_NONBLOCK so that readAll waits for data instead of failing with EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(st.st_mode))
        bytes.reserve(static_cast<size_t>(st.st_size));
    try {
        readAll(fd, bytes, path);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    return bytes;
}

// Picks the drive whose folder is the longest prefix of the path ending at a slash; with drive C
// at "/srv/dos", "/srv/dos/data/a.csv" becomes "C:\data\a.csv".
std::string libraryName(const std::string &hostPath)
{
    char best = 0;
    size_t bestLength = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char *folder = DosDriveFolder(letter);
        if (!folder)
            continue;
        size_t n = std::strlen(folder);
        // A drive at "/" holds every absolute path; for other drives the match must end at a slash
        // or at the path's end, so "/srv/dosx" is not held by "/srv/dos". When two folders have
        // the same length, the earlier letter is kept.
        bool holds = !std::strcmp(folder, "/") ? hostPath[0] == '/'
                                               : hostPath.compare(0, n, folder) == 0 && (hostPath.size() == n || hostPath[n] == '/');
        if (holds && (best == 0 || n > bestLength))
            best = letter, bestLength = n;
    }
    if (!best)
        throw Failure(kFailed, "no drive of the DOS view holds " + hostPath + " (see KOLTRA_DRIVE_C)");
    // A drive at "/" keeps the path's leading slash, which becomes the root backslash.
    std::string rest = hostPath.substr(std::strcmp(DosDriveFolder(best), "/") ? bestLength : 0);
    if (rest.find('\\') != std::string::npos)
        throw Failure(kFailed, "cannot hand " + hostPath + " to the library: a backslash in a name reads as a separator");
    std::string name = std::string(1, best) + ":";
    for (char ch : rest)
        name += ch == '/' ? '\\' : ch;
    // A path equal to the drive's folder gives "C:", which is made "C:\" so that it names the
    // root.
    if (name.size() == 2)
        name += '\\';
    return name;
}

// realpath resolves links, "." and "..", and it requires the path to exist.
std::string canonicalPath(const std::string &path)
{
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        fail("cannot find", path, errno);
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Gives in-memory bytes a name the library can open: its descriptor's /proc/self/fd path, mapped
// through libraryName.
MemoryFile::MemoryFile(std::string_view bytes, const std::string &file)
{
    fd_ = memfd_create("koltra-input", MFD_CLOEXEC);
    if (fd_ < 0)
        fail("cannot hold", file, errno);
    try {
        writeAll(fd_, bytes.data(), bytes.size(), file);
    } catch (...) {
        close(fd_);
        throw;
    }
    name_ = cli::libraryName("/proc/self/fd/" + std::to_string(fd_));
}

MemoryFile::~MemoryFile() { close(fd_); }

// Reads from offset 0 with pread, so it returns whatever has been written since, by anyone,
// whatever the file position is.
std::string MemoryFile::contents() const
{
    std::string bytes;
    struct stat st;
    if (fstat(fd_, &st) == 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char block[1 << 16];
    for (off_t at = 0;;) {
        ssize_t n = pread(fd_, block, sizeof block, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read back", "a memory file", errno);
        if (n == 0)
            return bytes;
        bytes.append(block, static_cast<size_t>(n));
        at += n;
    }
}

// "-" means standard output, and character devices and FIFOs are written directly; a regular or
// new file is written to a temporary file in the same folder as the link's final target, and it
// takes the target's place only at commit.
Output::Output(const std::string &path) : name_(path)
{
    if (path == "-") {
        fd_ = 1, inPlace_ = true;
        return;
    }
    // Following links first means the rename replaces the file a link points to, not the link
    // itself.
    const std::string target = followLinks(path);
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        fail("cannot write", path, errno);
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        fd_ = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0)
            fail("cannot open", path, errno);
        inPlace_ = true;
        return;
    }
    if (exists && !S_ISREG(st.st_mode))
        throw Failure(kFailed, "will not replace " + path + ": it is " + kindOf(st.st_mode) + ", not a file");
    dir_ = open(folderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0)
        fail("cannot write", path, errno);
    base_ = baseOf(target);
    const mode_t mode = exists ? (st.st_mode & 07777) : 0666;  // open() applies the umask to a new file
    // An existing file's copy starts as 0600, and its mode is set exactly after the owner; fchmod
    // is not subject to the umask.
    fd_ = openTemporary(dir_, base_, temp_, exists ? 0600 : mode);
    if (fd_ < 0) {
        temp_.clear();
        fail("cannot create a file beside", path, errno);
    }
    if (exists) {
        // A file with several hard links gets its new contents copied in, so every link sees them.
        linked_ = st.st_nlink > 1;
        // Where the owner cannot be given to a new file, the finished file is copied
        // into the old one instead of replacing it.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd_, st.st_uid, st.st_gid) != 0)
            linked_ = true;
        // Done after fchown, which can clear set-user-ID and set-group-ID bits.
        if (fchmod(fd_, mode) != 0)
            fail("cannot keep the mode of", path, errno);
    }
}

// An uncommitted temporary file is removed, and descriptors 0 to 2 are never closed.
Output::~Output()
{
    if (memory_ >= 0)
        close(memory_);
    if (fd_ > 2)
        close(fd_);
    if (!committed_ && !temp_.empty())
        unlinkat(dir_, temp_.c_str(), 0);
    if (dir_ >= 0)
        close(dir_);
}

bool Output::toTerminal() const { return isatty(fd_); }

void Output::write(std::string_view bytes) { writeAll(fd_, bytes.data(), bytes.size(), name_); }

std::string Output::libraryTarget() { return libraryName(hostTarget()); }

// Written-in-place outputs are given to the library as a memory file, which commit copies out;
// later calls return the same memory file.
std::string Output::hostTarget()
{
    if (memory_ >= 0)
        return "/proc/self/fd/" + std::to_string(memory_);
    int fd = fd_;
    if (inPlace_) {
        memory_ = memfd_create("koltra-output", MFD_CLOEXEC);
        if (memory_ < 0)
            fail("cannot make room for", name_, errno);
        fd = memory_;
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

// Measures the memory file when there is one, otherwise fd_; returns -1 if fstat fails.
long long Output::writtenSize() const
{
    struct stat st;
    if (fstat(memory_ >= 0 ? memory_ : fd_, &st) != 0)
        return -1;
    return st.st_size;
}

// The order is: copy the memory file out, flush to disk, then either copy into the old file
// (linked_) or close and rename over it.
void Output::commit()
{
    if (memory_ >= 0)
        copyFile(memory_, fd_, name_);
    if (inPlace_) {
        committed_ = true;
        return;
    }
    if (fsync(fd_) != 0)
        fail("cannot write", name_, errno);
    if (linked_) {
        int target = openat(dir_, base_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (target < 0)
            fail("cannot write", name_, errno);
        try {
            copyFile(fd_, target, name_);
        } catch (...) {
            close(target);
            throw;
        }
        if (close(target) != 0)
            fail("cannot write", name_, errno);
        return;  // the destructor removes the temporary file
    }
    if (close(fd_) != 0) {
        // Set to -1 before throwing so that the destructor does not close the descriptor a second
        // time.
        fd_ = -1;
        fail("cannot write", name_, errno);
    }
    fd_ = -1;
    // The rename replaces the target in one step; if it fails, committed_ stays false and the
    // destructor removes the temporary file.
    if (renameat(dir_, temp_.c_str(), dir_, base_.c_str()) != 0)
        fail("cannot replace", name_, errno);
    committed_ = true;
}

}  // namespace cli
