// The profile reader and writer (INIFILEGETSTRING, INIFILEPUTSTRING) over any file text,
// section, key and value. Beyond surviving, checks what must hold whatever the input:
//  - a value is at most 299 bytes, and reading twice gives the same;
//  - a write that fails leaves the file as it was;
//  - a write keeps every other line byte for byte: setting a value changes at most one
//    line (the key's, up to its "=" unchanged) and adds only the key's line, the
//    section's header and a line break for a last line without one, each ending as
//    the file's first line does; deleting a key
//    takes out one key line, deleting a section a run of lines opening with a header;
//  - the value written reads back (without blanks around it and matching quotes, as
//    values are read), and writing it again leaves the file's bytes alone.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "koltra.h"

namespace {

// A folder of its own for the file, since a write replaces it by renaming.
class Folder {
public:
    Folder()
    {
        const char *tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/profile_fuzz.XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        file_ = path_ + "/FUZZ.INI";
        dosName_ = "C:" + file_;
    }
    ~Folder()
    {
        nftw(path_.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return remove(p); }, 8,
             FTW_DEPTH | FTW_PHYS);
    }
    void write(const std::string &text, bool present) const
    {
        unlink(file_.c_str());
        if (present)
            std::ofstream(file_, std::ios::binary) << text;
    }
    std::string read() const
    {
        std::ifstream in(file_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    const char *dosName() const { return dosName_.c_str(); }

private:
    std::string path_, file_, dosName_;
};

// Lines with their line breaks (LF, CR LF or CR).
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\n' && text[j] != '\r')
            ++j;
        if (j < text.size())
            j += text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n' ? 2 : 1;
        lines.push_back(text.substr(i, j - i));
        i = j;
    }
    return lines;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::string content(const std::string &line)
{
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    return line.substr(0, end);
}

bool isHeader(const std::string &line)
{
    const std::string t = trim(content(line));
    return !t.empty() && t[0] == '[';
}

// The lines both texts share at the front and at the back, as many as can be matched.
struct Change {
    size_t front = 0, back = 0;
};
Change compare(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    Change c;
    const size_t most = std::min(a.size(), b.size());
    while (c.front < most && a[c.front] == b[c.front])
        ++c.front;
    while (c.front + c.back < most && a[a.size() - 1 - c.back] == b[b.size() - 1 - c.back])
        ++c.back;
    return c;
}

// Is `after` made from `before` by taking out lines i..i+n-1, for some i where
// `opens(before[i])`?
template <class Opens>
bool removedRun(const std::vector<std::string> &before, const std::vector<std::string> &after, Opens opens)
{
    if (after.size() > before.size())
        return false;
    const size_t n = before.size() - after.size();
    size_t front = 0, back = 0;
    while (front < after.size() && before[front] == after[front])
        ++front;
    while (back < after.size() && before[before.size() - 1 - back] == after[after.size() - 1 - back])
        ++back;
    for (size_t i = after.size() - std::min(back, after.size()); i <= std::min(front, after.size()); ++i)
        if (i + n <= before.size() && n > 0 && opens(before[i]))
            return true;
    return false;
}

void checkSetValue(const std::string &before, const std::string &after, const std::string &section,
                   const std::string &key, const std::string &value)
{
    const std::vector<std::string> a = linesOf(before), b = linesOf(after);
    const Change c = compare(a, b);
    const size_t changedA = a.size() - c.front - c.back;
    fuzz::check(changedA <= 1, "setting a value changed more than one line");
    // New lines end as the file's first line does; CR LF when it has no line break.
    std::string eol = a.empty() ? "" : a[0].substr(content(a[0]).size());
    if (eol.empty())
        eol = "\r\n";
    const std::string header = "[" + trim(section) + "]" + eol, keyLine = trim(key) + "=" + value + eol;
    for (size_t i = c.front; i < b.size() - c.back; ++i) {
        const std::string &line = b[i];
        bool allowed = line == header || line == keyLine;
        if (changedA == 1) {
            const std::string &old = a[c.front];
            const std::string oldText = content(old), oldBreak = old.substr(oldText.size());
            const size_t eq = oldText.find('=');
            allowed = allowed || (oldBreak.empty() && line == old + eol) ||
                      (eq != std::string::npos && line.compare(0, eq + 1, oldText, 0, eq + 1) == 0 &&
                       line.size() >= oldBreak.size() && line.compare(line.size() - oldBreak.size(), oldBreak.size(), oldBreak) == 0);
        }
        if (!allowed)
            fuzz::fail("a line that setting a value may not make", before, line);
    }
}

std::string asRead(const std::string &value)
{
    std::string v = trim(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v.substr(0, 299);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Folder folder;
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const std::string section = in.text(), key = in.text(), value = in.text();
    // The rest of the input, 0 bytes and all, is the file; flag 4: there is no file.
    const size_t used = std::min(size, 1 + section.size() + 1 + key.size() + 1 + value.size() + 1);
    const bool present = !(flags & 4);
    const std::string file = present ? std::string(reinterpret_cast<const char *>(data) + used, size - used) : "";
    folder.write(file, present);

    const char *s = flags & 8 ? nullptr : section.c_str();
    const char *k = flags & 2 ? nullptr : key.c_str();
    const char *v = flags & 1 ? nullptr : value.c_str();

    const std::string read = fuzz::take(INIFILEGETSTRING(folder.dosName(), s, k));
    fuzz::check(read.size() <= 299, "a value longer than 299 bytes");
    fuzz::expectEqual("a second read", read, fuzz::take(INIFILEGETSTRING(folder.dosName(), s, k)));

    const int16_t written = INIFILEPUTSTRING(folder.dosName(), s, k, v);
    const std::string after = folder.read();
    if (written == 0) {
        fuzz::expectEqual("a failed write changed the file", file, after);
        HostTakeError();
        return 0;
    }
    fuzz::check(written == -1, "a write gave neither 0 nor -1");
    fuzz::check(s != nullptr, "a write without a section succeeded");
    if (!k) {
        fuzz::check(after == file || removedRun(linesOf(file), linesOf(after), isHeader),
                    "deleting a section took out more than its lines");
    } else if (!v) {
        fuzz::check(after == file || (linesOf(file).size() == linesOf(after).size() + 1 &&
                                      removedRun(linesOf(file), linesOf(after),
                                                [](const std::string &l) { return content(l).find('=') != std::string::npos; })),
                    "deleting a key took out more than its line");
    } else {
        checkSetValue(file, after, section, key, value);
        fuzz::expectEqual("the value read back", asRead(value),
                          fuzz::take(INIFILEGETSTRING(folder.dosName(), s, k)));
        fuzz::check(INIFILEPUTSTRING(folder.dosName(), s, k, v) == -1, "writing the same value again failed");
        fuzz::expectEqual("writing the same value again changed the file", after, folder.read());
    }
    HostTakeError();
    return 0;
}
