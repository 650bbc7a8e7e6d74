// The DOS directory search (see dos_find.h): one pass over the folder into a sorted
// snapshot of the matching entries, each already packed as a find buffer expects.
#include "platform/dos_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace {

struct Entry {
    uint32_t nameOffset;
    uint16_t nameLength;
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
};

}  // namespace

struct DosSearch {
    std::string names;  // every entry's name, back to back
    std::vector<Entry> entries;
    size_t next = 0;

    std::string_view name(const Entry &e) const { return std::string_view(names).substr(e.nameOffset, e.nameLength); }
};

namespace {

bool hasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

// "*" and "?" against a name, without regard to case; the classic walk that goes back
// to the last star on a mismatch.
bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || dosview::foldCase(static_cast<unsigned char>(pattern[p])) ==
                                             dosview::foldCase(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// One part of a name (before or after its dot) against the same part of a pattern:
// a "?" at the part's end may also match no character, as DOS pads each part with
// blanks that "?" matches.
bool partMatch(std::string_view pattern, std::string_view part)
{
    for (;;) {
        if (wildcardMatch(pattern, part))
            return true;
        if (pattern.empty() || pattern.back() != '?')
            return false;
        pattern.remove_suffix(1);
    }
}

// A pattern against a name as DOS matches them: besides the plain match, each is taken
// as a name part and an extension (split at its last dot; a name without a dot has an
// empty extension), matched part by part. So "*.*" and "README.*" find names without
// an extension, "*." finds only those, and "README?.TXT" finds README.TXT.
bool dosMatch(std::string_view pattern, std::string_view name)
{
    if (wildcardMatch(pattern, name))
        return true;
    const size_t patternDot = pattern.rfind('.'), nameDot = name.rfind('.');
    if (patternDot == std::string_view::npos)
        return nameDot == std::string_view::npos && partMatch(pattern, name);
    const std::string_view nameStem = name.substr(0, nameDot);
    const std::string_view extension = nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
    return partMatch(pattern.substr(0, patternDot), nameStem) && partMatch(pattern.substr(patternDot + 1), extension);
}

uint8_t attributesOf(std::string_view name, const struct stat &st)
{
    uint8_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= DOS_ATTR_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        a |= DOS_ATTR_ARCHIVE;
    else
        a |= DOS_ATTR_SYSTEM;
    if (!(st.st_mode & S_IWUSR))
        a |= DOS_ATTR_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= DOS_ATTR_HIDDEN;
    return a;
}

// Ordinary files always; hidden, system and directory entries when the mask holds
// each of their bits.
bool maskAdmits(uint8_t attributes, uint8_t mask)
{
    const uint8_t special = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
    return (attributes & special & ~mask) == 0;
}

void add(DosSearch &search, std::string_view name, const struct stat &st, uint8_t mask)
{
    const uint8_t attributes = attributesOf(name, st);
    if (!maskAdmits(attributes, mask) || name.size() >= DOS_FIND_NAME_BYTES)
        return;
    Entry e;
    e.nameOffset = static_cast<uint32_t>(search.names.size());
    e.nameLength = static_cast<uint16_t>(name.size());
    e.attributes = attributes;
    DosPackTime(static_cast<int64_t>(st.st_mtim.tv_sec), &e.date, &e.time);
    e.size = S_ISREG(st.st_mode) ? static_cast<uint32_t>(std::min<off_t>(st.st_size, INT32_MAX)) : 0;
    search.names.append(name);
    search.entries.push_back(e);
}

void putWord(uint8_t *at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void deliver(DosSearch &search, uint8_t *buffer)
{
    const Entry &e = search.entries[search.next++];
    memset(buffer, 0, DOS_FIND_NAME);
    buffer[DOS_FIND_ATTRIBUTE] = e.attributes;
    putWord(buffer + DOS_FIND_TIME, e.time);
    putWord(buffer + DOS_FIND_DATE, e.date);
    putWord(buffer + DOS_FIND_SIZE, static_cast<uint16_t>(e.size));
    putWord(buffer + DOS_FIND_SIZE + 2, static_cast<uint16_t>(e.size >> 16));
    memcpy(buffer + DOS_FIND_NAME, search.names.data() + e.nameOffset, e.nameLength);
    buffer[DOS_FIND_NAME + e.nameLength] = 0;
}

// The text after a DOS name's last separator (or its drive's colon).
std::string_view lastComponent(std::string_view pattern)
{
    size_t cut = pattern.size();
    while (cut > 0 && pattern[cut - 1] != '\\' && pattern[cut - 1] != '/' && !(cut == 2 && pattern[1] == ':'))
        --cut;
    return pattern.substr(cut);
}

// One name, without walking the folder unless its spelling is not found as given: a
// single stat when it is.
void lookUp(DosSearch &search, const char *pattern, uint8_t mask)
{
    std::string path;
    struct stat st;
    if (!dosview::hostPath(pattern, false, path, &st))
        return;
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (!name.empty())
        add(search, name, st, mask);
}

// "." or "..": the entries a subfolder lists first, which a drive's root lacks.
void lookUpDots(DosSearch &search, const dosview::Location &where, uint8_t mask)
{
    struct stat st;
    if (!where.atRoot && stat((where.folder + "/" + where.last).c_str(), &st) == 0)
        add(search, where.last, st, mask);
}

void walk(DosSearch &search, const dosview::Location &where, uint8_t mask)
{
    DIR *dir = opendir(where.folder.c_str());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    struct stat st;
    while (const dirent *d = readdir(dir)) {
        const std::string_view name(d->d_name);
        if (name == "." || name == "..")
            continue;  // added in front below, outside a drive's root
        if (!dosMatch(where.last, name))
            continue;
        if (fstatat(fd, d->d_name, &st, 0) != 0)
            continue;  // a dangling link, or gone already
        add(search, name, st, mask);
    }
    closedir(dir);
    const auto byName = [&search](const Entry &a, const Entry &b) { return search.name(a) < search.name(b); };
    std::sort(search.entries.begin(), search.entries.end(), byName);
    if (where.atRoot)
        return;
    // "." and ".." lead a subfolder's listing.
    DosSearch dots;
    for (const char *dot : {".", ".."})
        if (dosMatch(where.last, dot) && stat((where.folder + "/" + dot).c_str(), &st) == 0)
            add(dots, dot, st, mask);
    if (dots.entries.empty())
        return;
    const uint32_t shift = static_cast<uint32_t>(dots.names.size());
    for (Entry &e : search.entries)
        e.nameOffset += shift;
    dots.names += search.names;
    dots.entries.insert(dots.entries.end(), search.entries.begin(), search.entries.end());
    search.names = std::move(dots.names);
    search.entries = std::move(dots.entries);
}

}  // namespace

extern "C" {

DosSearch *DosFindFirst(const char *pattern, uint8_t attributes, uint8_t *buffer)
{
    if (!pattern || !*pattern || !buffer || (attributes & DOS_ATTR_VOLUME))
        return nullptr;
    DosSearch *search = nullptr;
    try {
        const std::string_view last = lastComponent(pattern);
        if (last.empty())
            return nullptr;
        if (!hasWildcards(last) && last != "." && last != "..") {
            search = new DosSearch;
            lookUp(*search, pattern, attributes);
        } else {
            dosview::Location where;
            if (!dosview::locateFolder(pattern, where))
                return nullptr;
            search = new DosSearch;
            if (hasWildcards(last))
                walk(*search, where, attributes);
            else
                lookUpDots(*search, where, attributes);
        }
    } catch (...) {  // out of memory: the search finds nothing
        if (search)
            search->entries.clear();
    }
    if (!search || search->entries.empty()) {
        delete search;
        return nullptr;
    }
    deliver(*search, buffer);
    return search;
}

int DosFindNext(DosSearch *search, uint8_t *buffer)
{
    if (!search || !buffer || search->next >= search->entries.size())
        return -1;
    deliver(*search, buffer);
    return 0;
}

void DosFindRewind(DosSearch *search, uint8_t *buffer)
{
    if (!search || !buffer)
        return;
    search->next = 0;
    deliver(*search, buffer);
}

uint32_t DosFindCount(const DosSearch *search) { return search ? static_cast<uint32_t>(search->entries.size()) : 0; }

void DosFindClose(DosSearch *search) { delete search; }

void DosPackTime(int64_t seconds, uint16_t *date, uint16_t *time)
{
    struct tm t;
    const time_t when = static_cast<time_t>(seconds);
    int year = 0;
    if (localtime_r(&when, &t))
        year = t.tm_year + 1900;
    else
        year = seconds < 0 ? 0 : 9999;  // out of the host's range: one end or the other
    uint16_t d, w;
    if (year < 1980) {
        d = (1 << 5) | 1;
        w = 0;
    } else if (year > 2107) {
        d = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        w = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    } else {
        d = static_cast<uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
        // A leap second (60) reads as 58, the last 2-second step of its minute.
        w = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (std::min(t.tm_sec, 59) / 2));
    }
    if (date)
        *date = d;
    if (time)
        *time = w;
}

}  // extern "C"
