// Texts between the Windows (ANSI) and DOS (OEM) character sets, through the platform's
// conversion tables.
#ifndef KOLTRA_SYSTEM_CHARACTER_SETS_H
#define KOLTRA_SYSTEM_CHARACTER_SETS_H

#include <string_view>

#include "host/string.h"

namespace koltra {

// The text converted, of the same length. The empty text is not handed to the
// platform at all (a length of 0 meant 64 KB to its conversion calls). Empty when the
// heap refuses the buffer.
String ansiToOem(std::string_view text);
String oemToAnsi(std::string_view text);

}  // namespace koltra

#endif
