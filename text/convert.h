// Conversions between numbers and text, shared by both libraries.
//
// Number text is plain ASCII with "." as the decimal point and "-" for negatives; no
// locale is consulted. Nothing here reports errors: text that is no number reads as 0
// and integer overflow wraps.
#ifndef KOLTRA_TEXT_CONVERT_H
#define KOLTRA_TEXT_CONVERT_H

#include <cstdint>
#include <string>
#include <string_view>

#include <locale.h>

#include "host/string.h"

namespace koltra {

// A real as text. decimals 0..14: rounded half away from zero at that decimal, at most
// that many decimals, trailing zeros (and a point left bare) dropped unless a nonzero
// digit follows them, so 2 gives "2.00" but 1.995 gives "2" (see the .cpp for the exact
// rules). decimals < 0: up to 15 decimals, trailing zeros cut. No digit stands before
// the point of a value below 1 (".25", "-.5"); 0 with decimals -1 is ".".
// Infinities and NaN give "INF", "-INF" and "NAN".
String realToText(double value, int16_t decimals);

String intToText(int16_t value);
String longToText(int32_t value);

// The texts of realToText and longToText built on the stack, for callers whose result
// must not depend on the heap (a cell written from a number, a key stream).
struct NumberText {
    char bytes[360];
    int length = 0;
    std::string_view view() const { return {bytes, static_cast<size_t>(length)}; }
};
NumberText realText(double value, int16_t decimals);
NumberText longText(int32_t value);
// Hexadecimal of the 32 bits. digits 0: lower case, no leading zeros. Otherwise upper
// case padded with zeros or cut to its last `digits` digits (at most 8). A negative
// count counts as 0.
String longToHexText(int32_t value, int16_t digits);
// value with leading zeros to `digits` digits (0..9); a negative value, one too large
// for the digits, or digits outside 1..9 give plain decimal.
String longToZeroPaddedText(int32_t value, int16_t digits);

// Spaces and tabs, an optional sign, decimal digits up to the first other character,
// accumulated modulo 2^32. No digits give 0. Null counts as empty.
int32_t textToLong(const char *text);
// textToLong cut to its low 16 bits.
int16_t textToInt(const char *text);
// White space, then the longest decimal real prefix: sign, digits, point, digits,
// exponent introduced by E, e, D or d. 0 without one.
double textToReal(const char *text);

namespace detail {
// The last step of textToReal: `number` (sign, digits, '.', digits, 'e', sign, digits;
// each part optional) read in the locale `c`, or, when `c` is null, in the current
// locale with its own decimal point standing for '.'.
double decimalToReal(std::string number, locale_t c);
}  // namespace detail

}  // namespace koltra

#endif
