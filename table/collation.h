// The collation weights of the smart sort, one byte per character code of the
// Latin-1 character set.
//
// Primary weights order the characters: punctuation and blanks 1 to 14, the digits 15
// and 19 to 27 with the fractions one quarter, one half and three quarters between 0
// and 1 (16 to 18), the letters 28 to 53 whatever their case or accent, then AE and
// A-umlaut (54), O-slash and O-umlaut (55) and A-ring (56), as the Danish and
// Norwegian alphabets end. Secondary weights tell apart what the primary ones merge:
// upper case (1) from lower case (2), one accent from another; 0 means none. Control
// characters and 0x7F to 0xA0 weigh 0 in both.
#ifndef KOLTRA_TABLE_COLLATION_H
#define KOLTRA_TABLE_COLLATION_H

#include <cstdint>

namespace koltra::collation {

extern const uint8_t primaryWeight[256];
extern const uint8_t secondaryWeight[256];

}  // namespace koltra::collation

#endif
