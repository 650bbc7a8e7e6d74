// INIFILEGETSTRING and INIFILEPUTSTRING through the library: real INI files from Debian
// packages read key by key and rewritten one key at a time, the 299-byte limit, lists
// of names, and the change notice for WIN.INI.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "koltra.h"
#include "platform/windows.h"
#include "support/host.h"
#include "support/temp_drive.h"

namespace {

using temp_drive::Drive;
using testing_support::take;

// Splits on LF only. The text after the last LF is always kept, so "a\n" gives {"a", ""} and the
// before-and-after line counts compare like for like.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    lines.push_back(text.substr(start));
    return lines;
}

// The names in a list of names, each ended by a 0 byte.
std::vector<std::string> names(const std::string &list)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == 0) {
            out.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    // Text after the last 0 byte is dropped, so a list cut off in mid-name yields only its
    // complete names.
    return out;
}

// Trims spaces and tabs only; a line that is all blanks becomes "".
std::string trimmed(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A plain reading of an INI file (LF line ends, ';' comments, no duplicates) to check
// the library against: every key with its line number and value, in file order.
struct Entry {
    std::string section, key, value;
    size_t line;
};
// Keys before the first section are skipped, and so are lines without '='. A value wrapped in
// matching quotes loses them, so k = "a b" gives a b. Entry::line is the zero-based index into
// lines, the same index used later to compare the rewritten file.
std::vector<Entry> plainEntries(const std::vector<std::string> &lines)
{
    std::vector<Entry> out;
    std::string section;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            section = trimmed(t.substr(1, t.find(']') - 1));
            inSection = true;
        } else if (inSection && t.find('=') != std::string::npos) {
            std::string value = trimmed(t.substr(t.find('=') + 1));
            if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                value = value.substr(1, value.size() - 2);
            out.push_back({section, trimmed(t.substr(0, t.find('='))), value, i});
        }
    }
    return out;
}

// Returns "" when the file cannot be opened; the ASSERT below catches that.
std::string readHost(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProfileExports, RealFilesReadKeyByKeyAndRewrittenOneKeyAtATime)
{
    // From the php8.2-common and samba-common packages.
    for (const char *source : {"/usr/lib/php/8.2/php.ini-production", "/usr/share/samba/smb.conf"}) {
        SCOPED_TRACE(source);
        const std::string original = readHost(source);
        ASSERT_FALSE(original.empty()) << "missing package file";
        Drive d;
        d.write("REAL.INI", original);
        // The file was written as REAL.INI but is opened as real.ini, so every lookup below also
        // shows that the DOS name matches the host file regardless of case.
        const std::string file = d.dos("real.ini");
        const std::vector<std::string> lines = splitLines(original);
        const std::vector<Entry> expected = plainEntries(lines);
        ASSERT_GT(expected.size(), 30u);

        // Key by key.
        for (const Entry &e : expected) {
            SCOPED_TRACE(e.section + " / " + e.key);
            // The expected value is cut to 299 bytes, the most a read returns.
            EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), e.section.c_str(), e.key.c_str())), e.value.substr(0, 299));
        }
        // The lists of names: every name followed by a 0 byte, cut to 298 bytes when longer
        // than the 300-byte buffer takes with its final 0 byte.
        auto cut = [](const std::string &list) { return list.size() + 1 > 300 ? list.substr(0, 298) : list; };
        // Collects section names from every '[' line in file order, each ended by a 0 byte. With
        // cut, a 320-byte list is expected as 298 bytes, while a 299-byte list (300 with the final
        // 0) is kept whole.
        std::string sections;
        for (const std::string &line : lines)
            if (trimmed(line)[0] == '[')
                sections += trimmed(trimmed(line).substr(1, trimmed(line).find(']') - 1)) + '\0';
        // A null section asks for the list of sections; a null key with a section asks for its
        // keys.
        EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), nullptr, nullptr)), cut(sections));
        for (const std::string &section : names(sections)) {
            SCOPED_TRACE(section);
            std::string keys;
            for (const Entry &e : expected)
                if (e.section == section)
                    keys += e.key + '\0';
            EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), section.c_str(), nullptr)), cut(keys));
        }

        // One key changed at a time: the file differs in that key's line only.
        for (size_t i = 0; i < expected.size(); i += 7) {
            const Entry &e = expected[i];
            SCOPED_TRACE(e.section + " / " + e.key);
            d.write("REAL.INI", original);
            const std::string value = "changed " + std::to_string(i);
            // -1 is the success value of INIFILEPUTSTRING.
            ASSERT_EQ(INIFILEPUTSTRING(file.c_str(), e.section.c_str(), e.key.c_str(), value.c_str()), -1);
            EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), e.section.c_str(), e.key.c_str())), value);
            const std::vector<std::string> after = splitLines(d.read("REAL.INI"));
            // The key is rewritten in place: no line is added or removed, so every other line must
            // stay byte for byte the same.
            ASSERT_EQ(after.size(), lines.size());
            for (size_t n = 0; n < lines.size(); ++n) {
                if (n != e.line) {
                    ASSERT_EQ(after[n], lines[n]) << "line " << n + 1;
                }
            }
            EXPECT_NE(after[e.line], lines[e.line]);
            // The text before '=' is kept, which includes the key name and its spacing.
            EXPECT_EQ(after[e.line].substr(0, after[e.line].find('=')), lines[e.line].substr(0, lines[e.line].find('=')));
        }
    }
}

TEST(ProfileExports, ValuesUpTo299BytesAndListsWithTheirZeroBytes)
{
    Drive d;
    const std::string file = d.dos("LONG.INI");
    ASSERT_EQ(INIFILEPUTSTRING(file.c_str(), "S", "long", std::string(400, 'x').c_str()), -1);
    ASSERT_EQ(INIFILEPUTSTRING(file.c_str(), "S", "short", "y"), -1);
    // 400 bytes were written but only 299 are read back.
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), "S", "long")), std::string(299, 'x'));
    // Section and key names match regardless of case.
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), "s", "SHORT")), "y");
    // Keys are listed in the order they were written, each ended by a 0 byte.
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), "S", nullptr)), std::string("long\0short\0", 11));
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), nullptr, nullptr)), std::string("S\0", 2));
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), "S", "none")), "");
    EXPECT_EQ(take(INIFILEGETSTRING(d.dos("NONE.INI").c_str(), "S", "long")), "");
    // Deleting with null pointers.
    EXPECT_EQ(INIFILEPUTSTRING(file.c_str(), "S", "long", nullptr), -1);
    EXPECT_EQ(take(INIFILEGETSTRING(file.c_str(), "S", nullptr)), std::string("short\0", 6));
    // A null key deletes the whole section; S was the only one, so the file ends up empty.
    EXPECT_EQ(INIFILEPUTSTRING(file.c_str(), "S", nullptr, nullptr), -1);
    EXPECT_EQ(d.read("LONG.INI"), "");
    // The folder does not exist, so the write fails and returns 0.
    EXPECT_EQ(INIFILEPUTSTRING(d.dos("NOFOLDER\\X.INI").c_str(), "S", "k", "v"), 0);
}

// What a window saw of WM_WININICHANGE.
struct Notices {
    int count = 0;
    // 0xBEEF is a sentinel, so a notice that carries wParam 0 can be told apart from no notice at
    // all.
    uint16_t wParam = 0xBEEF;
    std::string section;
} notices;

// lParam carries the section name or null; "(none)" records the null case.
int32_t recordNotice(uint16_t, uint16_t message, uint16_t wParam, intptr_t lParam)
{
    if (message == WM_WININICHANGE) {
        ++notices.count;
        notices.wParam = wParam;
        notices.section = lParam ? reinterpret_cast<const char *>(lParam) : "(none)";
    }
    return 0;
}

TEST(ProfileExports, ChangesToWinIniAreAnnounced)
{
    struct Case {
        std::string name;  // below the drive's root, or a bare name
        bool announced;
    } cases[] = {
        {"win.ini", true},     {"WIN.INI", true},      {"Win.Ini", true},          {"WINDOWS\\WIN.INI", true},
        {"OLDWIN.INI", true},  {"win.ini.bak", true},  {"MYAPP.INI", false},       {"WIN.IN", false},
        {"W_IN.INI", false},   {"NOFOLDER\\WIN.INI", true},  // announced though the write fails
    };
    Drive d;
    const uint16_t first = PlatformRegisterWindow("First", recordNotice);
    const uint16_t second = PlatformRegisterWindow("Second", recordNotice);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is written once as a path on the drive and once as a bare name. The bare form
        // is skipped for names with a backslash.
        for (bool bare : {false, true}) {
            if (bare && c.name.find('\\') != std::string::npos)
                continue;
            notices = Notices();
            const std::string file = bare ? c.name : d.dos(c.name);
            const int16_t ok = INIFILEPUTSTRING(file.c_str(), "Colors", "Back", "1");
            EXPECT_EQ(ok, c.name.find("NOFOLDER") == std::string::npos ? -1 : 0);
            // Two windows are registered, so a count of 2 means the notice went once to each.
            EXPECT_EQ(notices.count, c.announced ? 2 : 0);  // each window once
            if (c.announced) {
                EXPECT_EQ(notices.wParam, 0);
                EXPECT_EQ(notices.section, "Colors");
            }
        }
    }
    PlatformDestroyWindow(first);
    PlatformDestroyWindow(second);
}

// A window procedure that changes errno, as any call it makes may.
int32_t clobberErrno(uint16_t, uint16_t, uint16_t, intptr_t)
{
    // Registered as a window, so the WIN.INI notice runs it after the failed write. The WIN.INI
    // case then checks that errno still holds the write's reason rather than EINTR.
    errno = EINTR;
    return 0;
}

TEST(ProfileExports, AFailedWriteLeavesTheReasonInErrno)
{
    Drive d;
    namespace fs = std::filesystem;
    d.write("RO.INI", "[S]\nk=1\n");
    fs::permissions(d.host("RO.INI"), fs::perms(0444));
    d.write("WIN.INI", "[S]\nk=1\n");
    fs::permissions(d.host("WIN.INI"), fs::perms(0444));
    fs::create_directory(d.host("FOLDER.INI"));
    d.write("BIG.INI", "");
    // The file becomes 16 MiB plus one byte, 16,777,217 bytes, which the write refuses with EFBIG.
    fs::resize_file(d.host("BIG.INI"), (16 << 20) + 1);
    const uint16_t window = PlatformRegisterWindow("Clobber", clobberErrno);
    struct Case {
        const char *name;
        int reason;
    } cases[] = {
        {"NOFOLDER\\A.INI", ENOENT}, {"RO.INI", EACCES}, {"WIN.INI", EACCES},  // the notice keeps it
        {"FOLDER.INI", EISDIR},      {"BIG.INI", EFBIG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // errno is cleared first so that the value checked was set by this call.
        errno = 0;
        EXPECT_EQ(INIFILEPUTSTRING(d.dos(c.name).c_str(), "S", "k", "2"), 0);
        EXPECT_EQ(errno, c.reason);
    }
    PlatformDestroyWindow(window);
}

}  // namespace
