// Line blocks: the cells of one allocated line. A block holds its cell count followed
// by that many String cells; a line slot points at the first cell, and the block is
// freed from its real start just before it. Either library may free a block the other
// made, since both take them from the shared far heap.
#ifndef KOLTRA_TABLE_LINE_BLOCK_H
#define KOLTRA_TABLE_LINE_BLOCK_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra::lineblock {

// A block of `cells` empty cells (cells >= 1); null when refused.
String *make(uint32_t cells);
// A block of `cells` cells holding texts[0..cells - 1], each non-empty one in a buffer
// of its own exactly as a String makes it, so that every cell stays freeable and
// replaceable on its own. The block and the buffers are asked of the heap in one go:
// null, with nothing left allocated, when any of them is refused or a text is longer
// than String::kMaxLength.
//
// With TextEnds::kSlack the caller promises kTextSlack readable bytes after the end of
// every text (a file buffer's slack, a padded scratch), and the copies move whole words.
enum class TextEnds { kExact, kSlack };
constexpr size_t kTextSlack = 16;
String *makeFilled(uint32_t cells, const std::string_view *texts, TextEnds ends = TextEnds::kExact);
// Releases every cell and then the block. Null does nothing.
void free(String *first);
// The number of cells the block was made with.
uint16_t cellCount(const String *first);

}  // namespace koltra::lineblock

#endif
