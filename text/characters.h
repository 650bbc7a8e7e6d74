// Character-by-character rewriting: exchanging two characters and converting line
// breaks. The texts are C texts, read up to their first 0 byte; a null text, and one
// longer than String::kMaxLength (String::textLength), reads as empty. Results may
// hold 0 bytes where stated. A result whose buffer the heap refuses is the empty text.
#ifndef KOLTRA_TEXT_CHARACTERS_H
#define KOLTRA_TEXT_CHARACTERS_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// `text` with the two characters of `pair` exchanged: each pair[0] becomes pair[1] and
// each other pair[1] becomes pair[0]. A one-character pair turns each pair[0] into a 0
// byte; an empty (or null) pair leaves the text unchanged.
String swapChars(const char *text, const char *pair);

// code < 0: each character (-code) & 255 becomes CR LF. Where the next such expansion
// would make the result longer than String::kMaxLength, expanding stops and the rest
// of the text follows unchanged.
// code >= 0: each CR directly followed by LF becomes the one character code & 255 (a
// 0 byte for 0); a lone CR or LF passes unchanged.
String convertLineBreaks(const char *text, int16_t code);

}  // namespace koltra

#endif
