// The smart sort's collation key: a byte string whose plain unsigned comparison puts
// texts in alphabetical order regardless of case and accent, with embedded numbers in
// the order of their values. The smart sort stores each line's key in column 0.
//
// A key is, in this order:
//  - the primary part: each character outside a number as its primary weight (written
//    even when 0), and each number as its number groups, in text order;
//  - the secondary part: the non-zero secondary weights of the characters outside
//    numbers, in text order, so that case and accents decide only between texts that
//    are otherwise equal;
//  - the line tail: 0x00 and the line number as a 32-bit big-endian value with its top
//    bit inverted, which makes every key of a table unique and keeps lines with equal
//    text in their previous order.
// For descending order both parts are inverted byte by byte (an empty pair becoming
// one 0xFF byte); the tail never is.
//
// A number starts at a digit, at a sign followed by a digit or by a point and a
// digit, or at a point followed by a digit; a comma never starts one. A number group
// is a marker byte and a signed 32-bit value, big-endian with the top bit inverted so
// that unsigned byte order is signed value order: [15, integer part], then, for a
// fraction, [255, fraction] (positive) or [0, -fraction] (negative), the fraction
// being up to 9 digits read as nine (.5 = 500000000). A run of more than 9
// significant digits is one byte 16 and a [15, chunk] group per chunk of 9 digits
// (the first chunk taking the remainder), so it sorts after every shorter number.
#ifndef KOLTRA_TABLE_SMART_KEY_H
#define KOLTRA_TABLE_SMART_KEY_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace koltra {

class SmartKeyBuilder {
public:
    // The key of `text` for line `line`, valid until the next call. The buffers grow to
    // the longest key built and are reused from line to line. A key that would exceed
    // a cell's 32767 bytes is cut before its line tail, which is always kept.
    std::string_view build(std::string_view text, uint16_t line, bool descending);

private:
    std::vector<unsigned char> key_;
    std::vector<unsigned char> secondary_;
};

}  // namespace koltra

#endif
