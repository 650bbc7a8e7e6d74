// Line blocks: the cells of one allocated line. A block holds its cell count followed
// by that many String cells; a line slot points at the first cell, and the block is
// freed from its real start just before it. Either library may free a block the other
// made, since both take them from the shared far heap.
#ifndef KOLTRA_TABLE_LINE_BLOCK_H
#define KOLTRA_TABLE_LINE_BLOCK_H

#include <cstdint>

#include "host/string.h"

namespace koltra::lineblock {

// A block of `cells` empty cells (cells >= 1); null when refused.
String *make(uint32_t cells);
// Releases every cell (the last first) and then the block. Null does nothing.
void free(String *first);
// The number of cells the block was made with.
uint16_t cellCount(const String *first);

}  // namespace koltra::lineblock

#endif
