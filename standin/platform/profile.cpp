// Profile files (see profile.h): each call reads the whole file, finds what it needs in
// one pass over its lines, and a write replaces the file through a temporary beside it.
#include "platform/profile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/charset.h"
#include "platform/directories.h"
#include "platform/dos_names.h"

namespace {

// ---- Lines ----------------------------------------------------------------------

// One line of the text: its characters are [begin, end), its line break [end, next).
struct Line {
    size_t begin = 0, end = 0, next = 0;
};

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(Line &line)
    {
        if (pos_ >= text_.size())
            return false;
        line.begin = pos_;
        const char *data = text_.data();
        size_t i = pos_;
        while (i < text_.size() && data[i] != '\n' && data[i] != '\r')
            ++i;
        line.end = i;
        if (i < text_.size())
            i += (data[i] == '\r' && i + 1 < text_.size() && data[i + 1] == '\n') ? 2 : 1;
        line.next = pos_ = i;
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && AnsiUpper(x) != AnsiUpper(y))
            return false;
    }
    return true;
}

// A name upper-cased, so that names equal without regard to case are equal.
std::string folded(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
    return out;
}

// What a line holds.
struct Parsed {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string_view name;   // the section's or key's name, trimmed
    std::string_view value;  // a key's value, trimmed and without matching quotes
    size_t valueStart = 0;   // offset in the text where a key's value begins
    size_t afterEquals = 0;  // offset in the text just past the key's "="
};

Parsed parse(std::string_view text, const Line &line)
{
    Parsed p;
    std::string_view content = text.substr(line.begin, line.end - line.begin);
    size_t first = 0;
    while (first < content.size() && isBlank(content[first]))
        ++first;
    if (first == content.size() || content[first] == ';')
        return p;
    if (content[first] == '[') {
        std::string_view rest = content.substr(first + 1);
        p.kind = Parsed::kSection;
        p.name = trim(rest.substr(0, rest.find(']')));
        return p;
    }
    const size_t eq = content.find('=', first);
    if (eq == std::string_view::npos)
        return p;
    p.kind = Parsed::kKey;
    p.name = trim(content.substr(first, eq - first));
    size_t start = eq + 1;
    p.afterEquals = line.begin + start;
    while (start < content.size() && isBlank(content[start]))
        ++start;
    p.valueStart = line.begin + start;
    std::string_view value = trim(content.substr(start));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    p.value = value;
    return p;
}

// Names for a list, first of each name without regard to case, gathered only until
// they fill the caller's buffer of `limit` bytes: past that the list is cut anyway, so a
// file of many thousands of names costs no more than the buffer holds.
class NameList {
public:
    explicit NameList(size_t limit) : limit_(limit) {}
    bool full() const { return bytes_ >= limit_; }
    void add(std::string_view name)
    {
        if (!full() && seen_.insert(folded(name)).second) {
            names_.push_back(name);
            bytes_ += name.size() + 1;
        }
    }
    const std::vector<std::string_view> &names() const { return names_; }

private:
    size_t limit_, bytes_ = 0;
    std::unordered_set<std::string> seen_;  // the names listed, upper-cased
    std::vector<std::string_view> names_;
};

// Where a section and a key stand in the text (the first of each name).
struct Place {
    bool sectionFound = false;
    Line header;
    size_t sectionEnd = 0;  // where the next section's header begins, or the text's end
    bool hasKeyLine = false;
    Line lastKeyLine;
    bool keyFound = false;
    Line keyLine;
    Parsed key;
};

// With `keyNames`, the keys of the section are listed into it instead of a key found.
Place locate(std::string_view text, std::string_view section, std::string_view key, NameList *keyNames = nullptr)
{
    Place place;
    place.sectionEnd = text.size();
    LineReader lines(text);
    Line line;
    bool inside = false;
    while (lines.next(line)) {
        // Only lines that may open a section or hold a key need parsing.
        const Parsed parsed = parse(text, line);
        if (parsed.kind == Parsed::kSection) {
            if (inside) {
                place.sectionEnd = line.begin;
                break;
            }
            if (sameName(parsed.name, section)) {
                inside = place.sectionFound = true;
                place.header = line;
            }
        } else if (inside && parsed.kind == Parsed::kKey) {
            place.hasKeyLine = true;
            place.lastKeyLine = line;
            if (keyNames) {
                keyNames->add(parsed.name);
                if (keyNames->full())
                    break;
            } else if (!place.keyFound && sameName(parsed.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
                place.key = parsed;
                break;  // a read or a write needs nothing more
            }
        }
    }
    return place;
}

void listSections(std::string_view text, NameList &names)
{
    LineReader lines(text);
    Line line;
    while (!names.full() && lines.next(line)) {
        const Parsed parsed = parse(text, line);
        if (parsed.kind == Parsed::kSection)
            names.add(parsed.name);
    }
}

// ---- Results into the caller's buffer ------------------------------------------------

int copyText(std::string_view value, char *buffer, int size)
{
    const size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
    if (n > 0)
        std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int copyList(const std::vector<std::string_view> &names, char *buffer, int size)
{
    std::string list;
    for (std::string_view n : names) {
        list.append(n);
        list.push_back(0);
    }
    const size_t counted = list.size();
    list.push_back(0);
    if (list.size() == 1)
        list.push_back(0);  // an empty list still ends in two 0 bytes
    if (list.size() <= static_cast<size_t>(size)) {
        std::memcpy(buffer, list.data(), list.size());
        return static_cast<int>(counted);
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, list.data(), static_cast<size_t>(size));
    buffer[size - 2] = buffer[size - 1] = 0;
    return size - 2;
}

// ---- Files ---------------------------------------------------------------------

// The largest profile file read or written. The originals held at most 64 KB; a file
// far past that is not a profile file, and reading it whole would cost its size in
// memory at every call.
constexpr off_t kMaxProfileBytes = 16 << 20;

bool resolve(const char *fileName, bool create, std::string &path)
{
    if (!fileName || !*fileName) {
        errno = EINVAL;
        return false;
    }
    if (std::strpbrk(fileName, "\\/:"))
        return dosview::hostPath(fileName, create, path);
    char directory[256];
    const uint16_t n = GetWindowsDirectory(directory, sizeof directory);
    if (n == 0 || n >= sizeof directory) {
        errno = ENOENT;
        return false;
    }
    std::string dosName(directory, n);
    if (dosName.back() != '\\')
        dosName += '\\';
    dosName += fileName;
    return dosview::hostPath(dosName.c_str(), create, path);
}

// Closes `fd` without letting close() replace the errno that explains a failure.
void closeKeepingErrno(int fd)
{
    const int saved = errno;
    close(fd);
    errno = saved;
}

// The whole content of the open regular file `fd` (its size in `st`), read from the
// start. False with errno set: EFBIG past kMaxProfileBytes, or the read's own error.
// Reading stops at the first read of 0 bytes, whatever the size said.
bool readAll(int fd, const struct stat &st, std::string &text)
{
    if (st.st_size > kMaxProfileBytes) {
        errno = EFBIG;
        return false;
    }
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (have > static_cast<size_t>(kMaxProfileBytes)) {  // it grew past the limit while read
                errno = EFBIG;
                return false;
            }
            text.resize(have + 4096);
        }
        const ssize_t r = pread(fd, text.data() + have, text.size() - have, static_cast<off_t>(have));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        have += static_cast<size_t>(r);
    }
    text.resize(have);
    return true;
}

// Waits for an advisory lock on `fd`; writers of one file take it exclusive, readers
// shared, so that a reader never sees a file rewritten in place half done.
bool lockFile(int fd, int operation)
{
    while (flock(fd, operation) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool readFile(const std::string &path, std::string &text)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is then refused as
    // not a regular file. A regular file reads the same either way.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ok = false;
    }
    ok = ok && lockFile(fd, LOCK_SH) && readAll(fd, st, text);
    closeKeepingErrno(fd);
    return ok;
}

bool writeAll(int fd, std::string_view bytes, off_t at)
{
    while (!bytes.empty()) {
        const ssize_t w = pwrite(fd, bytes.data(), bytes.size(), at);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return false;
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(w));
        at += w;
    }
    return true;
}

// The file a path leads to through symbolic links in its last component. A dangling
// link gives the path it names, so that a write creates the file there and the link
// stays a link.
bool followLinks(std::string &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/')
            target = path.substr(0, path.rfind('/') + 1) + target;
        path = std::move(target);
    }
    errno = ELOOP;
    return false;
}

// The temporary a write goes through, beside the file. Writers of one file are
// serialised by the lock, so one fixed name serves them all, and a temporary left by a
// writer that was killed is simply taken over by the next write.
std::string temporaryName(const std::string &path) { return path + ".~wr"; }

// Replaces the file by `text` through a temporary beside it, written whole, flushed,
// given the file's owner and mode, then renamed over it: readers see the old file or
// the new one. False with errno 0 when the folder takes no new file or the owner cannot
// be kept, so that the caller rewrites the file in place instead.
bool replaceFile(const std::string &path, std::string_view text, const struct stat &st)
{
    const std::string temporary = temporaryName(path);
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            errno = 0;
        return false;
    }
    struct stat made;
    bool ok = fstat(fd, &made) == 0;
    if (ok && (made.st_uid != st.st_uid || made.st_gid != st.st_gid) && fchown(fd, st.st_uid, st.st_gid) != 0) {
        errno = 0;
        ok = false;
    }
    // After the owner: changing it clears the set-id bits.
    ok = ok && fchmod(fd, st.st_mode & 07777) == 0 && writeAll(fd, text, 0) && fsync(fd) == 0;
    // A failed close (the last bytes not written) gives its own reason; otherwise the
    // reason of the first failure stands.
    const int saved = errno;
    if (close(fd) != 0 && ok)
        ok = false;
    else if (!ok)
        errno = saved;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int reason = errno;
        unlink(temporary.c_str());
        errno = reason;
    }
    return ok;
}

// Rewrites the open file in place: for a file with several links, a file in a folder
// that takes no new file, a file whose owner a new file could not keep. What grows the
// file is written first, past its old end: a full disk or a size limit refuses it
// there, the file is cut back, and no byte of the old content has changed. Then the old
// bytes are overwritten where they lie, which takes no new room.
bool rewriteInPlace(int fd, std::string_view text, const struct stat &st)
{
    const auto old = static_cast<size_t>(st.st_size);
    if (text.size() > old && !writeAll(fd, text.substr(old), st.st_size)) {
        const int reason = errno;
        if (ftruncate(fd, st.st_size) != 0) {
            // Nothing more can be done: the old content is whole, with bytes after it.
        }
        errno = reason;
        return false;
    }
    return writeAll(fd, text.substr(0, std::min(old, text.size())), 0) &&
           (text.size() >= old || ftruncate(fd, static_cast<off_t>(text.size())) == 0) && fsync(fd) == 0;
}

// Opens the file a write changes, creating it when `mayCreate`, and locks it for
// writing. Another writer may replace the file between the open and the lock; the
// lock is then on a file no longer there, so the open is made again. -1 with errno
// set; ENOENT when the file is missing and may not be created.
int openLocked(const std::string &path, bool mayCreate, bool &created, struct stat &st)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        created = false;
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT && mayCreate) {
            fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST)
                continue;
        }
        if (fd < 0)
            return -1;
        if (fstat(fd, &st) != 0 || !lockFile(fd, LOCK_EX)) {
            closeKeepingErrno(fd);
            return -1;
        }
        struct stat now;
        if (stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            fstat(fd, &st);  // the size and links as they are under the lock
            return fd;
        }
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The line break of the text's first line; CR LF when it has none.
std::string_view lineEnd(std::string_view text)
{
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return "\r\n";
    if (text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// The text after the change; false when nothing changes.
bool edit(const std::string &text, std::string_view section, const char *key, const char *value, std::string &out)
{
    const Place place = locate(text, section, key ? trim(key) : std::string_view());
    if (!key) {
        if (!place.sectionFound)
            return false;
        out = text.substr(0, place.header.begin) + text.substr(place.sectionEnd);
        return true;
    }
    if (!value) {
        if (!place.keyFound)
            return false;
        out = text.substr(0, place.keyLine.begin) + text.substr(place.keyLine.next);
        return true;
    }
    // New lines end as the file's lines already do; CR LF in a new file or a file of one line.
    const std::string_view eol = lineEnd(text);
    const std::string newLine = std::string(trim(key)) + "=" + value + std::string(eol);
    if (place.keyFound) {
        // A value that brings blanks of its own replaces the old ones too; keeping both
        // would widen the line at every write of the same value.
        const Line &l = place.keyLine;
        const size_t from = isBlank(value[0]) ? place.key.afterEquals : place.key.valueStart;
        out = text.substr(0, from) + value + text.substr(l.end);
    } else if (place.sectionFound) {
        const Line &anchor = place.hasKeyLine ? place.lastKeyLine : place.header;
        if (anchor.next == anchor.end)  // the last line, without a line break
            out = text.substr(0, anchor.end) + std::string(eol) + newLine + text.substr(anchor.end);
        else
            out = text.substr(0, anchor.next) + newLine + text.substr(anchor.next);
    } else {
        out = text;
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += eol;
        out += "[" + std::string(section) + "]" + std::string(eol) + newLine;
    }
    return out != text;
}

bool writable(const char *section, const char *key, const char *value)
{
    std::string_view s(section);
    if (hasLineBreak(s) || s.find(']') != std::string_view::npos)
        return false;
    if (key) {
        std::string_view k = trim(key);
        if (hasLineBreak(k) || k.find('=') != std::string_view::npos || k.empty() || k.front() == '[' ||
            k.front() == ';')
            return false;
    }
    return !value || !hasLineBreak(value);
}

}  // namespace

extern "C" {

int GetPrivateProfileString(const char *section, const char *key, const char *defaultValue, char *buffer, int size,
                            const char *fileName)
{
    if (!buffer || size <= 0)
        return 0;
    std::string path, text;
    const bool readable = resolve(fileName, false, path) && readFile(path, text);
    if (!section || !key) {
        NameList names(static_cast<size_t>(size));
        if (readable && !section)
            listSections(text, names);
        else if (readable)
            locate(text, trim(section), std::string_view(), &names);
        return copyList(names.names(), buffer, size);
    }
    const Place place = readable ? locate(text, trim(section), trim(key)) : Place();
    if (place.keyFound)
        return copyText(place.key.value, buffer, size);
    std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view();
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return copyText(fallback, buffer, size);
}

int WritePrivateProfileString(const char *section, const char *key, const char *value, const char *fileName)
{
    if (!section || !writable(section, key, value)) {
        errno = EINVAL;
        return 0;
    }
    std::string path;
    if (!resolve(fileName, true, path) || !followLinks(path))
        return 0;
    // Deleting from a file that is not there changes nothing and creates nothing.
    const bool deleting = !key || !value;
    bool created = false;
    struct stat st;
    const int fd = openLocked(path, !deleting, created, st);
    if (fd < 0)
        return deleting && errno == ENOENT ? 1 : 0;
    // Held from the read to the replacement, so that writers of one file never lose
    // each other's keys.
    int ok = 0;
    std::string text, changed;
    if (!S_ISREG(st.st_mode)) {
        errno = ENXIO;
    } else if ((st.st_mode & 0222) == 0) {
        errno = EACCES;  // read-only for everyone, as a DOS read-only file: even root keeps off
    } else if (readAll(fd, st, text)) {
        if (!edit(text, trim(section), key, value, changed)) {
            ok = 1;
        } else if (st.st_nlink > 1) {
            ok = rewriteInPlace(fd, changed, st);  // a rename would split the links
        } else {
            ok = replaceFile(path, changed, st);
            if (!ok && errno == 0)
                ok = rewriteInPlace(fd, changed, st);
        }
    }
    const int reason = errno;
    if (!ok && created)
        unlink(path.c_str());  // still empty, and still ours under the lock
    close(fd);
    errno = reason;
    return ok;
}

}  // extern "C"
