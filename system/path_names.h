// Path names taken apart and completed on their text alone: the disk is never asked
// whether anything exists.
//
// DOS names: an optional drive letter and colon, then components separated by
// backslashes. Where the current drive or a drive's current directory is needed, it
// comes from the DOS view (platform/dos_view.h).
#ifndef KOLTRA_SYSTEM_PATH_NAMES_H
#define KOLTRA_SYSTEM_PATH_NAMES_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// The longest absolute path a completion gives; a longer one gives the empty text.
constexpr int kMaxPathLength = 254;

// `name` completed to an absolute path:
//  - empty: the current directory of the current drive;
//  - "X:rel" from drive X's current directory, "rel" from the current drive's,
//    "\abs" on the current drive, "X:\abs" as it is;
//  - "\\SERVER\SHARE\rest" (either separator): the server and share form the root;
//    without a server or a share name the result is the empty text.
// Forward slashes become backslashes, empty components and "." are dropped, ".." drops
// the component before it and stays at the root. No trailing backslash except at a
// root ("C:\"). Letter case is kept; a drive letter from the current drive is upper
// case. A drive without a folder, or whose current directory cannot be read, completes
// from its root. A result longer than kMaxPathLength is the empty text, never a cut
// path.
String absolutePath(const String &name);

// 1-based position of the last backslash after the first colon, else of that colon,
// else 0. Forward slashes do not count here.
int16_t pathPartLength(const String &name);
// Drive and directories with the final backslash; empty without either.
String pathPart(const String &name);
// Everything after the path part.
String namePart(const String &name);
// The name part before its first period (all of it without one).
String fileNamePart(const String &name);
// The name part between its first and second period; empty without a period.
String extensionPart(const String &name);

}  // namespace koltra

#endif
