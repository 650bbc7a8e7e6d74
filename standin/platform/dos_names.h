// dos_names.h - how a DOS name becomes a host path, shared by the DOS view's file
// access and its directory search. Private to libplatform.so.
//
// A DOS name is taken apart lexically first: an optional drive letter and colon, then
// components separated by "\" or "/". Empty components and "." are dropped, ".." drops
// the component before it and stops at the drive's root. A relative name starts from
// its drive's current directory. One final dot of the last component is dropped, as
// DOS reads "NOEXT." as NOEXT. Only then is the host asked: the whole path with one
// stat when every component exists as spelled, otherwise component by component, each
// matched without regard to case when its spelling is not found.
#ifndef KOLTRA_PLATFORM_DOS_NAMES_H
#define KOLTRA_PLATFORM_DOS_NAMES_H

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace dosview {

// Upper case of an ASCII or Latin-1 letter; any other byte unchanged.
inline unsigned char foldCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    return c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b);

// The entry of host folder `folder` whose name equals `name` without regard to case,
// the first in byte order when several do; false when none does or the folder cannot
// be read.
bool findIgnoringCase(const std::string &folder, std::string_view name, std::string &match);

// Where a DOS name leads. `folder` is the host path of the folder holding the last
// component ("/" for the host's root); `atRoot` tells whether that folder is its
// drive's root; `last` is the last component as spelled (empty when the name ends in
// a separator or names a root). False for a missing drive, a network name, or a folder
// on the way that is missing.
struct Location {
    std::string folder;
    bool atRoot = false;
    std::string last;
};
bool locateFolder(const char *dosName, Location &where);

// The host path of a DOS name. With `create`, a last component that matches no entry
// keeps its spelling; without it, every component must exist. False when it cannot be
// resolved (errno says why). `st`, when given, receives the stat of what the path
// leads to (left alone for a new last component), so that a caller needs no second
// lookup.
bool hostPath(const char *dosName, bool create, std::string &path, struct stat *st = nullptr);

// The DOS name of an absolute host path, through the drive whose folder holds it (the
// longest folder, C: on a tie): "/usr/bin" is "C:\usr\bin" while C: is "/". Taken as
// spelled, without asking the host. False for a relative path or one no drive holds.
bool dosNameOf(std::string_view hostPath, std::string &dosName);

}  // namespace dosview

#endif
