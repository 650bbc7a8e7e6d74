// ITABFILEINFO, FILEGETVERSION and FILEFINDPATH through the library: the real zlib1.dll
// builds, NE and PE files built by the version fixture, the system directory and PATH
// as places to look, and files found nowhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "koltra.h"
#include "platform/settings.h"
#include "standin/version_fixture.h"
#include "support/dos_tree.h"
#include "support/host.h"

using testing_support::lastError;
using testing_support::take;
namespace vf = version_fixture;

namespace {

// Reads lastError once before each test, so the check in TearDown covers only what the test's own
// calls raised.
class FileInfoExports : public ::testing::Test {
protected:
    void SetUp() override { lastError(); }
    // Deletes every table before counting live host strings, so strings held by leftover tables do
    // not count. Every test must end with lastError at 0.
    void TearDown() override
    {
        ITABDELETEALL();
        EXPECT_EQ(lastError(), 0);
        EXPECT_EQ(HostStringsAlive(), 0);
    }
};

// Goes through take, so the string ITABGET hands out is not left alive for TearDown's
// HostStringsAlive check.
std::string cell(KoltraTable t, int16_t line, int16_t column) { return take(ITABGET(t, line, column)); }

// An environment variable set for a scope, the platform's settings read again.
class Setting {
public:
    // Saves the old value so the destructor can put it back. Calls PlatformReadSettings after each
    // change so the library sees the new value, and the change ends with the scope.
    Setting(const char *name, const std::string &value) : name_(name)
    {
        const char *old = std::getenv(name);
        had_ = old != nullptr;
        if (old)
            old_ = old;
        setenv(name, value.c_str(), 1);
        PlatformReadSettings();
    }
    ~Setting()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
        PlatformReadSettings();
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the Setting; every use
    // passes a literal.
    const char *name_;
    // Tells an unset variable from one set to an empty value, so the destructor unsets the first
    // and restores the second.
    bool had_;
    std::string old_;
};

TEST_F(FileInfoExports, ZlibBuilds)
{
    struct Case {
        const char *name, *path;
    } cases[] = {
        {"C:\\usr\\i686-w64-mingw32\\lib\\zlib1.dll", "C:\\USR\\I686-W64-MINGW32\\LIB\\"},
        {"c:/usr/x86_64-w64-mingw32/lib/ZLIB1.DLL", "C:\\USR\\X86_64-W64-MINGW32\\LIB\\"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second name uses forward slashes and different casing, yet its Path line comes out
        // upper-cased with backslashes.
        KoltraTable t = ITABFILEINFO(c.name);
        ASSERT_NE(t, nullptr);
        // 26 lines means a version resource was read; files without one give 14, as in
        // SystemDirectoryAndPath.
        EXPECT_EQ(ITABGETNUMLINES(t), 26);
        EXPECT_EQ(ITABGETNUMCOLUMNS(t), 3);
        EXPECT_EQ(cell(t, 1, 2), "ZLIB1.DLL");
        EXPECT_EQ(cell(t, 2, 2), c.path);
        EXPECT_EQ(cell(t, 7, 2), "DLL");
        EXPECT_EQ(cell(t, 7, 3), "2.0");
        EXPECT_EQ(cell(t, 10, 2), "English (United States)");
        EXPECT_EQ(cell(t, 10, 3), "1033");
        EXPECT_EQ(cell(t, 14, 1), "Attr");
        EXPECT_EQ(cell(t, 15, 1), "CompanyName");
        EXPECT_EQ(cell(t, 18, 2), "zlib data compression library");
        EXPECT_EQ(cell(t, 19, 2), "zlib1.dll");
        EXPECT_EQ(cell(t, 22, 2), "zlib");
        EXPECT_EQ(cell(t, 11, 2), std::to_string(FILEGETSIZE(c.name)));

        // FileVersion "a.b.c" with Ver1 "a.b" and Ver2 "c.0": c shifted three places.
        const std::string ver1 = cell(t, 3, 2), ver2 = cell(t, 4, 2), text = cell(t, 21, 2);
        // FileVersion must start with Ver1 and a dot; the rest must be Ver2's first number.
        ASSERT_EQ(text.rfind(ver1 + ".", 0), 0u) << text;
        const std::string third = text.substr(ver1.size() + 1);
        ASSERT_EQ(ver2, third + ".0");
        // Keeps 3 - size from wrapping around as a size_t below. For example, FileVersion 4.5.13
        // gives Ver1 "4.5", Ver2 "13.0" and a condensed version of "4.5" + "0" + "13" = "4.5013".
        ASSERT_LT(third.size(), 4u);
        EXPECT_EQ(take(FILEGETVERSION(c.name)), ver1 + std::string(3 - third.size(), '0') + third);
        EXPECT_EQ(take(FILEFINDPATH(c.name)), std::string(c.path) + "ZLIB1.DLL");
        ITABDELETE(&t);
    }
}

TEST_F(FileInfoExports, VersionArithmeticOfBuiltFiles)
{
    dos_tree::Tree tree;
    struct Case {
        const char *file;
        bool ne;
        uint32_t fileMS, fileLS;
        const char *ver1, *ver2, *condensed;
    } cases[] = {
        {"A.DRV", true, 0x0003000A, 0x00000067, "3.10", "0.103", "3.10000103"},
        {"B.DRV", true, 0x0003000A, 0x00010000, "3.10", "1.0", "3.10001"},
        {"C.DRV", true, 0x0003000A, 0x00000000, "3.10", "0.0", "3.10"},
        {"D.DLL", false, 0x00010002, 0x000D0000, "1.2", "13.0", "1.2013"},
        {"E.DLL", false, 0x00000000, 0x04D2162E, "0.0", "1234.5678", "0.012345678"},
        {"F.DLL", false, 0xFFFFFFFF, 0xFFFFFFFF, "65535.65535", "65535.65535", "65535.655356553565535"},
    };
    const int32_t tablesBefore = ITABUSED();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        vf::Fixed f;
        f.fileMS = c.fileMS;
        f.fileLS = c.fileLS;
        const vf::Node tree16 = vf::standardTree(f, {{u"CompanyName", u"Acme"}});
        // NE images carry the 16-bit block and PE images the 32-bit one, both built from the same
        // tree, so one expected row serves both kinds.
        const vf::Bytes image = c.ne ? vf::neFile(vf::block16(tree16)).bytes : vf::peFile(vf::block32(tree16), true).bytes;
        dos_tree::writeFile(tree.host(c.file), std::string(image.begin(), image.end()));
        const std::string name = tree.dos(c.file);
        KoltraTable t = ITABFILEINFO(name.c_str());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(cell(t, 3, 2), c.ver1);
        EXPECT_EQ(cell(t, 4, 2), c.ver2);
        // The fixture's default Fixed has type 3 and subtype 4; only fileMS and fileLS change per
        // case.
        EXPECT_EQ(cell(t, 7, 2), "Driver Display");
        EXPECT_EQ(cell(t, 15, 2), "Acme");
        ITABDELETE(&t);
        EXPECT_EQ(take(FILEGETVERSION(name.c_str())), c.condensed);
        EXPECT_EQ(take(FILEFINDPATH(name.c_str())), tree.dos(c.file));
    }
    // ITABFILEINFO's table is deleted above, and FILEGETVERSION and FILEFINDPATH must not leave
    // tables of their own.
    EXPECT_EQ(ITABUSED(), tablesBefore);  // the exports' own tables are gone
}

TEST_F(FileInfoExports, SystemDirectoryAndPath)
{
    dos_tree::Tree tree;
    // The system directory is SUB, and PATH starts with a drive that does not exist; later entries
    // must still be searched.
    const Setting system("KOLTRA_SYSDIR", tree.dos("SUB"));
    const Setting path("PATH", "Q:\\NOWHERE;" + tree.dos("Sub\\Deeper") + ";" + tree.dos(""));
    struct Case {
        const char *name;
        std::string found;
    } cases[] = {
        {"inner.txt", tree.dos("SUB\\INNER.TXT")},   // in the system directory
        {"readme.txt", tree.dos("README.TXT")},      // along PATH
        {"AutoExec.Bat", tree.dos("AUTOEXEC.BAT")},
        {"nowhere.txt", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(take(FILEFINDPATH(c.name)), c.found);
    }
    // A FIFO is listed (as a system file) but is no executable to read.
    KoltraTable pipe = ITABFILEINFO(tree.dos("pipe").c_str());
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(cell(pipe, 1, 2), "PIPE");
    EXPECT_EQ(cell(pipe, 3, 2), "0.");
    ITABDELETE(&pipe);

    KoltraTable t = ITABFILEINFO("readme.txt");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ITABGETNUMLINES(t), 14);
    EXPECT_EQ(cell(t, 3, 2), "0.");
    // Without a resource, Ver2 is "0.0" followed by the Date and Time lines. For example, date
    // 19950305 and time "140708 " give "0.019950305140708 ".
    EXPECT_EQ(cell(t, 4, 2), "0.0" + cell(t, 12, 2) + cell(t, 13, 2));
    EXPECT_EQ(cell(t, 13, 2), "140708 ");
    ITABDELETE(&t);
}

TEST_F(FileInfoExports, PathInHostFormIsSearched)
{
    // PATH as Linux sets it: colon-separated host folders, each reached through the
    // drive that holds it.
    dos_tree::Tree tree;
    const Setting system("KOLTRA_SYSDIR", tree.dos("SUB"));
    struct Case {
        std::string path;
        const char *name;
        std::string found;
    } cases[] = {
        {"/usr/bin", "python3", "C:\\USR\\BIN\\PYTHON3"},
        {"/nonexistent:relative::" + tree.root() + "/Sub/Deeper:" + tree.root() + "/", "readme.txt",
         tree.dos("README.TXT")},
        {"/nonexistent", "readme.txt", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Set inside the loop, so each case's PATH is restored before the next case sets its own.
        const Setting path("PATH", c.path);
        EXPECT_EQ(take(FILEFINDPATH(c.name)), c.found);
    }
}

// A missing drive, an unknown name, an empty name and null each give no table and empty strings,
// raise no error and leave no table behind.
TEST_F(FileInfoExports, NotFound)
{
    const int32_t tablesBefore = ITABUSED();
    for (const char *name : {"Q:\\nothing.dll", "no-such-file.dll", "", static_cast<const char *>(nullptr)}) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(ITABFILEINFO(name), nullptr);
        EXPECT_EQ(take(FILEGETVERSION(name)), "");
        EXPECT_EQ(take(FILEFINDPATH(name)), "");
        EXPECT_EQ(lastError(), 0);
    }
    EXPECT_EQ(ITABUSED(), tablesBefore);
}

}  // namespace
