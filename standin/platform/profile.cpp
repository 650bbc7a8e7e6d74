// Profile files (see profile.h): each call reads the whole file, finds what it needs in
// one pass over its lines, and a write replaces the file through a temporary beside it.
#include "platform/profile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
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
    std::vector<std::string_view> keyNames;  // with `listKeys`: the keys, first of each name
};

Place locate(std::string_view text, std::string_view section, std::string_view key, bool listKeys)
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
            if (!place.keyFound && sameName(parsed.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
                place.key = parsed;
                if (!listKeys)
                    break;  // a read needs nothing more
            }
            if (listKeys) {
                bool seen = false;
                for (std::string_view n : place.keyNames)
                    seen = seen || sameName(n, parsed.name);
                if (!seen)
                    place.keyNames.push_back(parsed.name);
            }
        }
    }
    return place;
}

std::vector<std::string_view> sectionNames(std::string_view text)
{
    std::vector<std::string_view> names;
    LineReader lines(text);
    Line line;
    while (lines.next(line)) {
        const Parsed parsed = parse(text, line);
        if (parsed.kind != Parsed::kSection)
            continue;
        bool seen = false;
        for (std::string_view n : names)
            seen = seen || sameName(n, parsed.name);
        if (!seen)
            names.push_back(parsed.name);
    }
    return names;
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

bool resolve(const char *fileName, bool create, std::string &path)
{
    if (!fileName || !*fileName)
        return false;
    if (std::strpbrk(fileName, "\\/:"))
        return dosview::hostPath(fileName, create, path);
    char directory[256];
    const uint16_t n = GetWindowsDirectory(directory, sizeof directory);
    if (n == 0 || n >= sizeof directory)
        return false;
    std::string dosName(directory, n);
    if (dosName.back() != '\\')
        dosName += '\\';
    dosName += fileName;
    return dosview::hostPath(dosName.c_str(), create, path);
}

bool readFile(const std::string &path, std::string &text)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is then refused as
    // not a regular file. A regular file reads the same either way.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        text.resize(static_cast<size_t>(st.st_size));
        size_t have = 0;
        for (;;) {
            if (have == text.size())
                text.resize(have + 4096);  // the file may have grown
            const ssize_t r = read(fd, text.data() + have, text.size() - have);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                ok = r == 0;
                break;
            }
            have += static_cast<size_t>(r);
        }
        text.resize(have);
    }
    close(fd);
    return ok;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t w = write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(w));
    }
    return true;
}

// Replaces the file at `path` by `text`: a temporary file in the same folder, written
// and flushed, then renamed over it, so that readers see the old file or the new one.
bool replaceFile(const std::string &path, std::string_view text, mode_t mode)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode & 07777) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The text after the change; false when nothing changes.
bool edit(const std::string &text, std::string_view section, const char *key, const char *value, std::string &out)
{
    const Place place = locate(text, section, key ? trim(key) : std::string_view(), false);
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
    const std::string newLine = std::string(trim(key)) + "=" + value + "\r\n";
    if (place.keyFound) {
        // A value that brings blanks of its own replaces the old ones too; keeping both
        // would widen the line at every write of the same value.
        const Line &l = place.keyLine;
        const size_t from = isBlank(value[0]) ? place.key.afterEquals : place.key.valueStart;
        out = text.substr(0, from) + value + text.substr(l.end);
    } else if (place.sectionFound) {
        const Line &anchor = place.hasKeyLine ? place.lastKeyLine : place.header;
        if (anchor.next == anchor.end)  // the last line, without a line break
            out = text.substr(0, anchor.end) + "\r\n" + newLine + text.substr(anchor.end);
        else
            out = text.substr(0, anchor.next) + newLine + text.substr(anchor.next);
    } else {
        out = text;
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += "\r\n";
        out += "[" + std::string(section) + "]\r\n" + newLine;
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
    if (!section)
        return copyList(readable ? sectionNames(text) : std::vector<std::string_view>(), buffer, size);
    const Place place = readable ? locate(text, trim(section), key ? trim(key) : std::string_view(), !key)
                                 : Place();
    if (!key)
        return copyList(place.keyNames, buffer, size);
    if (place.keyFound)
        return copyText(place.key.value, buffer, size);
    std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view();
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return copyText(fallback, buffer, size);
}

int WritePrivateProfileString(const char *section, const char *key, const char *value, const char *fileName)
{
    if (!section || !writable(section, key, value))
        return 0;
    std::string path;
    if (!resolve(fileName, true, path))
        return 0;
    // Through a symbolic link, the file it names is replaced, not the link.
    if (char *real = realpath(path.c_str(), nullptr)) {
        path = real;
        free(real);
    }
    std::string text;
    mode_t mode = newFileMode();
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || !readFile(path, text))
            return 0;
        mode = st.st_mode;
    } else if (errno != ENOENT) {
        return 0;
    }
    std::string changed;
    if (!edit(text, trim(section), key, value, changed))
        return 1;
    return replaceFile(path, changed, mode) ? 1 : 0;
}

}  // extern "C"
