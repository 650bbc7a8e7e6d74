// Check digits of numbers held as text (account, invoice, customer numbers): modulus 10
// (the Luhn algorithm) and modulus 11 with the weights 2 to 7.
//
// Only the digits '0' to '9' count; every other character (space, hyphen, full stop,
// letters) is skipped without moving the position count. Positions are counted over
// the digits from the right, the rightmost being position 1. Sums are kept in 32 bits,
// so texts of any String length are computed exactly. Nothing here reports errors.
#ifndef KOLTRA_CHECK_MODULUS_H
#define KOLTRA_CHECK_MODULUS_H

#include <string_view>

namespace koltra {

// Luhn: digits at odd positions are doubled, a double above 9 counting as its digit
// sum; the check character makes the total a multiple of 10. '0' for no digits.
char modulus10CheckChar(std::string_view body);

// Weights 2, 3, 4, 5, 6, 7, 2, 3, ... from position 1 on; with r the weighted sum
// modulo 11, the check character is '0' for r = 0, '-' for r = 1 (no digit fits) and
// the digit 11 - r otherwise. '0' for no digits.
char modulus11CheckChar(std::string_view body);

// True when the last character of `text` is the check character of the rest, byte for
// byte (so a modulus-11 text whose check is '-' must end in '-'). False for the empty
// text, which has no check character.
bool modulus10Valid(std::string_view text);
bool modulus11Valid(std::string_view text);

}  // namespace koltra

#endif
