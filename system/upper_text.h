// Upper-casing for comparisons of names: file names and profile file names are matched
// after it.
#ifndef KOLTRA_SYSTEM_UPPER_TEXT_H
#define KOLTRA_SYSTEM_UPPER_TEXT_H

#include <string_view>

#include "host/string.h"

namespace koltra {

// A copy of `text` with a to z upper-cased by clearing bit 5 and every character above
// 'z' replaced by the platform's ANSI upper case of that character (so accented
// letters are upper-cased too); every other character is copied. Empty when the heap
// refuses the buffer.
String upperText(std::string_view text);

}  // namespace koltra

#endif
