// Rearranging a text from one letter pattern into another, the way every date text is
// turned from its layout into the canonical one and back ("YYYYMMDD" to "DD.MM.YYYY").
#ifndef KOLTRA_TEXT_REARRANGE_H
#define KOLTRA_TEXT_REARRANGE_H

#include <string_view>

#include "host/string.h"

namespace koltra {

// The characters of `source`, laid out by `fromPattern`, moved to where `toPattern`
// wants them. Characters of a pattern with code 64 or more ('@', letters, brackets,
// every byte above 127) are placeholder letters; the others (digits, space, '.', '-',
// '/', ':', ...) are fixed characters.
//
// The result starts as a copy of toPattern. Each run of one letter in fromPattern is
// placed onto the first run of that letter in toPattern: a longer source run keeps its
// rightmost characters, a shorter one is padded with leading '0's. Letters missing from
// toPattern are dropped; fixed characters and letters missing from fromPattern stay as
// they stand in toPattern; when a letter forms several runs in fromPattern, the last one
// wins. A source shorter than fromPattern reads as padded with spaces.
//   "ABCDEFGH", "YYYYMMDD", "DD.MM.YYYY" gives "GH.EF.ABCD";
//   "ABCDEF", "YYMMDD", "YYYYMMDD" gives "00ABCDEF".
// The result has the length of toPattern; it is empty when the heap refuses it.
String rearrangeByPattern(std::string_view source, std::string_view fromPattern, std::string_view toPattern);

// The same into `out`, which receives exactly toPattern.size() bytes (no terminating 0).
void rearrangeInto(std::string_view source, std::string_view fromPattern, std::string_view toPattern, char *out);

}  // namespace koltra

#endif
