// Directory listings: the process-wide find state, the counting and filling walks over
// it, and the column texts of one entry.
#include "table/directory_listing.h"

#include <charconv>
#include <cstring>

#include "platform/dos_find.h"
#include "text/fields.h"

namespace koltra {

namespace {

// One search at a time for the whole process: the entry just delivered, the mask of
// the running listing, how many entries nextEntryName has handed out, and the
// platform's snapshot of the matching entries.
struct FindState {
    uint8_t buffer[DOS_FIND_BUFFER_BYTES];
    uint8_t attribute;
    uint16_t index;
    DosSearch *search;
};
FindState findState;

constexpr uint8_t kDirectoriesOnly = DOS_ATTR_DIRECTORY;
constexpr uint32_t kMaxEntries = Table::kMaxLines;

uint16_t word(int offset) { return static_cast<uint16_t>(findState.buffer[offset] | findState.buffer[offset + 1] << 8); }

bool isDirectory() { return findState.buffer[DOS_FIND_ATTRIBUTE] & DOS_ATTR_DIRECTORY; }

// find-next, skipping entries that are not directories when only they are listed.
bool findNext()
{
    do {
        if (DosFindNext(findState.search, findState.buffer) != 0)
            return false;
    } while (findState.attribute == kDirectoriesOnly && !isDirectory());
    return true;
}

// From the start of the snapshot to its first entry that counts; false when none does.
bool findFirstCounted()
{
    DosFindRewind(findState.search, findState.buffer);
    return findState.attribute != kDirectoriesOnly || isDirectory() || findNext();
}

struct ModeShape {
    uint16_t columns;
    uint8_t attribute;
};

ModeShape shapeOf(int16_t mode)
{
    const int m = mode & 15;
    if (m >= 1 && m <= 6)
        return {static_cast<uint16_t>(m), 0x21};
    switch (m) {
    case 0:
        return {6, 0x21};
    case 7:
        return {6, 0x27};
    case 8:
        return {6, 0x31};
    default:
        return {6, kDirectoriesOnly};
    }
}

// The titles of line 0, one word per column.
constexpr const char *kTitles = "File Ext Size Date Time Attr Dir";

// Removes the line whose column 1 is exactly `name`, if there is one; true if removed.
bool removeEntryLine(Table &table, const char *name)
{
    const uint16_t line = table.findLine(String::fromText(name), 1, 1, Table::kFindEqual);
    if (line == 0)
        return false;
    table.removeLines(line, 1);
    return true;
}

}  // namespace

void endDirectorySearch()
{
    DosFindClose(findState.search);
    findState.search = nullptr;
}

uint16_t countEntries(const String &pattern, uint8_t attribute)
{
    endDirectorySearch();
    findState.attribute = attribute;
    findState.index = 0;
    findState.search = DosFindFirst(pattern.data(), attribute, findState.buffer);
    if (!findState.search || !findFirstCounted()) {
        std::memset(findState.buffer, 0, sizeof findState.buffer);
        endDirectorySearch();
        return 0;
    }
    uint32_t n = 1;
    while (n < kMaxEntries && findNext())
        ++n;
    findFirstCounted();
    return static_cast<uint16_t>(n);
}

String nextEntryName()
{
    if (!findState.search)
        return String();
    if (findState.index != 0 && !findNext())
        return String();
    ++findState.index;
    String name = String::fromText(reinterpret_cast<const char *>(findState.buffer + DOS_FIND_NAME));
    if (isDirectory())
        name.append('\\');
    return name;
}

int32_t entrySize()
{
    return static_cast<int32_t>(static_cast<uint32_t>(word(DOS_FIND_SIZE)) |
                                static_cast<uint32_t>(word(DOS_FIND_SIZE + 2)) << 16);
}

namespace {

// Two decimal digits of 0..99 at `out`.
void putTwoDigits(char *out, unsigned value)
{
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

// YYYYMMDD and HH:MM:SS are built in place: a listing makes them for every line.
void dateText(char (&out)[8])
{
    const uint16_t w = word(DOS_FIND_DATE);
    const unsigned year = (w >> 9) + 1980u;
    putTwoDigits(out, year / 100);
    putTwoDigits(out + 2, year % 100);
    putTwoDigits(out + 4, (w >> 5) & 15);
    putTwoDigits(out + 6, w & 31);
}

void timeText(char (&out)[8])
{
    const uint16_t t = word(DOS_FIND_TIME);
    putTwoDigits(out, t >> 11);
    out[2] = ':';
    putTwoDigits(out + 3, (t >> 5) & 63);
    out[5] = ':';
    putTwoDigits(out + 6, (t & 31) * 2);
}

}  // namespace

String entryDateText()
{
    char text[8];
    dateText(text);
    return String::fromBytes(text, sizeof text);
}

String entryTimeText()
{
    char text[8];
    timeText(text);
    return String::fromBytes(text, sizeof text);
}

String entryAttributeText()
{
    // Each letter has its place; the places between letters hold spaces, none follow
    // the last letter, and no letter at all is the empty text.
    static const struct {
        uint8_t bit;
        char letter;
    } kLetters[] = {{DOS_ATTR_ARCHIVE, 'A'},
                    {DOS_ATTR_DIRECTORY, 'D'},
                    {DOS_ATTR_HIDDEN, 'H'},
                    {DOS_ATTR_READONLY, 'R'},
                    {DOS_ATTR_SYSTEM, 'S'}};
    const uint8_t attributes = findState.buffer[DOS_FIND_ATTRIBUTE];
    char text[5];
    int length = 0;
    for (int i = 0; i < 5; ++i) {
        text[i] = ' ';
        if (attributes & kLetters[i].bit) {
            text[i] = kLetters[i].letter;
            length = i + 1;
        }
    }
    return String::fromBytes(text, length);
}

int16_t ListDirectory(const String &pattern, int16_t mode, Table &table, bool *complete)
{
    const uint32_t refusalsBefore = String::refusals();
    bool stored = true;  // every putCell took its text
    bool unasked = true;
    if (!complete)
        complete = &unasked;
    *complete = true;
    const ModeShape shape = shapeOf(mode);
    if (pattern.empty())
        return 0;
    const uint16_t n = countEntries(pattern, shape.attribute);
    if (n == 0)
        return 0;
    table.redimension(n, shape.columns);
    if (table.lines() != n) {  // the slot array was refused
        endDirectorySearch();
        *complete = false;
        return 0;
    }
    for (uint16_t c = 1; c <= shape.columns; ++c)
        stored &= table.putCell(0, c, pickField(kTitles, c, -' '));
    for (uint32_t line = 1; line <= n; ++line) {
        const uint16_t l = static_cast<uint16_t>(line);
        const String name = nextEntryName();
        if (shape.columns == 1) {
            stored &= table.putCell(l, 1, name);
            continue;
        }
        // The name is cut at its first dot; a name that starts with one ("." and ".."
        // above all) is cut at a space instead, so that it stays whole. Everything after
        // the cut is the extension, so that a long name with several dots loses nothing.
        const std::string_view whole = name.view();
        const size_t cut = whole.find(whole.substr(0, 1) == "." ? ' ' : '.');
        stored &= table.putCell(l, 1, whole.substr(0, cut));
        if (cut != std::string_view::npos)
            stored &= table.putCell(l, 2, whole.substr(cut + 1));
        if (shape.columns >= 3) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, entrySize()).ptr;
            stored &= table.putCell(l, 3, std::string_view(digits, static_cast<size_t>(end - digits)));
        }
        char text[8];
        if (shape.columns >= 4) {
            dateText(text);
            stored &= table.putCell(l, 4, std::string_view(text, sizeof text));
        }
        if (shape.columns >= 5) {
            timeText(text);
            stored &= table.putCell(l, 5, std::string_view(text, sizeof text));
        }
        if (shape.columns >= 6)
            stored &= table.putCell(l, 6, entryAttributeText());
    }
    endDirectorySearch();
    uint32_t listed = n;
    if ((mode & 15) == 10) {
        listed -= removeEntryLine(table, ".\\");
        listed -= removeEntryLine(table, "..\\");
    }
    *complete = stored && String::refusals() == refusalsBefore;
    return static_cast<int16_t>(listed);
}

}  // namespace koltra
