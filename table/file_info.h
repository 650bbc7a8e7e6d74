// The file-information table: where a file was found, its directory entry, and what
// its version resource says, as a 3-column table with fixed titles in column 1.
//
//   line  1 Name      2 Path      3 Ver1 .. 6 Ver4   7 Type   8 Flag   9 OS
//   line 10 Language 11 Size     12 Date 13 Time    14 Attr
//   lines 15 to 26: the twelve standard version strings (only with a version resource)
//
// The version resource is read through the version library (GetFileVersionInfoSize and
// friends) in its 16-bit block layout, the fixed file information at offset 20. A file
// without one gets Ver1 "0." and a Ver2 of "0.0" with the entry's date and time; one
// that cannot be read (refused, larger than 65535 bytes, or too short to hold the fixed
// information) leaves lines 3 to 10 empty. Nothing here raises a runtime error.
#ifndef KOLTRA_TABLE_FILE_INFO_H
#define KOLTRA_TABLE_FILE_INFO_H

#include <cstdint>
#include <string_view>

#include "host/string.h"
#include "table/table.h"

namespace koltra {

// The version library, as the information table calls it; tests put their own in.
struct VersionLibrary {
    uint32_t (*infoSize)(const char *fileName, uint32_t *handle);
    int (*info)(const char *fileName, uint32_t handle, uint32_t size, void *block);
    int (*query)(const void *block, const char *subBlock, void **value, uint32_t *length);
    uint32_t (*languageName)(uint32_t language, char *name, uint32_t size);
};
// The platform's.
const VersionLibrary &platformVersionLibrary();

// "high.low" of a 32-bit version part, both words as unsigned decimals ("3.10").
String versionPairText(uint32_t value);
// "App", "DLL", "Driver Display", "Font TrueType", ..., "Unknown".
String fileTypeText(uint32_t type, uint32_t subtype);
// The words of the flag bits 0 to 5, each followed by a space ("Debug PreRel "); the
// other bits, and the flags mask, play no part.
String fileFlagsText(uint32_t flags);
// "Win16", "NT-Win32", ..., "?" for a combination without a name.
String fileOsText(uint32_t os);
// The condensed version FILEGETVERSION gives from Ver1 and Ver2: Ver1, then, unless
// Ver2 reads as 0, the digits of Ver2 (read as a real) times 0.001 without the point
// ("3.10" and "0.103" give "3.10000103").
String condensedVersion(std::string_view ver1, std::string_view ver2);

// The directory listing's texts for the found file (line 1 of its listing).
struct ListedFile {
    std::string_view size, date, time, attributes;  // time as HH:MM:SS
};

// A new information table for the file found at `path` (the DOS path, as searched:
// its name and directory are cut at the last backslash after the first colon and shown
// upper-cased), or null when the heap refuses it. The caller owns the table.
Table *buildFileInfo(const String &path, const ListedFile &listed,
                     const VersionLibrary &library = platformVersionLibrary());

// Where the search looks after the name itself.
struct SearchPlaces {
    // The system directory with its final backslash; the name is appended unchanged.
    std::string_view systemDirectory;
    // Folders ending in a backslash, in column 1 of lines 1 on (the PATH elements);
    // null for none. Each with the name appended is completed to an absolute path.
    const Table *folders = nullptr;
};

// The first place where `fileName` lists at least one entry (hidden and system files
// included): the name completed to an absolute path, then the system directory, then
// each folder. The path as searched, with the listing in `listing`; empty when the
// file is nowhere.
String findFile(const String &fileName, const SearchPlaces &places, Table &listing);

// The information table of the file the search finds; null when it finds none (or the
// heap refuses the table). Every temporary table is gone on return.
Table *fileInfo(const String &fileName, const SearchPlaces &places,
                const VersionLibrary &library = platformVersionLibrary());

}  // namespace koltra

#endif
