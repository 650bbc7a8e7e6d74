// Profile (INI) file values for programs: reading a value or a list of names, and
// writing a value with the change announced when the file is WIN.INI.
#ifndef KOLTRA_SYSTEM_PROFILE_STRINGS_H
#define KOLTRA_SYSTEM_PROFILE_STRINGS_H

#include <string_view>

#include "host/string.h"

namespace koltra {

// At most this many bytes of a value come back.
constexpr int kProfileValueLimit = 299;

// The value of `key` in `section` of `file`, cut to kProfileValueLimit bytes; empty
// when any of them is missing. The pointers go to the platform as given: a null
// section lists the sections, a null key the keys of the section (names each followed
// by a 0 byte, which the result keeps).
String profileString(const char *file, const char *section, const char *key);

// Writes the value (a null value deletes the key, a null key the section; see
// platform/profile.h). When the upper-cased file name contains "WIN.INI", every window
// is then sent WM_WININICHANGE with the section, whether or not the write succeeded.
// True when the write succeeded; when it failed, errno holds the reason (see
// platform/profile.h), whatever the notified windows did.
bool putProfileString(const char *file, const char *section, const char *key, const char *value);

// True when the name, upper-cased, contains "WIN.INI" anywhere ("oldwin.ini" does).
bool namesWinIni(std::string_view fileName);

}  // namespace koltra

#endif
