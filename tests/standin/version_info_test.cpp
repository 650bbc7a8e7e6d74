// The version library: NE and PE files built byte by byte and the real zlib1.dll
// builds, the 16-bit block they give, queries into it, language names, and damaged
// files of every kind, which must give no resource or a block that stays walkable.
#include "platform/version_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "standin/version_fixture.h"
#include "support/dos_tree.h"

using namespace version_fixture;

namespace {

// The version block of an image, made exactly as large as its reported size, so the
// sanitizers catch any read past it.
Bytes blockOf(const Bytes &image)
{
    // A first call with no buffer asks only for the size; zero means no version resource was
    // found, so the empty vector is returned and the copying call is skipped.
    uint32_t size = VersionInfoFromImage(image.data(), image.size(), nullptr, 0);
    Bytes block(size);
    if (size) {
        // The copying call must report the same full size as the asking call.
        EXPECT_EQ(VersionInfoFromImage(image.data(), image.size(), block.data(), size), size);
    }
    return block;
}

// The value at a path as bytes; "<none>" when the query fails.
std::string valueAt(const Bytes &block, const char *path)
{
    void *value = nullptr;
    uint32_t length = 0;
    if (!VerQueryValue(block.data(), path, &value, &length))
        return "<none>";
    auto *p = static_cast<const uint8_t *>(value);
    // These two checks keep every answer inside the block, which the damage tests rely on when
    // they walk blocks that are cut or corrupted.
    EXPECT_GE(p, block.data());
    EXPECT_LE(p + length, block.data() + block.size());
    return std::string(reinterpret_cast<const char *>(p), length);
}

// Comments is empty, so its value is only the terminating NUL: a query gives a one-byte string.
const std::vector<std::pair<std::u16string, std::u16string>> kStrings = {
    {u"CompanyName", u"Acme Tools"},
    {u"FileDescription", u"Display driver"},
    {u"FileVersion", u"3.10.0.103"},
    {u"Comments", u""},
};

// The shown queries reach these texts under the translation 040904E4.
Node sampleTree() { return standardTree(Fixed{}, kStrings); }

// Every walk a caller may make over a block: the texts, the translation, the fixed part.
void walkEverything(const Bytes &block)
{
    // The answers are thrown away; only the bounds checks in valueAt and the sanitizers matter
    // here.
    for (const char *path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904E4\\CompanyName",
                             "\\StringFileInfo\\040904E4\\FileVersion", "\\StringFileInfo\\040904E4\\Comments"})
        valueAt(block, path);
}

TEST(VersionInfo, EachFileKindGivesTheSixteenBitBlock)
{
    // The NE units of 16 and 512 bytes and both PE widths must all yield this same 16-bit block,
    // byte for byte.
    const Bytes expected = block16(sampleTree());
    struct Case {
        const char *name;
        Bytes image;
    } cases[] = {
        {"NE, 16-byte units", neFile(block16(sampleTree()), 4).bytes},
        {"NE, 512-byte units", neFile(block16(sampleTree()), 9).bytes},
        {"PE32", peFile(block32(sampleTree()), false).bytes},
        {"PE32+", peFile(block32(sampleTree()), true).bytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = blockOf(c.image);
        EXPECT_EQ(block, expected);
        // The fixed information sits at offset 20, file version first.
        ASSERT_GE(block.size(), 64u);
        // The fixed part follows the root's 4-byte head and its 16-byte key "VS_VERSION_INFO" with
        // its NUL, so it starts at 20 with the signature.
        EXPECT_EQ(get32(&block[20]), 0xFEEF04BDu);
        EXPECT_EQ(get32(&block[28]), 0x0003000Au);
        // The low pair: 0 and 103 give 0x00000067.
        EXPECT_EQ(get32(&block[32]), 0x00000067u);
    }
}

TEST(VersionInfo, QueriesFollowTheirPaths)
{
    // The translation value as it lies in memory: 0x0409 and 0x04E4, little-endian, the same pair
    // the string table's key 040904E4 spells.
    Bytes tr = {0x09, 0x04, 0xE4, 0x04};
    struct Case {
        const char *path;
        std::string expected;
    } cases[] = {
        {"\\StringFileInfo\\040904E4\\CompanyName", std::string("Acme Tools", 11)},  // with its NUL
        {"\\StringFileInfo\\040904E4\\FileVersion", std::string("3.10.0.103", 11)},
        {"\\StringFileInfo\\040904E4\\Comments", std::string("", 1)},
        {"\\stringfileinfo\\040904e4\\companyname", std::string("Acme Tools", 11)},
        {"/StringFileInfo/040904E4/CompanyName", std::string("Acme Tools", 11)},
        {"\\\\StringFileInfo\\\\040904E4\\CompanyName\\", std::string("Acme Tools", 11)},
        {"\\VarFileInfo\\Translation", std::string(tr.begin(), tr.end())},
        {"\\StringFileInfo\\040904E4\\ProductName", "<none>"},
        {"\\StringFileInfo\\040704E4\\CompanyName", "<none>"},
        {"\\StringFileInfo\\040904E4\\Company", "<none>"},
        {"\\StringFileInfo\\040904E4\\CompanyNameX", "<none>"},
        {"\\StringFileInfo", ""},  // a node without a value
        {"\\Nothing", "<none>"},
    };
    // The PE block is 32-bit in the file, but the answers must be the same as for NE because both
    // are returned as the 16-bit block.
    for (bool pe : {false, true}) {
        Bytes block = blockOf(pe ? peFile(block32(sampleTree()), false).bytes : neFile(block16(sampleTree())).bytes);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << (pe ? "PE " : "NE ") << c.path);
            EXPECT_EQ(valueAt(block, c.path), c.expected);
        }
        // The root's value is the 52-byte fixed information; 20 + 52 = 72 is where the first child
        // starts in the 16-bit block.
        EXPECT_EQ(valueAt(block, "\\").size(), 52u);
        // An empty path answers like the root.
        EXPECT_EQ(valueAt(block, ""), valueAt(block, "\\"));
    }
}

TEST(VersionInfo, QueryRefusesMissingArguments)
{
    Bytes block = blockOf(neFile(block16(sampleTree())).bytes);
    void *value = nullptr;
    uint32_t length = 7;
    // Each missing argument makes the query fail, and length stays 7, so a failed query writes
    // nothing through it.
    EXPECT_EQ(VerQueryValue(nullptr, "\\", &value, &length), 0);
    EXPECT_EQ(VerQueryValue(block.data(), nullptr, &value, &length), 0);
    EXPECT_EQ(VerQueryValue(block.data(), "\\", nullptr, &length), 0);
    EXPECT_EQ(VerQueryValue(block.data(), "\\", &value, nullptr), 0);
    EXPECT_EQ(length, 7u);
    // A root without a value has no fixed information to give.
    Node bare = binary(u"VS_VERSION_INFO", {});
    Bytes bareBlock = blockOf(neFile(block16(bare)).bytes);
    ASSERT_FALSE(bareBlock.empty());
    // The root still exists, but with no value there is nothing for "\\" to return.
    EXPECT_EQ(VerQueryValue(bareBlock.data(), "\\", &value, &length), 0);
}

TEST(VersionInfo, WideTextsBecomeWindows1252)
{
    struct Case {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"plain", "plain"},
        {u"(C) caf\u00e9 \u00a9", "(C) caf\xe9 \xa9"},
        {u"\u20ac \u2122 \u0178 \u2014", "\x80 \x99 \x9f \x97"},  // the code page's extra letters
        {u"\u03a9\u4e2d", "??"},                                   // not in the code page
        {u"a\U0001F600b", "a?b"},                                  // a surrogate pair is one character
        {u"a\xD800" u"b", "a?b"},                                  // a lone half
        {u"\u0080\u009f", "??"},  // control characters the code page gives other letters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Each text is read twice: once with its length stated in characters and once in bytes.
        for (bool statedInBytes : {false, true}) {
            Node tree = standardTree(Fixed{}, {{u"Comments", c.text}});
            // The Comments node, three levels down through first children.
            Node &s = tree.children[0].children[0].children[0];
            // Some tools state a text's length in bytes rather than characters.
            if (statedInBytes)
                s.statedTextLength = static_cast<int>(2 * (c.text.size() + 1));
            Bytes block = blockOf(peFile(block32(tree), true).bytes);
            EXPECT_EQ(valueAt(block, "\\StringFileInfo\\040904E4\\Comments"), c.expected + '\0');
        }
    }
}

TEST(VersionInfo, CutBlocksKeepTheirQueriesInside)
{
    // A caller's buffer smaller than the block gets its first bytes, with the root cut,
    // so that queries never reach past the buffer.
    Bytes image = peFile(block32(sampleTree()), false).bytes;
    // The full size, used as the upper end of the buffer sizes tried.
    const uint32_t full = VersionInfoFromImage(image.data(), image.size(), nullptr, 0);
    ASSERT_GT(full, 100u);
    // Every buffer size from 4 up to the whole block is tried, so each cut point inside each node
    // is reached once.
    for (uint32_t size = 4; size <= full; ++size) {
        SCOPED_TRACE(size);
        Bytes block(size);
        // The return value is the full size whatever the buffer holds.
        ASSERT_EQ(VersionInfoFromImage(image.data(), image.size(), block.data(), size), full);
        // The copied root's length is lowered to fit the buffer, so a walk ends at the buffer's
        // end.
        EXPECT_LE(get16(block.data()), size);
        walkEverything(block);
    }
    Bytes block(full);
    VersionInfoFromImage(image.data(), image.size(), block.data(), full);
    // Only the whole block holds the last string, Comments, and its NUL.
    EXPECT_EQ(valueAt(block, "\\StringFileInfo\\040904E4\\Comments"), std::string(1, '\0'));
}

TEST(VersionInfo, NestingIsReadToItsLimit)
{
    // A chain of single children, each key one letter deeper.
    Node leaf = binary(u"L", {1, 2, 3, 4});
    // Built from the inside out: i from 11 down to 1 gives keys 'L' down to 'B', with 'B'
    // outermost.
    for (int i = 11; i >= 1; --i)
        leaf = binary(std::u16string(1, char16_t(u'A' + i)), {}, {leaf});
    Node root = binary(u"VS_VERSION_INFO", fixedInfo(Fixed{}), {leaf});
    for (bool pe : {false, true}) {
        SCOPED_TRACE(pe ? "PE" : "NE");
        Bytes block = blockOf(pe ? peFile(block32(root), false).bytes : neFile(block16(root)).bytes);
        std::string path;
        for (int depth = 1; depth <= 12; ++depth) {
            // Depth d names 'A' + d, so the path runs \B\C and on to \L at depth 11, then the leaf
            // \L at depth 12.
            path += "\\" + std::string(1, char(depth == 12 ? 'L' : 'A' + depth));
            SCOPED_TRACE(path);
            // Nodes above VERSION_MAX_DEPTH are found; the ones at or below it are not.
            EXPECT_EQ(valueAt(block, path.c_str()) != "<none>", depth < VERSION_MAX_DEPTH);
        }
    }
}

TEST(VersionInfo, LanguageNames)
{
    struct Case {
        uint32_t id;
        const char *name;
    } cases[] = {
        {0x0409, "English (United States)"},
        {0x0809, "English (United Kingdom)"},
        {0x0407, "German (Germany)"},
        {0x0C07, "German (Austria)"},
        {0x040C, "French (France)"},
        {0x0413, "Dutch (Netherlands)"},
        {0x0411, "Japanese (Japan)"},
        {0x0414, "Norwegian, Bokm\xE5l (Norway)"},
        {0x0000, "Language Neutral"},
        {0x7C07, "German"},     // a region not in the list: the language alone
        {0x0009, "English"},
        {0x03FF, "Unknown language"},
        {0xFFFF, "Unknown language"},
        {0x10409, "Unknown language"},  // not a 16-bit identifier
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char name[80];
        // The 'x' filler makes a missing terminator show up as a wrong string.
        std::memset(name, 'x', sizeof name);
        // The count returned leaves out the NUL.
        EXPECT_EQ(VerLanguageName(c.id, name, sizeof name), std::strlen(c.name));
        EXPECT_STREQ(name, c.name);
    }
}

TEST(VersionInfo, LanguageNamesAreCutToTheBuffer)
{
    struct Case {
        uint32_t size;
        const char *expected;
    } cases[] = {{8, "English"}, {4, "Eng"}, {1, ""}, {24, "English (United States)"}, {23, "English (United States"}, {22, "English (United State"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // One byte more than the stated size, so the check below sees any write past it.
        std::vector<char> name(c.size + 1, 'x');
        EXPECT_EQ(VerLanguageName(0x0409, name.data(), c.size), std::strlen(c.expected));
        EXPECT_STREQ(name.data(), c.expected);
        EXPECT_EQ(name[c.size], 'x');  // nothing past the buffer
    }
    char untouched = 'x';
    // A size of zero writes nothing and returns 0.
    EXPECT_EQ(VerLanguageName(0x0409, &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
    // A null buffer returns 0 even with a large size.
    EXPECT_EQ(VerLanguageName(0x0409, nullptr, 80), 0u);
}

// ---- Damaged files ------------------------------------------------------------------

// Every cut of a file: nothing is found when the cut reaches into the resource or
// anything leading to it, and the block is whole otherwise.
TEST(VersionInfo, CutFilesGiveNothingOrTheWholeBlock)
{
    const Bytes expected = block16(sampleTree());
    struct Case {
        const char *name;
        File file;
        size_t resourceLength;
    } cases[] = {
        {"NE", neFile(block16(sampleTree())), block16(sampleTree()).size()},
        {"PE32", peFile(block32(sampleTree()), false), block32(sampleTree()).size()},
        {"PE32+", peFile(block32(sampleTree()), true), block32(sampleTree()).size()},
    };
    for (const Case &c : cases) {
        // The resource's last byte lies at resourceData + length - 1, so any shorter prefix must
        // give no block.
        const size_t needed = c.file.resourceData + c.resourceLength;
        for (size_t cut = 0; cut <= c.file.bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << c.name << " cut to " << cut);
            // The first `cut` bytes of the file, from an empty image up to the whole file.
            Bytes image(c.file.bytes.begin(), c.file.bytes.begin() + cut);
            Bytes block = blockOf(image);
            if (cut >= needed)
                EXPECT_EQ(block, expected);
            else
                EXPECT_TRUE(block.empty());
        }
    }
}

// A damage to a built file, and whether the version block survives it.
struct Damage {
    const char *name;
    void (*apply)(File &f);
    // Whether the version block must still be found after the damage.
    bool found;
};

// The file comes by value, so every damage changes its own copy.
void expectDamage(const Damage &d, File f)
{
    SCOPED_TRACE(d.name);
    d.apply(f);
    Bytes block = blockOf(f.bytes);
    // A damage counts as survived exactly when a non-empty block comes back.
    EXPECT_EQ(!block.empty(), d.found);
    if (!block.empty())
        walkEverything(block);
}

TEST(VersionInfo, DamagedNeFiles)
{
    const Damage damages[] = {
        {"untouched", [](File &) {}, true},
        {"no MZ", [](File &f) { f.bytes[0] = 'X'; }, false},
        {"new header past the end", [](File &f) { put32(f.bytes, 0x3C, 0x7FFFFFF0); }, false},
        {"new header at 2^32 - 2", [](File &f) { put32(f.bytes, 0x3C, 0xFFFFFFFE); }, false},
        {"unknown signature", [](File &f) { f.bytes[f.newHeader] = 'L'; }, false},
        {"resource table past the end", [](File &f) { put16(f.bytes, f.newHeader + 0x24, 0xFFF0); }, false},
        {"resource table running to the end",
         [](File &f) { put16(f.bytes, f.newHeader + 0x26, 0); }, true},
        {"shift of 31", [](File &f) { put16(f.bytes, f.neTable, 31); }, false},
        {"type count of 65535", [](File &f) { put16(f.bytes, f.neTable + 4, 0xFFFF); }, false},
        {"garbage after an empty version type",
         [](File &f) {
             put16(f.bytes, f.neTable + 24, 0);  // the version type is empty ...
             put16(f.bytes, f.neTable + 30, 0x8003);  // ... and the rest is garbage up to the names
         },
         false},
        {"version data past the end", [](File &f) { put16(f.bytes, f.neVersionEntry, 0xFFFF); }, false},
        {"version length 0", [](File &f) { put16(f.bytes, f.neVersionEntry + 2, 0); }, false},
        {"version length 65535 units", [](File &f) { put16(f.bytes, f.neVersionEntry + 2, 0xFFFF); }, true},
        {"root length 0", [](File &f) { put16(f.bytes, f.resourceData, 0); }, false},
        {"root length 65535", [](File &f) { put16(f.bytes, f.resourceData, 0xFFFF); }, false},
        {"root length 3", [](File &f) { put16(f.bytes, f.resourceData, 3); }, false},
        {"root key without its 0",
         [](File &f) {
             // A root of 8 bytes holds only its 4-byte head and "VSVS", so its key has no NUL
             // inside it.
             put16(f.bytes, f.resourceData, 8);
             std::memcpy(&f.bytes[f.resourceData + 4], "VSVS", 4);
         },
         false},
        {"root key of another name", [](File &f) { f.bytes[f.resourceData + 4] = 'W'; }, false},
        {"root key in lower case", [](File &f) { f.bytes[f.resourceData + 5] = 's'; }, false},
        {"first child length 0", [](File &f) { put16(f.bytes, f.resourceData + 72, 0); }, true},
        {"first child length 65535", [](File &f) { put16(f.bytes, f.resourceData + 72, 0xFFFF); }, true},
        {"root value length 65535", [](File &f) { put16(f.bytes, f.resourceData + 2, 0xFFFF); }, true},
    };
    // A fresh NE file is built for every damage.
    for (const Damage &d : damages)
        expectDamage(d, neFile(block16(sampleTree())));
}

TEST(VersionInfo, DamagedPeFiles)
{
    const Damage damages[] = {
        {"untouched", [](File &) {}, true},
        {"unknown optional header", [](File &f) { put16(f.bytes, f.peOptional, 0x107); }, false},
        {"optional header too short", [](File &f) { put16(f.bytes, f.newHeader + 20, 96); }, false},
        {"two data directories", [](File &f) { put32(f.bytes, f.peDirectoryCount, 2); }, false},
        {"65535 sections", [](File &f) { put16(f.bytes, f.newHeader + 6, 0xFFFF); }, false},
        {"no sections", [](File &f) { put16(f.bytes, f.newHeader + 6, 0); }, false},
        {"section data past the end", [](File &f) { put32(f.bytes, f.peSection + 20, 0x7FFFFF00); }, false},
        {"section data at 2^32 - 16", [](File &f) { put32(f.bytes, f.peSection + 20, 0xFFFFFFF0); }, false},
        // Every read still lies in the file.
        {"section size 2^32 - 1", [](File &f) { put32(f.bytes, f.peSection + 16, 0xFFFFFFFF); }, true},
        {"resource address outside the section",
         [](File &f) { put32(f.bytes, f.peDirectories + 16, 0x9000); }, false},
        {"no resource directory", [](File &f) { put32(f.bytes, f.peDirectories + 16, 0); }, false},
        {"no version type", [](File &f) { put32(f.bytes, f.peTypeEntry, 3); }, false},
        {"65535 type entries, none of them the version",
         [](File &f) {
             // Offset 14 in a resource directory is its count of id entries; 65535 makes the
             // reader scan every one.
             put16(f.bytes, f.peResources + 14, 0xFFFF);
             // The only real type entry gets an id other than the version's, so none of the 65535
             // matches.
             put32(f.bytes, f.peTypeEntry, 3);
         },
         false},
        {"version type as a leaf", [](File &f) { put32(f.bytes, f.peTypeEntry + 4, 0x18); }, false},
        {"name level leading back to the top",
         [](File &f) { put32(f.bytes, f.peNameEntry + 4, 0x80000000u); }, false},
        {"language level leading back to the top",
         [](File &f) { put32(f.bytes, f.peLanguageEntry + 4, 0x80000000u); }, false},
        {"a directory leading to itself",
         [](File &f) { put32(f.bytes, f.peNameEntry + 4, 0x80000018u); }, false},
        {"subdirectory past the section", [](File &f) { put32(f.bytes, f.peNameEntry + 4, 0x8FFFFFF0u); }, false},
        {"data entry past the section", [](File &f) { put32(f.bytes, f.peLanguageEntry + 4, 0x7FFFFFF0u); }, false},
        {"data address past the section", [](File &f) { put32(f.bytes, f.peDataEntry, 0x0FFFFFF0u); }, false},
        {"data address at 2^32 - 4", [](File &f) { put32(f.bytes, f.peDataEntry, 0xFFFFFFFCu); }, false},
        {"data size 0", [](File &f) { put32(f.bytes, f.peDataEntry + 4, 0); }, false},
        {"data size 2^32 - 1", [](File &f) { put32(f.bytes, f.peDataEntry + 4, 0xFFFFFFFFu); }, false},
        {"data size 3", [](File &f) { put32(f.bytes, f.peDataEntry + 4, 3); }, false},
        {"root length 0", [](File &f) { put16(f.bytes, f.resourceData, 0); }, false},
        {"root length 65535", [](File &f) { put16(f.bytes, f.resourceData, 0xFFFF); }, false},
        {"root key without its 0",
         [](File &f) {
             // 10 bytes hold the 6-byte head and the two wide letters "VS", so the key ends
             // without its 0.
             put16(f.bytes, f.resourceData, 10);
             put16(f.bytes, f.resourceData + 6, 'V');
             put16(f.bytes, f.resourceData + 8, 'S');
         },
         false},
        {"root key of another name", [](File &f) { f.bytes[f.resourceData + 6] = 'W'; }, false},
        {"root value length 65535", [](File &f) { put16(f.bytes, f.resourceData + 2, 0xFFFF); }, true},
        {"first child length 0", [](File &f) { put16(f.bytes, f.resourceData + 92, 0); }, true},
        {"first child length 65535", [](File &f) { put16(f.bytes, f.resourceData + 92, 0xFFFF); }, true},
        {"a text stating 65535 characters",
         [](File &f) {
             // CompanyName: the first String node after StringFileInfo and its table.
             size_t table = f.resourceData + 92 + 36;
             // StringFileInfo takes a 6-byte head plus 30 bytes of key, which is 36; the table
             // takes 6 plus 18 bytes for "040904E4" and its NUL, which is 24.
             size_t text = table + 24;
             // The value length at +2 now claims 65535 characters, far past the node and the
             // block.
             put16(f.bytes, text + 2, 0xFFFF);
         },
         true},
    };
    // Every damage is applied to both PE32 and PE32+ files.
    for (bool wide64 : {false, true}) {
        SCOPED_TRACE(wide64 ? "PE32+" : "PE32");
        for (const Damage &d : damages)
            expectDamage(d, peFile(block32(sampleTree()), wide64));
    }
}

// ---- Real material --------------------------------------------------------------------

Bytes readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector, which the size check in the caller
    // reports.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(VersionInfo, ZlibBuilds)
{
    // The 32-bit and the 64-bit MinGW builds of the same library.
    for (const char *path : {"/usr/i686-w64-mingw32/lib/zlib1.dll", "/usr/x86_64-w64-mingw32/lib/zlib1.dll"}) {
        SCOPED_TRACE(path);
        Bytes image = readFile(path);
        ASSERT_GT(image.size(), 1000u) << "install libz-mingw-w64";
        Bytes block = blockOf(image);
        ASSERT_GE(block.size(), 64u);
        // The root's length field covers the whole block it heads.
        EXPECT_EQ(get16(block.data()), block.size());
        // In the 16-bit block the root key is narrow text starting at offset 4.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&block[4])), "VS_VERSION_INFO");
        EXPECT_EQ(get32(&block[20]), 0xFEEF04BDu);
        const std::string s = "\\StringFileInfo\\040904E4\\";
        EXPECT_EQ(valueAt(block, (s + "InternalName").c_str()), std::string("zlib1.dll", 10));
        EXPECT_EQ(valueAt(block, (s + "OriginalFilename").c_str()), std::string("zlib1.dll", 10));
        EXPECT_EQ(valueAt(block, (s + "ProductName").c_str()), std::string("zlib", 5));
        EXPECT_EQ(valueAt(block, (s + "CompanyName").c_str()), "<none>");
        // The texts agree with the fixed information.
        uint32_t ms = get32(&block[28]), ls = get32(&block[32]);
        // Major, minor and build from the fixed part: for example, ms 0x00030002 and ls 0x00010000
        // give "3.2.1", which must begin the FileVersion text.
        std::string version = std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
                              std::to_string(ls >> 16);
        EXPECT_EQ(valueAt(block, (s + "FileVersion").c_str()).substr(0, version.size()), version);
        std::string tr = valueAt(block, "\\VarFileInfo\\Translation");
        ASSERT_EQ(tr.size(), 4u);
        // The first word of the translation is the language, English (United States).
        EXPECT_EQ(get16(reinterpret_cast<const uint8_t *>(tr.data())), 0x0409);
    }
}

// ---- By DOS name ----------------------------------------------------------------------

TEST(VersionInfo, FilesAreReadByTheirDosNames)
{
    // The tree maps drive T to a fresh temporary folder and removes it when the test ends.
    dos_tree::Tree tree;
    const Bytes ne = neFile(block16(sampleTree())).bytes;
    const Bytes pe = peFile(block32(sampleTree()), true).bytes;
    // Stored in mixed case but asked for below as DRIVER.DRV and Tool.DLL, so names must match
    // without regard to case.
    dos_tree::writeFile(tree.host("Driver.Drv"), std::string(ne.begin(), ne.end()));
    dos_tree::writeFile(tree.host("tool.dll"), std::string(pe.begin(), pe.end()));
    // A file with no section, and one with 65535 sections and 131070 resource types
    // (the version last), read by name: the first once read past its headers into
    // nothing, the second once took half a minute.
    File bare = peFile(block32(sampleTree()), false);
    // Zero sections.
    put16(bare.bytes, bare.newHeader + 6, 0);
    dos_tree::writeFile(tree.host("bare.dll"), std::string(bare.bytes.begin(), bare.bytes.end()));
    const Bytes crowded = peFile(block32(sampleTree()), false, 65534, 131069).bytes;
    dos_tree::writeFile(tree.host("crowded.dll"), std::string(crowded.begin(), crowded.end()));
    // Also read directly, to give the block expected when it is read through a DOS name.
    const Bytes zlib = readFile("/usr/x86_64-w64-mingw32/lib/zlib1.dll");
    struct Case {
        std::string name;
        Bytes expected;  // empty: no version block
    } cases[] = {
        {tree.dos("DRIVER.DRV"), block16(sampleTree())},
        {tree.dos("Tool.DLL"), block16(sampleTree())},
        {"C:\\usr\\x86_64-w64-mingw32\\lib\\ZLIB1.DLL", blockOf(zlib)},
        {tree.dos("BARE.DLL"), {}},
        {tree.dos("CROWDED.DLL"), block16(sampleTree())},
        {tree.dos("README.TXT"), {}},  // no executable
        {tree.dos("empty.dat"), {}},
        {tree.dos("missing.dll"), {}},
        {tree.dos("*.DLL"), {}},  // a pattern names no file
        {tree.dos("SUB"), {}},    // a folder
        {tree.dos("PIPE"), {}},   // a FIFO: never opened, so never waited on
        {tree.dos("LINK.TXT"), {}},  // a link to a text file
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to 99 so that the check below shows the handle is set to 0 on every path,
        // failures included.
        uint32_t handle = 99;
        const uint32_t size = GetFileVersionInfoSize(c.name.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        EXPECT_EQ(size, c.expected.size());
        // At least 4 bytes, so the filling call gets a real buffer even when no block was found;
        // 0xCC shows what is left unwritten.
        Bytes block(std::max<uint32_t>(size, 4), 0xCC);
        EXPECT_EQ(GetFileVersionInfo(c.name.c_str(), 0, static_cast<uint32_t>(block.size()), block.data()) != 0,
                  !c.expected.empty());
        if (!c.expected.empty()) {
            // The whole buffer must equal the block, so nothing was written past it.
            EXPECT_EQ(block, c.expected);
        }
    }
    // A null name and a null handle give 0.
    EXPECT_EQ(GetFileVersionInfoSize(nullptr, nullptr), 0u);
}

TEST(VersionInfo, FillingRefusesWhatCannotHoldTheRoot)
{
    dos_tree::Tree tree;
    const Bytes ne = neFile(block16(sampleTree())).bytes;
    dos_tree::writeFile(tree.host("D.DRV"), std::string(ne.begin(), ne.end()));
    const std::string name = tree.dos("D.DRV");
    Bytes block(64, 0xCC);
    // A null buffer is refused.
    EXPECT_EQ(GetFileVersionInfo(name.c_str(), 0, 64, nullptr), 0);
    // Three bytes cannot hold even the root's length and value-length words, so the call fails and
    // writes nothing.
    EXPECT_EQ(GetFileVersionInfo(name.c_str(), 0, 3, block.data()), 0);
    EXPECT_EQ(block[0], 0xCC);
    // A buffer of 40 bytes holds the root's head only: the root is cut to it.
    ASSERT_NE(GetFileVersionInfo(name.c_str(), 0, 40, block.data()), 0);
    // The root's length is cut to the 40-byte buffer.
    EXPECT_EQ(get16(block.data()), 40);
    // Nothing is written past the buffer.
    EXPECT_EQ(block[40], 0xCC);
    Bytes cut(block.begin(), block.begin() + 40);
    // 40 bytes less the 20 of head and key leave 20 bytes of the fixed part.
    EXPECT_EQ(valueAt(cut, "\\").size(), 20u);  // the part of the fixed information inside
    // The children lie past the cut root, so they cannot be reached.
    EXPECT_EQ(valueAt(cut, "\\VarFileInfo\\Translation"), "<none>");
}

}  // namespace
