// Line blocks: the cells of one allocated line. A block holds its cell count followed
// by that many String cells; a line slot points at the first cell, and the block is
// freed from its real start just before it. Either library may free a block the other
// made, since both take them from the shared far heap.
#ifndef KOLTRA_TABLE_LINE_BLOCK_H
#define KOLTRA_TABLE_LINE_BLOCK_H

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "host/string.h"
#include "platform/platform.h"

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

// The header before a block's cells, padded so that the cells stay aligned.
struct alignas(alignof(String)) Header {
    uint16_t cells;
    // The blocks (this one included) and bytes of the span the block heads, with its
    // cells' first buffers, when they were laid out side by side in the heap; else 0.
    uint16_t spanBlocks;
    uint32_t spanBytes;
};

// A line block of kShortCells cells is as large as a block in a span may be.
constexpr uint32_t kShortCells = 15;
constexpr size_t kShortText = 16;

// Lines of narrow texts, laid out in the heap as their texts are found. The heap is
// asked for room for several lines at their widest at once, and gets back at the end
// what they did not take. Every line has the same number of cells, at most
// kShortCells, and at most the same number of texts, each at most kShortText bytes
// and followed by kTextSlack readable bytes (as with TextEnds::kSlack). Each line is
// the one makeFilled would make of its texts.
//
// While the builder holds room (from a begin to close), nothing else may be asked of
// the heap: close first.
class ShortLines {
public:
    // The heap bytes a text of up to `width` bytes may take.
    static constexpr size_t textBytes(size_t width) { return FAR_BLOCK_BYTES(width + 1); }
    // Lines of `cells` cells, with at most `texts` texts taking at most `bytes` heap
    // bytes together (textBytes of each). Bit c of `filled` is set for each cell c that
    // fill gives a text, empty or not; the others stay empty.
    ShortLines(uint32_t cells, uint32_t texts, size_t bytes, uint32_t filled);
    ShortLines(const ShortLines &) = delete;
    ShortLines &operator=(const ShortLines &) = delete;
    ~ShortLines() { close(); }

    // Starts a line. False when the heap lays out no such lines or refuses the room,
    // and the builder then holds none: the caller makes the line with makeFilled.
    bool begin()
    {
        if (linesLeft_ == 0 && !takeRoom())
            return false;
        --linesLeft_;
        // Kept in locals: the cells written could be anything of *this.
        const uint32_t cells = cells_;
        auto *const first = reinterpret_cast<String *>(new (next_) Header{static_cast<uint16_t>(cells), 0, 0} + 1);
        const uint64_t empty0 = emptyCell_[0], empty1 = emptyCell_[1];
        for (uint32_t i = 0; i < emptyCount_; ++i)
            placeEmpty(first + emptyCells_[i], empty0, empty1);
        first_ = first;
        next_ = reinterpret_cast<char *>(first + cells);
        return true;
    }
    // Puts the line's texts: textOf(n), for n from 0 to count - 1, gives a cell and the
    // text to put into it. Every cell the builder was told of comes once.
    template <typename TextOf>
    void fill(uint32_t count, TextOf textOf)
    {
        // Kept in locals: the bytes written through `next` could be anything of *this.
        char *next = next_;
        String *const first = first_;
        const uint64_t empty0 = emptyCell_[0], empty1 = emptyCell_[1];
        uint32_t texts = 0;
        for (uint32_t n = 0; n < count; ++n) {
            const auto [cell, text] = textOf(n);
            if (text.empty()) {
                placeEmpty(first + cell, empty0, empty1);
                continue;
            }
            // A whole word moves: what it writes past the text is the next text's or
            // line's, or room the heap gets back.
            std::memcpy(next, text.data(), kShortText);
            next[text.size()] = 0;
            new (first + cell) String();
            first[cell].adoptExact(next, static_cast<int>(text.size()));
            next += FAR_BLOCK_BYTES(text.size() + 1);
            ++texts;
        }
        next_ = next;
        texts_ = texts;
    }
    // The line begun, now complete.
    String *finish()
    {
        auto *header = reinterpret_cast<Header *>(first_) - 1;
        header->spanBlocks = static_cast<uint16_t>(texts_ + 1);
        header->spanBytes = static_cast<uint32_t>(next_ - reinterpret_cast<char *>(header));
        usedBlocks_ += texts_ + 1;
        used_ = next_;
        return first_;
    }
    // Gives the heap back the room no line took.
    void close();

private:
    static_assert(sizeof(Header) % 8 == 0 && sizeof(String) == 16, "a line block needs no padding");
    bool takeRoom();
    // A copy of the empty value, which owns nothing.
    static void placeEmpty(String *cell, uint64_t empty0, uint64_t empty1)
    {
        auto *const bytes = reinterpret_cast<char *>(cell);
        std::memcpy(bytes, &empty0, 8);
        std::memcpy(bytes + 8, &empty1, 8);
    }

    // The bytes of an empty String.
    uint64_t emptyCell_[2];
    // The cells no text is put into.
    uint8_t emptyCells_[kShortCells];
    uint32_t emptyCount_ = 0;
    uint32_t cells_, texts_ = 0;
    size_t lineBlocks_, lineBytes_;
    // The room taken and its size, for a number of lines at their widest; the end of
    // the lines finished, and the next free byte.
    char *room_ = nullptr, *used_ = nullptr, *next_ = nullptr;
    size_t roomBlocks_ = 0, roomBytes_ = 0, usedBlocks_ = 0, linesLeft_ = 0;
    String *first_ = nullptr;
};

// Releases every cell and then the block. Null does nothing.
void free(String *first);
// The number of cells the block was made with.
uint16_t cellCount(const String *first);

}  // namespace koltra::lineblock

#endif
