// Taking, placing and stripping characters by position: the position half of the text
// toolkit. Every operation returns a new String and leaves its arguments unchanged.
//
// Positions seen by callers are 1-based; bytes are compared exactly, without locale.
// Nothing here reports errors: out-of-range arguments give the empty text or a clamped
// window, as each operation states. No result is longer than String::kMaxLength; when
// the heap refuses a result's buffer, the result is the empty text.
#ifndef KOLTRA_TEXT_POSITIONS_H
#define KOLTRA_TEXT_POSITIONS_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// A window of `length` characters of `text` at `position`, padded with spaces where it
// reaches past the end.
//  position > 0 counts from the start (1 is the first character); position <= 0 counts
//  from the end (-1 is the last, 0 the place just past the last).
//  length > 0: that many characters from the position on.
//  length = 0: from the position to the end (empty when that is nothing).
//  length < 0: the |length| characters that end at the position.
// The part of a window that lies before the first character is dropped (so "ABCDE" at
// 2 with length -5 gives "AB"), and a window is cut where it would reach past
// String::kMaxLength.
String pickText(const String &text, int16_t position, int16_t length);

// `count` characters of `text` from the 0-based `offset`, never padded: the window is
// cut to the text, so an offset past the end gives the empty text. Negative offsets and
// counts are clamped the same way (the part before the text is dropped).
String sliceText(const String &text, int offset, int count);

// `target` with `source` written over it at `position`, covering `length` characters
// (0 means the source's length). A source shorter than `length` is padded with spaces,
// a longer one cut; a target shorter than position - 1 is first extended with spaces.
// Characters of the target after the placed piece remain. A position below 1 or a
// negative length gives the empty text. A piece that would reach past
// String::kMaxLength is cut there.
String placeText(const String &source, const String &target, int16_t position, int16_t length);

// `text` with occurrences of `c` removed. mode > 3 removes every occurrence; otherwise
// mode is read as bits of its 16-bit two's complement: 2 removes trailing, 1 leading
// occurrences (so 0 nothing, 1 leading, 2 trailing, 3 and -1 both ends, -2 trailing).
String stripChar(const String &text, char c, int16_t mode);

}  // namespace koltra

#endif
