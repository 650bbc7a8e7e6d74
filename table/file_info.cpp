// The file-information table and its texts (see file_info.h).
#include "table/file_info.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/version_info.h"
#include "system/path_names.h"
#include "system/upper_text.h"
#include "table/directory_listing.h"
#include "text/convert.h"
#include "text/positions.h"

namespace koltra {

namespace {

enum Line : uint16_t {
    kName = 1, kPath, kVer1, kVer2, kVer3, kVer4, kType, kFlag, kOs, kLanguage,
    kSize, kDate, kTime, kAttr, kFirstString,
};
// The line count of a table for a file without version strings; kTitles is indexed by line minus
// one.
constexpr uint16_t kLinesWithout = 14;
constexpr uint16_t kStringCount = 12;

const char *const kTitles[kLinesWithout] = {"Name", "Path", "Ver1", "Ver2", "Ver3", "Ver4", "Type",
                                            "Flag", "OS",   "Language", "Size", "Date", "Time", "Attr"};
const char *const kStringNames[kStringCount] = {
    "CompanyName", "LegalCopyright", "LegalTrademarks", "FileDescription", "InternalName", "OriginalFilename",
    "FileVersion", "ProductName",    "ProductVersion",  "Comments",        "PrivateBuild", "SpecialBuild"};

// A block's fixed file information, read where the 16-bit layout puts it.
constexpr uint32_t kFixedEnd = 64;
// Reads four bytes little-endian, low byte first; the caller must keep offset + 3 inside the
// block, which is why fillVersion, reading up to offset 60, needs kFixedEnd (64) bytes.
uint32_t blockWord(const uint8_t *block, uint32_t offset)
{
    return block[offset] | block[offset + 1] << 8 | uint32_t(block[offset + 2]) << 16 |
           uint32_t(block[offset + 3]) << 24;
}

// A far-heap block freed with the scope.
class FarBlock {
public:
    // data_ is null when FarAlloc refuses, so callers check data(); copying is deleted so the
    // block is freed once.
    explicit FarBlock(size_t bytes) : bytes_(bytes), data_(static_cast<uint8_t *>(FarAlloc(bytes))) {}
    ~FarBlock() { FarFree(data_, bytes_); }
    FarBlock(const FarBlock &) = delete;
    FarBlock &operator=(const FarBlock &) = delete;
    uint8_t *data() const { return data_; }

private:
    size_t bytes_;
    uint8_t *data_;
};

// Both numbers in decimal around a dot: type 3, subtype 2 gives "3.2".
String typeAndSubtype(uint32_t type, uint32_t subtype)
{
    return longToText(static_cast<int32_t>(type)) + "." + longToText(static_cast<int32_t>(subtype));
}

// Lines 3 to 10 and the strings of lines 15 to 26 from a version block of at least
// kFixedEnd bytes.
void fillVersion(Table &t, const uint8_t *block, const VersionLibrary &library)
{
    // Each field is read from its fixed offset. Column 2 takes the readable text and column 3 the
    // raw number, for type, flags and OS.
    const uint32_t fileMS = blockWord(block, 28), fileLS = blockWord(block, 32);
    const uint32_t productMS = blockWord(block, 36), productLS = blockWord(block, 40);
    const uint32_t flags = blockWord(block, 48), os = blockWord(block, 52);
    const uint32_t type = blockWord(block, 56), subtype = blockWord(block, 60);
    t.putCell(kVer1, 2, versionPairText(fileMS));
    t.putCell(kVer2, 2, versionPairText(fileLS));
    t.putCell(kVer3, 2, versionPairText(productMS));
    t.putCell(kVer4, 2, versionPairText(productLS));
    t.putCell(kType, 2, fileTypeText(type, subtype));
    t.putCell(kType, 3, typeAndSubtype(type, subtype));
    t.putCell(kFlag, 2, fileFlagsText(flags));
    t.putCell(kFlag, 3, longToText(static_cast<int32_t>(flags)));
    t.putCell(kOs, 2, fileOsText(os));
    t.putCell(kOs, 3, longToText(static_cast<int32_t>(os)));

    // Without a translation entry of at least one word the language stays empty.
    void *value = nullptr;
    uint32_t length = 0;
    // Only the first word (the language id) is used, so two bytes are enough.
    if (library.query(block, "\\VarFileInfo\\Translation", &value, &length) && value && length >= 2) {
        const auto *v = static_cast<const uint8_t *>(value);
        const uint16_t language = static_cast<uint16_t>(v[0] | v[1] << 8);
        // The id is shown as a signed 16-bit number: 0x0409 gives "1033".
        t.putCell(kLanguage, 3, intToText(static_cast<int16_t>(language)));
        // Zero-filled and measured with strnlen bounded by 80, so a name the library leaves
        // unterminated still ends inside the buffer.
        char name[80] = {};
        library.languageName(language, name, sizeof name);
        t.putCell(kLanguage, 2, std::string_view(name, strnlen(name, sizeof name)));
    }

    if (!t.insertLines(kFirstString, kStringCount)) {
        String::countRefusal();  // the table would end before the strings' lines
        return;
    }
    for (uint16_t i = 0; i < kStringCount; ++i) {
        const uint16_t line = kFirstString + i;
        t.putCell(line, 1, kStringNames[i]);
        // The strings are looked up under this one fixed translation key, not under the language
        // read above.
        const String path = String::fromText("\\StringFileInfo\\040904E4\\") + kStringNames[i];
        if (library.query(block, path.data(), &value, &length) && value && length != 0) {
            // The text ends at its NUL, and never after the value's own bytes.
            const auto *text = static_cast<const char *>(value);
            // The length bound keeps a value without a NUL from running past its bytes.
            t.putCell(line, 2, std::string_view(text, strnlen(text, length)));
        }
    }
}

}  // namespace

// Built once, on the first call, from the platform's four version functions.
const VersionLibrary &platformVersionLibrary()
{
    static const VersionLibrary library = {GetFileVersionInfoSize, GetFileVersionInfo, VerQueryValue,
                                           VerLanguageName};
    return library;
}

// High word, then low word: 0x00030005 gives "3.5".
String versionPairText(uint32_t value)
{
    return longToText(static_cast<int32_t>(value >> 16)) + "." + longToText(static_cast<int32_t>(value & 0xFFFF));
}

// Type 3 with subtype 2 gives "Driver Keyboard"; a subtype out of range, 0 included, leaves plain
// "Driver" or "Font"; type 6 and any other value give "Unknown".
String fileTypeText(uint32_t type, uint32_t subtype)
{
    static const char *const kDrivers[] = {" Printer", " Keyboard", " Language",    " Display", " Mouse",
                                           " Network", " System",   " Installable", " Sound",   " Comm"};
    static const char *const kFonts[] = {" Raster", " Vector", " TrueType"};
    switch (type) {
    case 1:
        return String::fromText("App");
    case 2:
        return String::fromText("DLL");
    case 3:
        return String::fromText("Driver") + (subtype >= 1 && subtype <= 10 ? kDrivers[subtype - 1] : "");
    case 4:
        return String::fromText("Font") + (subtype >= 1 && subtype <= 3 ? kFonts[subtype - 1] : "");
    case 5:
        return String::fromText("VxD");
    case 7:
        return String::fromText("Lib");
    default:
        return String::fromText("Unknown");
    }
}

// One word per set bit, in bit order, each followed by a space: 0x3 gives "Debug PreRel ". Bits
// above 5 are ignored, and 0 gives the empty text.
String fileFlagsText(uint32_t flags)
{
    static const char *const kWords[] = {"Debug ", "PreRel ", "Patched ", "Private ", "Info ", "Special "};
    String text;
    for (int bit = 0; bit < 6; ++bit)
        if (flags & (1u << bit))
            text.append(kWords[bit]);
    return text;
}

// Only an exact match of the whole value is named; any other combination gives "?".
String fileOsText(uint32_t os)
{
    struct Name {
        uint32_t os;
        const char *text;
    };
    static const Name kNames[] = {
        {0x00000001, "Win16"},     {0x00000002, "PM-16"},         {0x00000003, "PM-32"},
        {0x00000004, "Win32"},     {0x00010001, "DOS-Win16"},     {0x00010004, "DOS-Win32"},
        {0x00020002, "OS/2-16 PM-16"}, {0x00030003, "OS/2-32 PM-32"}, {0x00040004, "NT-Win32"},
    };
    for (const Name &n : kNames)
        if (n.os == os)
            return String::fromText(n.text);
    return String::fromText("?");
}

// When ver2 reads as 0, ver1 comes back unchanged; otherwise ver2 times 0.001 is written by
// realToText, passed through stripChar with '.', and appended.
String condensedVersion(std::string_view ver1, std::string_view ver2)
{
    String result = String::fromView(ver1);
    const String second = String::fromView(ver2);
    const double x = textToReal(second.data());
    if (x != 0)
        result.append(stripChar(realToText(x * 0.001, -1), '.', 1024));
    return result;
}

// Once the table exists it is always returned, even when partly filled; a refusal on the way shows
// only in String::refusals.
Table *buildFileInfo(const String &path, const ListedFile &listed, const VersionLibrary &library)
{
    Table *t = Table::create();
    if (!t)
        return nullptr;
    t->redimension(kLinesWithout, 3);  // a refused slot array counts as refused
    for (uint16_t line = 1; line <= kLinesWithout; ++line)
        t->putCell(line, 1, kTitles[line - 1]);

    t->putCell(kName, 2, upperText(namePart(path).view()));
    t->putCell(kPath, 2, upperText(pathPart(path).view()));

    // The same time text, with the space added, is put in kTime and also ends the Ver2 text of a
    // file without version information.
    String time = stripChar(String::fromView(listed.time), ':', 1024);
    time.append(' ');
    t->putCell(kSize, 2, listed.size);
    t->putCell(kDate, 2, listed.date);
    t->putCell(kTime, 2, time);
    t->putCell(kAttr, 2, listed.attributes);

    uint32_t handle = 0;
    const uint32_t size = library.infoSize(path.data(), &handle);
    // A size of 0 is taken as a file without version information: Ver1 reads "0." and Ver2 joins
    // "0.0", the listed date and the time.
    if (size == 0) {
        t->putCell(kVer1, 2, "0.");
        t->putCell(kVer2, 2, String::fromText("0.0") + String::fromView(listed.date) + time);
        return t;
    }
    // The block was a 16-bit allocation: a larger one cannot be served. One too short
    // for the fixed information cannot be read at offset 20 either.
    if (size > 0xFFFF || size < kFixedEnd)
        return t;
    // The block is freed on return, after fillVersion has copied all it needs into the table.
    FarBlock block(size);
    if (!block.data()) {
        // Lines 3 to 10 left empty would pass for a file without version information.
        String::countRefusal();
        return t;
    }
    if (!library.info(path.data(), handle, size, block.data()))
        return t;
    fillVersion(*t, block.data(), library);
    return t;
}

// Candidates are tried in order: fileName made absolute, the system directory, then each folder in
// column 1 of places.folders. Mode 7 lists hidden and system files too. The first candidate that
// lists anything wins and stays in listing; with none, the empty String is returned.
String findFile(const String &fileName, const SearchPlaces &places, Table &listing)
{
    String candidate = absolutePath(fileName);
    if (ListDirectory(candidate, 7, listing) != 0)
        return candidate;
    // The system directory is joined to fileName as it is, with no separator added.
    candidate = String::fromView(places.systemDirectory) + fileName;
    if (ListDirectory(candidate, 7, listing) != 0)
        return candidate;
    if (places.folders) {
        for (uint32_t line = 1; line <= places.folders->lines(); ++line) {
            const String folder = places.folders->getCell(static_cast<uint16_t>(line), 1);
            candidate = absolutePath(folder + fileName);
            if (ListDirectory(candidate, 7, listing) != 0)
                return candidate;
        }
    }
    return String();
}

Table *fileInfo(const String &fileName, const SearchPlaces &places, const VersionLibrary &library)
{
    // Lives on the stack until fileInfo returns, which is after buildFileInfo has copied the views
    // taken from it.
    Table listing;
    const String path = findFile(fileName, places, listing);
    if (path.empty())
        return nullptr;
    const ListedFile listed = {listing.cellText(1, 3), listing.cellText(1, 4), listing.cellText(1, 5),
                               listing.cellText(1, 6)};
    return buildFileInfo(path, listed, library);
}

}  // namespace koltra
