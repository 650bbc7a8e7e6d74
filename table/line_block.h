// Line blocks: the cells of one allocated line, in one far-heap block.
//
// A block is a header, its cells and then the texts of the cells made with it:
//
//   [Header: cells, bytes][String 0][String 1]...[String cells-1][text][text]...
//
// A line slot points at the first cell. A line holds room only for the cells up to its
// last non-empty one: a cell past them reads as the empty cell, and writing one widens
// the block. The texts a block was made with lie after its cells, each followed by its
// 0 and padded to a multiple of 8 (String's word-copy rule); their cells borrow them
// (capacity 0, as the shared empty value has), so a cell given a new text takes a
// buffer of its own as any String does, and freeing the line frees those buffers and
// the one block. A borrowed cell must not be moved out of its line: its bytes go with
// the block. A cell may also borrow a run of spaces from a static buffer (spaces()).
//
// Either library may free a block the other made, since both take them from the
// shared far heap and free by the size the header records.
#ifndef KOLTRA_TABLE_LINE_BLOCK_H
#define KOLTRA_TABLE_LINE_BLOCK_H

#include <cstdint>
#include <string_view>

#include "host/string.h"

namespace koltra::lineblock {

// The widest line: column 0 and columns 1 to 65535.
constexpr uint32_t kMaxCells = 65536;

struct alignas(alignof(String)) Header {
    uint32_t cells;  // cells in the block, 1 to kMaxCells
    uint32_t bytes;  // the block's size as allocated
};
static_assert(sizeof(Header) == 8 && sizeof(String) == 16, "a line block needs no padding");

// A block of `cells` empty cells (1 to kMaxCells); null when refused.
String *make(uint32_t cells);

// A line of texts[0..cells - 1]: the block holds the cells up to the last non-empty
// text (at least one cell) and a copy of every non-empty text, which its cell borrows;
// a text that is a view of spaces() is borrowed as it is. One request to the heap: null
// when refused, when cells is 0 or past kMaxCells, or when a text is longer than
// String::kMaxLength.
//
// With TextEnds::kSlack the caller promises kTextSlack readable bytes after the end of
// every text (a file buffer's slack, a padded scratch), and the copies move whole words.
enum class TextEnds { kExact, kSlack };
constexpr size_t kTextSlack = 16;
String *makeFilled(uint32_t cells, const std::string_view *texts, TextEnds ends = TextEnds::kExact);

// The same line with room for `cells` cells (more than it has, at most kMaxCells): the
// new cells are empty, borrowed texts are moved along and their cells pointed at them.
// Null when refused, and `first` is then as it was; otherwise `first` is gone.
String *widen(String *first, uint32_t cells);

// The same line in a new block, for lines that outlived most of their neighbours: the
// heap places it among the room freed around it, so the pages the old block held can
// go back. The line itself when null or refused (nothing is lost).
String *moved(String *first);

// Releases every cell's own buffer and then the block. Null does nothing.
void free(String *first);

inline const Header *headerOf(const String *first) { return reinterpret_cast<const Header *>(first) - 1; }
// The cells the block holds.
inline uint32_t cellCount(const String *first) { return headerOf(first)->cells; }
// The empty cell every cell past a line's end reads as.
const String &emptyCell();
// Cell c of a line: the empty cell past its end.
inline const String &cell(const String *first, uint32_t c)
{
    return c < cellCount(first) ? first[c] : emptyCell();
}

// `width` spaces (at most String::kMaxLength) followed by a 0 and kTextSlack readable
// bytes, in a static buffer: a window past the end of a line is this run, and its
// cell borrows it instead of holding a copy.
std::string_view spaces(size_t width);

}  // namespace koltra::lineblock

#endif
