// The file-information table: its type, flag and system texts, the condensed version's
// arithmetic, and the table built over a version library that serves blocks made by
// the version fixture (or refuses them).
#include "table/file_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/version_info.h"
#include "standin/version_fixture.h"
#include "support/dos_tree.h"

using namespace koltra;
namespace vf = version_fixture;

namespace {

// The whole 32-bit type and subtype are compared, so a high word that is set makes the text
// "Unknown" or plain "Driver".
TEST(FileInfoTexts, Types)
{
    struct Case {
        uint32_t type, subtype;
        const char *expected;
    } cases[] = {
        {1, 0, "App"},
        {1, 4, "App"},
        {2, 0, "DLL"},
        {3, 1, "Driver Printer"},
        {3, 2, "Driver Keyboard"},
        {3, 3, "Driver Language"},
        {3, 4, "Driver Display"},
        {3, 5, "Driver Mouse"},
        {3, 6, "Driver Network"},
        {3, 7, "Driver System"},
        {3, 8, "Driver Installable"},
        {3, 9, "Driver Sound"},
        {3, 10, "Driver Comm"},
        {3, 0, "Driver"},
        {3, 11, "Driver"},
        {3, 0x10004, "Driver"},  // the whole subtype counts, not its low word
        {4, 1, "Font Raster"},
        {4, 2, "Font Vector"},
        {4, 3, "Font TrueType"},
        {4, 4, "Font"},
        {4, 0, "Font"},
        {5, 0, "VxD"},
        {7, 0, "Lib"},
        {0, 0, "Unknown"},
        {6, 0, "Unknown"},
        {8, 0, "Unknown"},
        {0x10001, 0, "Unknown"},  // a type above 65535, though its low word is 1
        {0x10003, 4, "Unknown"},
        {0xFFFFFFFF, 0, "Unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "." << c.subtype);
        EXPECT_EQ(fileTypeText(c.type, c.subtype).view(), c.expected);
    }
}

// Each set bit among the low six adds its word with a trailing space, in bit order; higher bits
// are ignored.
TEST(FileInfoTexts, Flags)
{
    struct Case {
        uint32_t flags;
        const char *expected;
    } cases[] = {
        {0, ""},
        {0x01, "Debug "},
        {0x02, "PreRel "},
        {0x04, "Patched "},
        {0x08, "Private "},
        {0x10, "Info "},
        {0x20, "Special "},
        {0x0A, "PreRel Private "},
        {0x21, "Debug Special "},
        {0x3F, "Debug PreRel Patched Private Info Special "},
        {0x40, ""},  // bits past the sixth have no word
        {0xFFFFFFC0, ""},
        {0xFFFFFFFF, "Debug PreRel Patched Private Info Special "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(fileFlagsText(c.flags).view(), c.expected);
    }
}

// Checks a 7 by 6 grid of 42 values, of which nine are named and the rest give "?".
TEST(FileInfoTexts, TargetSystems)
{
    // Every high word 0 to 6 against every low word 0 to 5: only nine have a name.
    struct Named {
        uint32_t os;
        const char *text;
    } named[] = {
        {0x00000001, "Win16"},         {0x00000002, "PM-16"},         {0x00000003, "PM-32"},
        {0x00000004, "Win32"},         {0x00010001, "DOS-Win16"},     {0x00010004, "DOS-Win32"},
        {0x00020002, "OS/2-16 PM-16"}, {0x00030003, "OS/2-32 PM-32"}, {0x00040004, "NT-Win32"},
    };
    for (uint32_t h = 0; h <= 6; ++h) {
        for (uint32_t w = 0; w <= 5; ++w) {
            // For example, h = 1 and w = 4 give 0x00010004, which is "DOS-Win32".
            const uint32_t os = h << 16 | w;
            SCOPED_TRACE(os);
            const char *expected = "?";
            for (const Named &n : named)
                if (n.os == os)
                    expected = n.text;
            EXPECT_EQ(fileOsText(os).view(), expected);
        }
    }
    // A high word of 0xFFFF, or a low word of 0x0104 whose low byte is 4, still gives "?". The
    // full words count, not their low bytes.
    EXPECT_EQ(fileOsText(0xFFFF0004).view(), "?");
    EXPECT_EQ(fileOsText(0x00040104).view(), "?");
}

// The high word, a dot and the low word, both unsigned decimal: 0x0003000A gives "3.10".
TEST(FileInfoTexts, VersionPairs)
{
    struct Case {
        uint32_t value;
        const char *expected;
    } cases[] = {
        {0x0003000A, "3.10"}, {0x00000067, "0.103"}, {0, "0.0"}, {0x00010000, "1.0"},
        {0xFFFFFFFF, "65535.65535"},  // unsigned words
        {0x80008000, "32768.32768"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(versionPairText(c.value).view(), c.expected);
    }
}

// Ver2's first number is taken as thousandths, and its second number's digits follow. Those digits
// after the point are appended to Ver1, with trailing zeros dropped.
TEST(FileInfoTexts, CondensedVersion)
{
    struct Case {
        const char *ver1, *ver2, *expected;
    } cases[] = {
        {"3.10", "0.103", "3.10000103"},  // 0.000103
        {"3.10", "1.0", "3.10001"},       // 0.001
        {"3.10", "0.0", "3.10"},          // 0: nothing follows
        {"1.2", "13.0", "1.2013"},
        {"1.2", "1234.5678", "1.212345678"},  // 1.2345678 has a digit before the point
        {"1.2", "65535.65535", "1.26553565535"},
        {"5.0", "abc", "5.0"},
        {"", "", ""},
        {"", "0.5", "0005"},
        // No version resource: "0.0", the date and the time; rounded at 15 decimals.
        {"0.", "0.019950305140708 ", "0.000019950305141"},
        {"0.", "0.020261212090000 ", "0.00002026121209"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ver1 << " / " << c.ver2);
        EXPECT_EQ(condensedVersion(c.ver1, c.ver2).view(), c.expected);
    }
}

// ---- The table over a version library ---------------------------------------------------

// A version library serving one block, with its answers open to change.
struct Served {
    vf::Bytes block;
    uint32_t reportedSize = 0;  // 0: the block's own size
    // Makes servedInfo return 0, as when the resource cannot be read.
    bool refuseFilling = false;
    // Makes servedSize arm FarFailAllocation(1), so the heap allocation for the block that follows
    // is refused.
    bool refuseNextAllocation = false;
    // Records the name the size query got, to check that the path is passed as found.
    std::string askedFor;
};
// The callbacks are plain functions with no context, so they reach the current Served through this
// pointer, set in SetUp and cleared in TearDown.
Served *served = nullptr;

// The handle is always 0. The size returned is reportedSize when set, otherwise the block's
// length, so a test can report more bytes than the block holds.
uint32_t servedSize(const char *name, uint32_t *handle)
{
    served->askedFor = name;
    *handle = 0;
    if (served->refuseNextAllocation)
        FarFailAllocation(1);  // the block that this size asks for
    return served->reportedSize ? served->reportedSize : static_cast<uint32_t>(served->block.size());
}
// Copies no more than the smaller of the asked size and the block's length; any bytes beyond stay
// as the caller allocated them.
int servedInfo(const char *, uint32_t, uint32_t size, void *block)
{
    if (served->refuseFilling)
        return 0;
    std::memcpy(block, served->block.data(), std::min<size_t>(size, served->block.size()));
    return 1;
}
// Only the size and fill steps are replaced. VerQueryValue and VerLanguageName are the platform's,
// so the served block is parsed by the real query code.
const VersionLibrary kServed = {servedSize, servedInfo, VerQueryValue, VerLanguageName};

class FileInfoTable : public testing::Test {
protected:
    void SetUp() override { served = &serve; }
    void TearDown() override
    {
        served = nullptr;
        // Clears an allocation refusal that build did not use up, so it cannot reach the next
        // test.
        FarFailAllocation(0);
    }

    // Builds the table for a path with a fixed directory entry.
    std::unique_ptr<Table, void (*)(Table *)> build(const char *path = "C:\\WINDOWS\\SYSTEM\\display.drv")
    {
        const ListedFile listed = {"4711", "19950305", "14:07:08", "A  R"};
        return {buildFileInfo(String::fromText(path), listed, kServed), Table::destroy};
    }

    Served serve;
};

const std::vector<std::pair<std::u16string, std::u16string>> kStrings = {
    {u"CompanyName", u"Acme Tools"},   {u"FileDescription", u"Display driver"}, {u"FileVersion", u"3.10.0.103"},
    {u"ProductName", u"Acme Windows"}, {u"Comments", u""},  // a value that is only its NUL
    {u"SpecialBuild", u"caf\u00e9"},
};

// The expected title, value and extra text of columns 1 to 3 of one line.
struct Row {
    uint16_t line;
    const char *title, *value, *extra;
};

void expectRows(const Table &t, const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        EXPECT_EQ(t.cellText(r.line, 1), r.title);
        EXPECT_EQ(t.cellText(r.line, 2), r.value);
        EXPECT_EQ(t.cellText(r.line, 3), r.extra);
    }
}

// These lines come from the path and the listed entry, not from the resource, so they are the same
// with or without one.
const std::vector<Row> kEntryRows = {
    {1, "Name", "DISPLAY.DRV", ""}, {2, "Path", "C:\\WINDOWS\\SYSTEM\\", ""},
    {11, "Size", "4711", ""},       {12, "Date", "19950305", ""},
    {13, "Time", "140708 ", ""},    {14, "Attr", "A  R", ""},
};

TEST_F(FileInfoTable, WithAVersionResource)
{
    serve.block = vf::block16(vf::standardTree(vf::Fixed{}, kStrings));
    auto t = build();
    ASSERT_TRUE(t);
    EXPECT_EQ(serve.askedFor, "C:\\WINDOWS\\SYSTEM\\display.drv");  // as found, not upper-cased
    EXPECT_EQ(t->lines(), 26);
    EXPECT_EQ(t->columns(), 3);
    expectRows(*t, kEntryRows);
    // The extras hold numbers: type.subtype "3.4", flags 0x0A as "10" (PreRel and Private), and os
    // 1.
    expectRows(*t, {
                       {0, "", "", ""},
                       {3, "Ver1", "3.10", ""},
                       {4, "Ver2", "0.103", ""},
                       {5, "Ver3", "4.1", ""},
                       {6, "Ver4", "2.3", ""},
                       {7, "Type", "Driver Display", "3.4"},
                       {8, "Flag", "PreRel Private ", "10"},
                       {9, "OS", "Win16", "1"},
                       {10, "Language", "English (United States)", "1033"},
                       {15, "CompanyName", "Acme Tools", ""},
                       {16, "LegalCopyright", "", ""},
                       {17, "LegalTrademarks", "", ""},
                       {18, "FileDescription", "Display driver", ""},
                       {19, "InternalName", "", ""},
                       {20, "OriginalFilename", "", ""},
                       {21, "FileVersion", "3.10.0.103", ""},
                       {22, "ProductName", "Acme Windows", ""},
                       {23, "ProductVersion", "", ""},
                       {24, "Comments", "", ""},
                       {25, "PrivateBuild", "", ""},
                       {26, "SpecialBuild", "caf\xE9", ""},
                   });
    EXPECT_EQ(condensedVersion(t->cellText(3, 2), t->cellText(4, 2)).view(), "3.10000103");
}

TEST_F(FileInfoTable, WithoutAVersionResource)
{
    // serve.block stays empty, so the size query returns 0 and no resource is read.
    auto t = build();  // an empty block: size 0
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lines(), 14);
    expectRows(*t, kEntryRows);
    expectRows(*t, {{3, "Ver1", "0.", ""},
                    {4, "Ver2", "0.019950305140708 ", ""},
                    {5, "Ver3", "", ""},
                    {7, "Type", "", ""},
                    {10, "Language", "", ""}});
}

TEST_F(FileInfoTable, UnreadableResources)
{
    const vf::Bytes good = vf::block16(vf::standardTree(vf::Fixed{}, kStrings));
    struct Case {
        const char *name;
        void (*set)(Served &);
    } cases[] = {
        {"a size of 65536", [](Served &s) { s.reportedSize = 65536; }},
        {"a size of 4 GB - 1", [](Served &s) { s.reportedSize = 0xFFFFFFFF; }},
        {"too short for the fixed information", [](Served &s) { s.reportedSize = 63; }},
        {"filling refused", [](Served &s) { s.refuseFilling = true; }},
        {"the block refused by the heap", [](Served &s) { s.refuseNextAllocation = true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Served per case, so a flag set by one case does not carry into the next.
        serve = Served{};
        serve.block = good;
        c.set(serve);
        auto t = build();
        // Clears the refusal in case build made no allocation for it to hit.
        FarFailAllocation(0);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->lines(), 14);
        expectRows(*t, kEntryRows);
        for (uint16_t line = 3; line <= 10; ++line) {
            SCOPED_TRACE(line);
            EXPECT_EQ(t->cellText(line, 2), "");
            EXPECT_EQ(t->cellText(line, 3), "");
        }
    }
    // 65535 bytes is still served.
    serve = Served{};
    serve.block = good;
    serve.block.resize(65535);
    serve.reportedSize = 65535;
    auto t = build();
    EXPECT_EQ(t->lines(), 26);
    EXPECT_EQ(t->cellText(3, 2), "3.10");
}

// The translation's low word is the language id and is printed as a signed 16-bit number: 0x0409
// is 1033, and 0x8409 (33801) minus 65536 is -31735.
TEST_F(FileInfoTable, LanguageLine)
{
    struct Case {
        bool withTranslation;
        uint32_t translation;
        const char *name, *id;
    } cases[] = {
        {true, 0x04E40409, "English (United States)", "1033"},
        {true, 0x04E40407, "German (Germany)", "1031"},
        {true, 0x00008409, "English", "-31735"},  // signed 16-bit
        {true, 0x04B00000, "Language Neutral", "0"},
        {false, 0, "", ""},  // no translation: the line stays empty
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vf::Node tree = vf::standardTree(vf::Fixed{}, kStrings, c.translation);
        // Drops the last child of the standard tree, the one holding the translation, so no
        // language is found.
        if (!c.withTranslation)
            tree.children.pop_back();
        serve.block = vf::block16(tree);
        auto t = build();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->lines(), 26);
        expectRows(*t, {{10, "Language", c.name, c.id}, {15, "CompanyName", "Acme Tools", ""}});
    }
}

TEST_F(FileInfoTable, TranslationShorterThanAWord)
{
    vf::Node tree = vf::standardTree(vf::Fixed{}, kStrings);
    // A translation value of a single byte cannot hold a language word, so the Language line stays
    // empty.
    tree.children.back().children[0].value = {0x09};
    serve.block = vf::block16(tree);
    auto t = build();
    ASSERT_TRUE(t);
    expectRows(*t, {{10, "Language", "", ""}});
}

TEST_F(FileInfoTable, NumbersAreSigned32Bit)
{
    vf::Fixed f;
    f.type = 0xFFFFFFFF;
    f.subtype = 0x80000000;
    f.flags = 0x80000001;
    f.os = 0x00040004;
    f.fileMS = 0xFFFF0000;
    serve.block = vf::block16(vf::standardTree(f, kStrings));
    auto t = build();
    ASSERT_TRUE(t);
    // The extras print the values as signed 32-bit: 0xFFFFFFFF is -1, 0x80000000 is -2147483648,
    // and flags 0x80000001 is -2147483647 with only "Debug " named. OS 0x00040004 is 4 * 65536 + 4
    // = 262148.
    expectRows(*t, {{3, "Ver1", "65535.0", ""},
                    {7, "Type", "Unknown", "-1.-2147483648"},
                    {8, "Flag", "Debug ", "-2147483647"},
                    {9, "OS", "NT-Win32", "262148"}});
}

TEST_F(FileInfoTable, NameAndPathFromTheFoundPath)
{
    struct Case {
        // The name is what follows the last backslash after the first colon, or follows the colon
        // if there is none. Both parts are upper-cased, accented bytes too (0xE9 becomes 0xC9).
        const char *path, *name, *directory;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM\\display.drv", "DISPLAY.DRV", "C:\\WINDOWS\\SYSTEM\\"},
        {"C:display.drv", "DISPLAY.DRV", "C:"},
        {"display.drv", "DISPLAY.DRV", ""},
        {"C:\\DIR\\", "", "C:\\DIR\\"},
        {"a\\b:c\\d.txt", "D.TXT", "A\\B:C\\"},  // only backslashes after the first colon
        {"a\\b:c.txt", "C.TXT", "A\\B:"},
        {"C:\\Donn\xe9\x65s\\\xe9t\xe9.dll", "\xC9T\xC9.DLL", "C:\\DONN\xC9\x45S\\"},
        {"c:/data/x.dll", "/DATA/X.DLL", "C:"},  // slashes do not separate here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        auto t = build(c.path);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->cellText(1, 2), c.name);
        EXPECT_EQ(t->cellText(2, 2), c.directory);
    }
}

TEST_F(FileInfoTable, TextsEndAtTheirValue)
{
    // A text node whose value holds no NUL: the table takes its bytes and nothing after.
    vf::Node tree = vf::standardTree(vf::Fixed{}, {{u"CompanyName", u"Acme"}, {u"Comments", u"Next"}});
    serve.block = vf::block16(tree);
    // CompanyName's value "Acme\0" becomes "AcmeX" with a value length of 3.
    const std::string block(serve.block.begin(), serve.block.end());
    const size_t at = block.find(std::string("Acme\0", 5));
    ASSERT_NE(at, std::string::npos);
    // Overwrites the NUL after "Acme", so the value's bytes run straight on into "X".
    serve.block[at + 4] = 'X';
    // In the 16-bit block a node starts with two 16-bit lengths before its key, so node + 2 is the
    // value length. Setting it to 3 must cut the text to "Acm" without disturbing Comments.
    const size_t node = block.rfind("CompanyName") - 4;
    vf::put16(serve.block, node + 2, 3);
    auto t = build();
    ASSERT_TRUE(t);
    expectRows(*t, {{15, "CompanyName", "Acm", ""}, {24, "Comments", "Next", ""}});
}

// ---- The search ---------------------------------------------------------------------

// The tree of the DOS view's tests with a PE file holding the sample resource.
class FileSearch : public testing::Test {
protected:
    void SetUp() override
    {
        // The PE file sits in Sub, which only the folder entries and the system directory reach.
        const vf::Bytes pe = vf::peFile(vf::block32(vf::standardTree(vf::Fixed{}, kStrings)), false).bytes;
        dos_tree::writeFile(tree.host("Sub/Tool.Dll"), std::string(pe.begin(), pe.end()));
        // Searched in this order: a missing drive, SUB\DEEPER, sub, then the root. AUTOEXEC.BAT is
        // found only after the earlier folders lack it.
        folders.putCell(1, 1, "Q:\\NOWHERE\\");
        folders.putCell(2, 1, tree.dos("SUB\\DEEPER\\"));
        folders.putCell(3, 1, tree.dos("sub\\"));
        folders.putCell(4, 1, tree.dos(""));
    }

    dos_tree::Tree tree;
    Table folders{4, 1};
};

TEST_F(FileSearch, PlacesInTheirOrder)
{
    const std::string system = tree.dos("SUB\\");
    struct Case {
        std::string name;
        bool withSystemDirectory, withFolders;
        std::string found;  // empty: not found
    } cases[] = {
        {tree.dos("README.TXT"), false, false, tree.dos("README.TXT")},
        {tree.dos("sub\\..\\readme.txt"), false, false, tree.dos("readme.txt")},  // completed
        {tree.dos(".PROFILE"), false, false, tree.dos(".PROFILE")},              // hidden files count
        {tree.dos("SUB"), true, true, ""},                                       // folders do not
        {"inner.txt", true, true, system + "inner.txt"},
        {"inner.txt", false, true, tree.dos("sub\\inner.txt")},
        {"inner.txt", false, false, ""},
        {"tool.dll", false, true, tree.dos("sub\\tool.dll")},
        {"AUTOEXEC.BAT", true, true, tree.dos("AUTOEXEC.BAT")},  // past the folders that lack it
        {"missing.txt", true, true, ""},
        {"", true, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.withSystemDirectory ? " +system" : "")
                                        << (c.withFolders ? " +folders" : ""));
        // Without systemDirectory or folders, a bare name is looked for only as given.
        SearchPlaces places;
        if (c.withSystemDirectory)
            places.systemDirectory = system;
        if (c.withFolders)
            places.folders = &folders;
        Table listing;
        EXPECT_EQ(findFile(String::fromView(c.name), places, listing).view(), c.found);
        // The listing gets lines only when a file is found; folders such as SUB are never matched.
        EXPECT_EQ(listing.lines() > 0, !c.found.empty());
    }
}

TEST_F(FileSearch, TheNameFromTheCurrentDirectory)
{
    // Makes Sub the current directory for this scope, so a bare name resolves there with no search
    // places.
    dos_tree::WorkingDirectory here(tree.host("Sub"));
    Table listing;
    const String found = findFile(String::fromText("inner.txt"), SearchPlaces{}, listing);
    EXPECT_EQ(found.view(), tree.dos("Sub\\inner.txt"));
    auto t = std::unique_ptr<Table, void (*)(Table *)>(fileInfo(String::fromText("INNER.TXT"), SearchPlaces{}),
                                                       Table::destroy);
    ASSERT_TRUE(t);
    expectRows(*t, {{1, "Name", "INNER.TXT", ""}, {2, "Path", (tree.dos("SUB\\")).c_str(), ""}});
}

TEST_F(FileSearch, TablesOfFoundFiles)
{
    SearchPlaces places;
    places.folders = &folders;
    using Found = std::unique_ptr<Table, void (*)(Table *)>;

    // A version resource read through the platform's version library.
    Found tool(fileInfo(String::fromText("TOOL.DLL"), places), Table::destroy);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->lines(), 26);
    expectRows(*tool, {{1, "Name", "TOOL.DLL", ""},
                       {2, "Path", tree.dos("SUB\\").c_str(), ""},
                       {3, "Ver1", "3.10", ""},
                       {7, "Type", "Driver Display", "3.4"},
                       {10, "Language", "English (United States)", "1033"},
                       {14, "Attr", "A", ""},
                       {15, "CompanyName", "Acme Tools", ""}});

    // No version resource: the entry's date and time make Ver2.
    Found readme(fileInfo(String::fromText("readme.txt"), places), Table::destroy);
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->lines(), 14);
    expectRows(*readme, {{1, "Name", "README.TXT", ""},
                         {2, "Path", tree.dos("").c_str(), ""},
                         {3, "Ver1", "0.", ""},
                         {4, "Ver2", "0.019950305140708 ", ""},
                         {11, "Size", "6", ""},
                         {12, "Date", "19950305", ""},
                         {13, "Time", "140708 ", ""}});
    // "0.019950305140708 " rounded at 15 decimals gives "0.000019950305141".
    EXPECT_EQ(condensedVersion(readme->cellText(3, 2), readme->cellText(4, 2)).view(), "0.000019950305141");

    // A pattern: the first match gives the entry, the pattern itself name and path.
    Found pattern(fileInfo(String::fromView(tree.dos("R*.TXT")), places), Table::destroy);
    ASSERT_TRUE(pattern);
    expectRows(*pattern, {{1, "Name", "R*.TXT", ""}, {3, "Ver1", "0.", ""}, {11, "Size", "6", ""}});

    EXPECT_EQ(fileInfo(String::fromText("missing.dll"), places), nullptr);
}

}  // namespace
