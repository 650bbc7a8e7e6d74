// Finding and substituting substrings: plain byte scans, exact and case-sensitive,
// without preprocessing of the pattern.
//
// Positions are 1-based; a start position of 0 or 1 searches from the first character
// and a negative start from the first character too. substText and substAll rewrite the
// text they are given; the pattern and replacement must not be that same String.
// No text grows past String::kMaxLength: a substitution that would is not made.
#ifndef KOLTRA_TEXT_SEARCH_H
#define KOLTRA_TEXT_SEARCH_H

#include <cstdint>

#include "host/string.h"

namespace koltra {

// Position of the first occurrence of `pattern` in `text` at or after `start`; 0 when
// there is none. An empty pattern never matches.
int16_t findText(const String &pattern, const String &text, int16_t start);

// Replaces the first occurrence of `pattern` at or after `start` in `text` by
// `replacement`. Returns the position of the next occurrence, searched from the first
// character after the inserted replacement (so a replacement holding the pattern is not
// searched again), or 0 when there is none. Without an occurrence the text is unchanged
// and the result is 0. So is a replacement that would make the text longer than
// String::kMaxLength, or whose buffer the heap refuses: it is not made, and 0 ends any
// loop of substitutions there.
int16_t substText(const String &pattern, const String &replacement, String &text, int16_t start);

// Replaces every non-overlapping occurrence of `pattern` in `text`, left to right, by
// `replacement` (empty deletes them): the same text that applying substText from the
// first occurrence on, each time at the position it returns, gives, but built in one
// pass. Returns the number of replacements. Where the next replacement would make the
// text longer than String::kMaxLength, replacing stops: the occurrences before it are
// replaced, the rest of the text stays as it was. When the heap refuses the result's
// buffer, the text is unchanged and the result is 0.
int16_t substAll(const String &pattern, const String &replacement, String &text);

}  // namespace koltra

#endif
