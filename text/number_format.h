// Formatting reals for display: fixed decimals, a field width, a fill character and
// chosen thousands and decimal separators, in plain ASCII without any locale.
#ifndef KOLTRA_TEXT_NUMBER_FORMAT_H
#define KOLTRA_TEXT_NUMBER_FORMAT_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra {

// `value` rounded to `decimals` decimals (negative counts as 0) by realToText, so
// trailing zeros of the decimals vanish where realToText drops them (1.995 with 2
// decimals is "2") and values below 1 have no digit before the point (".50").
// `format` holds the fill character, the thousands separator and the decimal separator,
// in that order; missing ones are a space, a comma and a full stop.
//  - The decimal point becomes the decimal separator; with 0 decimals a point left at
//    the end goes.
//  - width > 0: while the text is shorter than width, thousands separators go in from
//    the right, every three digits of the integer part, always with a digit before
//    them; then fill characters in front up to width.
//  - width < 0: fill characters in front up to -width, no grouping.
//  - A text as long as |width| or longer is returned bare, whatever its length.
// The result is at most String::kMaxLength long (so a width of -32768 fills to 32767).
String formatNumber(double value, int16_t decimals, int16_t width, std::string_view format);

}  // namespace koltra

#endif
