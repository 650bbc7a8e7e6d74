// The DOS view's drives, name resolution and file access (see dos_view.h).
//
// Drive folders are read from KOLTRA_DRIVE_A..Z when the library loads and kept in
// their canonical form (symbolic links resolved where the folder exists), so that the
// working directory, which the host reports canonically, can be found below one of
// them. The current drive and directory follow the working directory at each call.
#include "platform/dos_view.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <algorithm>

#include "platform/dos_names.h"

namespace {

constexpr int kDrives = 26;

// Host folder per drive; "" for the host's root (so that joining adds one "/"), and
// `mapped` false for a missing drive.
struct Drive {
    bool mapped = false;
    std::string folder;
};
Drive drives[kDrives];

bool isSeparator(char c) { return c == '\\' || c == '/'; }

int driveIndex(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

// An absolute folder without repeated or trailing "/"; "" stands for "/".
std::string tidyFolder(const char *value)
{
    std::string out;
    for (const char *p = value; *p; ++p)
        if (*p != '/' || out.empty() || out.back() != '/')
            out += *p;
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

void loadDrives()
{
    for (int d = 0; d < kDrives; ++d) {
        drives[d] = Drive();
        const char name[] = {'K', 'O', 'L', 'T', 'R', 'A', '_', 'D', 'R', 'I', 'V', 'E', '_', char('A' + d), 0};
        const char *value = getenv(name);
        if (!value || value[0] != '/') {
            if (d == 'C' - 'A')
                drives[d].mapped = true;  // the host's root
            continue;
        }
        drives[d].mapped = true;
        char *canonical = realpath(value, nullptr);
        drives[d].folder = tidyFolder(canonical ? canonical : value);
        free(canonical);
    }
}

struct Loader {
    Loader() { loadDrives(); }
} loader;

// The current drive and its directory below the drive's folder ("" at the root,
// otherwise "a/b" in host spelling). The longest folder holding the working directory
// wins, C: on a tie; C: at its root when none holds it or it cannot be read.
// The drive whose folder holds the absolute host path (the longest folder wins, C: on a
// tie), and the path below that folder ("" at its root, otherwise "a/b"); -1 when no
// drive holds it.
int driveHolding(std::string_view path, std::string *rest)
{
    int best = -1;
    size_t bestLength = 0;
    for (int d = 0; d < kDrives; ++d) {
        if (!drives[d].mapped)
            continue;
        const std::string &f = drives[d].folder;
        const bool holds = path.size() >= f.size() && path.compare(0, f.size(), f) == 0 &&
                           (path.size() == f.size() || path[f.size()] == '/');
        if (!holds)
            continue;
        if (best < 0 || f.size() > bestLength || (f.size() == bestLength && d == 'C' - 'A')) {
            best = d;
            bestLength = f.size();
        }
    }
    if (best >= 0 && rest) {
        std::string_view below = path.substr(std::min(path.size(), bestLength + 1));
        while (!below.empty() && below.back() == '/')
            below.remove_suffix(1);
        *rest = std::string(below);
    }
    return best;
}

int currentDrive(std::string *rest)
{
    char buffer[PATH_MAX];
    int found = -1;
    if (getcwd(buffer, sizeof buffer) && buffer[0] == '/')
        found = driveHolding(buffer, rest);
    if (found < 0 && rest)
        rest->clear();
    return found < 0 ? 'C' - 'A' : found;
}

// Pushes the components of `path` (separated by "\" or "/") onto `parts`, dropping
// empty ones and ".", and letting ".." drop the one before (never above the root).
void applyComponents(std::string_view path, std::vector<std::string> &parts)
{
    size_t i = 0;
    while (i < path.size()) {
        size_t j = i;
        while (j < path.size() && !isSeparator(path[j]))
            ++j;
        const std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        i = j + 1;
    }
}

// Takes a DOS name apart: its drive and its components below the drive's folder. With
// `last` given, the text after the final separator is handed back as spelled instead
// of being applied. False for a missing or invalid drive and for a network name.
bool parseName(const char *dosName, int &drive, std::vector<std::string> &parts, std::string *last)
{
    std::string_view name = dosName ? std::string_view(dosName) : std::string_view();
    drive = -1;
    if (name.size() >= 2 && name[1] == ':') {
        drive = driveIndex(name[0]);
        if (drive < 0)
            return false;
        name.remove_prefix(2);
    } else if (name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1])) {
        return false;  // a network name: no host folder stands for a server's share
    }
    parts.clear();
    const bool rooted = !name.empty() && isSeparator(name[0]);
    if (drive < 0 || !rooted) {
        // The working directory is asked only when the name needs it.
        std::string currentRest;
        const int current = currentDrive(&currentRest);
        if (drive < 0)
            drive = current;
        if (!rooted && drive == current)
            applyComponents(currentRest, parts);
    }
    if (!drives[drive].mapped)
        return false;
    // DOS reads "NAME." as NAME, a name without an extension: one final dot of the
    // last component is dropped ("\." and ".." stay what they are).
    if (!last && name.size() >= 2 && name.back() == '.' && !isSeparator(name[name.size() - 2]) &&
        name[name.size() - 2] != '.')
        name.remove_suffix(1);
    if (last) {
        size_t cut = name.size();
        while (cut > 0 && !isSeparator(name[cut - 1]))
            --cut;
        *last = std::string(name.substr(cut));
        name = name.substr(0, cut);
    }
    applyComponents(name, parts);
    return true;
}

bool isFolder(const std::string &path)
{
    struct stat st;
    return stat(path.empty() ? "/" : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string &path, struct stat *st)
{
    struct stat ignored;
    return stat(path.empty() ? "/" : path.c_str(), st ? st : &ignored) == 0;
}

// Host path of the first `count` components below the drive's folder: each taken as
// spelled when it exists, else matched without regard to case. With `create`, a last
// component without a match keeps its spelling. `st` (when given) receives what the
// path leads to; with `create` and a new last component it is left alone.
bool resolveParts(const Drive &drive, const std::vector<std::string> &parts, size_t count, bool create,
                  std::string &path, struct stat *st = nullptr)
{
    path = drive.folder;
    for (size_t i = 0; i < count; ++i)
        path += '/' + parts[i];
    if (count == 0 ? isFolder(path) && exists(path, st) : exists(path, st))
        return true;  // every component as spelled: one lookup
    path = drive.folder;
    if (!isFolder(path)) {
        errno = ENOENT;
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        std::string next = path + '/' + parts[i];
        const bool lastOne = i + 1 == count;
        if (!exists(next, lastOne ? st : nullptr)) {
            std::string match;
            if (dosview::findIgnoringCase(path.empty() ? "/" : path, parts[i], match)) {
                next = path + '/' + match;
                if (lastOne && st && !exists(next, st)) {  // a dangling link
                    errno = ENOENT;
                    return false;
                }
            } else if (!(create && lastOne)) {
                errno = ENOENT;
                return false;
            }
        }
        path = std::move(next);
    }
    return true;
}

int openResolved(const std::string &path, int flags)
{
    int fd;
    do
        fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A descriptor opened with O_NONBLOCK, kept (blocking again) when `refusalFor` of its
// file's status is 0; else closed, with errno that refusal, and -1.
template <typename RefusalFor>
int keepIf(int fd, RefusalFor refusalFor)
{
    if (fd < 0)
        return -1;
    struct stat st;
    int refusal = 0;
    if (fstat(fd, &st) != 0)
        refusal = errno;
    else if ((refusal = refusalFor(st)) == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = errno;
    if (refusal != 0) {
        close(fd);
        errno = refusal;
        return -1;
    }
    return fd;
}

}  // namespace

namespace dosview {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool findIgnoringCase(const std::string &folder, std::string_view name, std::string &match)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *e = readdir(dir)) {
        const std::string_view entry(e->d_name);
        if (entry == "." || entry == ".." || !sameIgnoringCase(entry, name))
            continue;
        if (!found || entry < std::string_view(match)) {  // byte order: string_view compares as unsigned char
            match.assign(entry);
            found = true;
        }
    }
    closedir(dir);
    return found;
}

bool locateFolder(const char *dosName, Location &where)
try {
    int drive;
    std::vector<std::string> parts;
    if (!parseName(dosName, drive, parts, &where.last))
        return false;
    where.atRoot = parts.empty();
    if (!resolveParts(drives[drive], parts, parts.size(), false, where.folder))
        return false;
    if (where.folder.empty())
        where.folder = "/";
    return true;
} catch (...) {  // out of memory
    errno = ENOMEM;
    return false;
}

bool dosNameOf(std::string_view hostPath, std::string &dosName)
try {
    if (hostPath.empty() || hostPath[0] != '/')
        return false;
    std::string rest;
    const int drive = driveHolding(hostPath, &rest);
    if (drive < 0)
        return false;
    dosName = std::string(1, static_cast<char>('A' + drive)) + ":\\" + rest;
    for (char &c : dosName)
        if (c == '/')
            c = '\\';
    return true;
} catch (...) {  // out of memory
    return false;
}

bool hostPath(const char *dosName, bool create, std::string &path, struct stat *st)
try {
    int drive;
    std::vector<std::string> parts;
    if (!parseName(dosName, drive, parts, nullptr)) {
        errno = ENOENT;
        return false;
    }
    if (!resolveParts(drives[drive], parts, parts.size(), create, path, st))
        return false;
    if (path.empty())
        path = "/";
    return true;
} catch (...) {  // out of memory
    errno = ENOMEM;
    return false;
}

}  // namespace dosview

extern "C" {

const char *DosDriveFolder(char letter)
{
    const int d = driveIndex(letter);
    if (d < 0 || !drives[d].mapped)
        return nullptr;
    return drives[d].folder.empty() ? "/" : drives[d].folder.c_str();
}

char DosCurrentDrive(void) { return static_cast<char>('A' + currentDrive(nullptr)); }

int DosCurrentDirectory(char letter, char *out, size_t size)
{
    const int d = driveIndex(letter);
    if (d < 0 || !drives[d].mapped || !out)
        return -1;
    std::string rest;
    std::string text = "\\";
    if (currentDrive(&rest) == d)
        text += rest;
    for (char &c : text)
        if (c == '/')
            c = '\\';
    if (text.size() + 1 > size)
        return -1;
    memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int DosHostPath(const char *dosName, int create, char *hostPath, size_t size)
{
    std::string path;
    if (!hostPath || !dosview::hostPath(dosName, create != 0, path))
        return -1;
    if (path.size() + 1 > size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(hostPath, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

int DosOpen(const char *dosName, int access)
{
    static const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    if (access < DOS_OPEN_READ || access > DOS_OPEN_READWRITE) {
        errno = EINVAL;
        return -1;
    }
    std::string path;
    if (!dosview::hostPath(dosName, false, path))
        return -1;
    // Without O_NONBLOCK, opening a FIFO waits for the other end, forever where no
    // one comes. The flag is taken back once the file is known to be one to keep.
    const int fd = openResolved(path, flags[access] | O_NONBLOCK);
    return keepIf(fd, [access](const struct stat &st) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (access == DOS_OPEN_READ && !S_ISREG(st.st_mode))
            return ENXIO;  // a FIFO, socket or device may never end or never answer
        return 0;
    });
}

int DosCreate(const char *dosName)
{
    std::string path;
    if (!dosview::hostPath(dosName, true, path))
        return -1;
    // Without O_NONBLOCK a FIFO with no reader would keep the writer waiting forever.
    // Only a regular file, or a character device (/dev/null, /dev/full), takes what a
    // writer makes; a FIFO, even with a reader, is refused like the rest.
    const int fd = openResolved(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK);
    return keepIf(fd, [](const struct stat &st) { return S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) ? 0 : ENXIO; });
}

int32_t DosRead(int file, void *buffer, uint32_t bytes)
{
    if (bytes > INT32_MAX)
        bytes = INT32_MAX;
    ssize_t n;
    do
        n = read(file, buffer, bytes);
    while (n < 0 && errno == EINTR);
    return static_cast<int32_t>(n);
}

int32_t DosWrite(int file, const void *buffer, uint32_t bytes)
{
    if (bytes > INT32_MAX)
        bytes = INT32_MAX;
    ssize_t n;
    do
        n = write(file, buffer, bytes);
    while (n < 0 && errno == EINTR);
    return static_cast<int32_t>(n);
}

int32_t DosSeek(int file, int32_t offset, int origin)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < DOS_SEEK_SET || origin > DOS_SEEK_END) {
        errno = EINVAL;
        return -1;
    }
    const off_t before = lseek(file, 0, SEEK_CUR);
    if (before < 0)
        return -1;
    const off_t after = lseek(file, offset, whence[origin]);
    if (after < 0)
        return -1;
    if (after > INT32_MAX) {  // a DOS position is 32 bits: stay where we were
        lseek(file, before, SEEK_SET);
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int32_t>(after);
}

int DosClose(int file) { return close(file); }

void DosViewReload(void) { loadDrives(); }

}  // extern "C"
