#include "table/line_block.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/byte_copy.h"
#include "platform/platform.h"

namespace koltra::lineblock {

namespace {

size_t blockBytes(uint32_t cells) { return sizeof(Header) + cells * sizeof(String); }

Header *headerOf(const String *first)
{
    return reinterpret_cast<Header *>(reinterpret_cast<char *>(const_cast<String *>(first)) - sizeof(Header));
}

// Heap requests go in groups of this many, gathered on the stack.
constexpr size_t kGroup = 64;

}  // namespace

String *make(uint32_t cells)
{
    // The count is 16 bits wide; a wider line cannot be made.
    if (cells == 0 || cells > UINT16_MAX)
        return nullptr;
    void *block = FarAlloc(blockBytes(cells));
    if (!block)
        return nullptr;
    auto *header = new (block) Header{static_cast<uint16_t>(cells), 0, 0};
    auto *first = reinterpret_cast<String *>(header + 1);
    for (uint32_t i = 0; i < cells; ++i)
        new (first + i) String();
    return first;
}

namespace {

// Writes the cells of a new block: text i, when not empty, into the buffer
// bufferFor(length) gives (length + 1 bytes, owning up to the next multiple of 8).
template <typename BufferFor>
String *fillCells(void *block, uint32_t spanBlocks, uint32_t spanBytes, uint32_t cells, const std::string_view *texts,
                  TextEnds ends, BufferFor bufferFor)
{
    auto *header = new (block) Header{static_cast<uint16_t>(cells), static_cast<uint16_t>(spanBlocks), spanBytes};
    auto *first = reinterpret_cast<String *>(header + 1);
    for (uint32_t i = 0; i < cells; ++i) {
        String *cell = new (first + i) String();
        const size_t length = texts[i].size();
        if (length == 0)
            continue;
        char *buffer = bufferFor(length);
        if (ends == TextEnds::kSlack)
            copyWords(buffer, texts[i].data(), length);
        else
            copyBytes(buffer, texts[i].data(), length);
        buffer[length] = 0;
        cell->adoptExact(buffer, static_cast<int>(length));
    }
    return first;
}

// makeFilled with every block asked for on its own list.
String *makeFilledBlockByBlock(uint32_t cells, const std::string_view *texts, TextEnds ends)
{
    size_t stackSizes[kGroup];
    void *stackBlocks[kGroup];
    std::vector<size_t> heapSizes;
    std::vector<void *> heapBlocks;
    size_t *sizes = stackSizes;
    void **blocks = stackBlocks;
    if (cells + 1 > kGroup) {
        heapSizes.resize(cells + 1);
        heapBlocks.resize(cells + 1);
        sizes = heapSizes.data();
        blocks = heapBlocks.data();
    }
    size_t n = 0;
    sizes[n++] = blockBytes(cells);
    for (uint32_t i = 0; i < cells; ++i)
        if (const size_t length = texts[i].size())
            sizes[n++] = length + 1;
    if (!FarAllocBlocks(n, sizes, blocks))
        return nullptr;
    size_t b = 1;
    return fillCells(blocks[0], 0, 0, cells, texts, ends, [&](size_t) { return static_cast<char *>(blocks[b++]); });
}

}  // namespace

String *makeFilled(uint32_t cells, const std::string_view *texts, TextEnds ends)
{
    if (cells == 0 || cells > UINT16_MAX)
        return nullptr;
    // The block and the buffers side by side in one span where the heap lays them out.
    const size_t ownBytes = FAR_BLOCK_BYTES(blockBytes(cells));
    size_t spanBytes = ownBytes, widest = ownBytes, buffers = 0;
    for (uint32_t i = 0; i < cells; ++i) {
        const size_t length = texts[i].size();
        if (length > static_cast<size_t>(String::kMaxLength))
            return nullptr;
        const size_t bytes = length ? FAR_BLOCK_BYTES(length + 1) : 0;
        spanBytes += bytes;
        widest = bytes > widest ? bytes : widest;
        buffers += length != 0;
    }
    auto *span = widest <= FAR_SPAN_LARGEST ? static_cast<char *>(FarAllocSpan(buffers + 1, spanBytes)) : nullptr;
    if (!span)
        return makeFilledBlockByBlock(cells, texts, ends);
    char *next = span + ownBytes;
    return fillCells(span, static_cast<uint32_t>(buffers + 1), static_cast<uint32_t>(spanBytes), cells, texts, ends,
                     [&](size_t length) {
        char *buffer = next;
        next += FAR_BLOCK_BYTES(length + 1);
        return buffer;
    });
}

static_assert(kShortText <= kTextSlack);
static_assert(FAR_BLOCK_BYTES(sizeof(Header) + kShortCells * sizeof(String)) <= FAR_SPAN_LARGEST &&
              FAR_BLOCK_BYTES(kShortText + 1) <= FAR_SPAN_LARGEST);

// The last text's word may run this far past its block.
constexpr size_t kShortLineSlack = kShortText - 8;
// The room asked for at once holds as many lines as fit here, and at least one.
constexpr size_t kShortRoomBytes = 4096;

ShortLines::ShortLines(uint32_t cells, uint32_t texts, size_t bytes, uint32_t filled)
    : cells_(cells), lineBlocks_(texts + 1u), lineBytes_(blockBytes(cells) + bytes)
{
    const String empty;
    std::memcpy(emptyCell_, static_cast<const void *>(&empty), sizeof emptyCell_);
    for (uint32_t c = 0; c < cells && c < kShortCells; ++c)
        if (!(filled >> c & 1))
            emptyCells_[emptyCount_++] = static_cast<uint8_t>(c);
}

bool ShortLines::takeRoom()
{
    close();
    if (cells_ == 0 || cells_ > kShortCells || lineBlocks_ > cells_ + 1u)
        return false;
    const size_t lines = std::max<size_t>(1, (kShortRoomBytes - kShortLineSlack) / lineBytes_);
    roomBlocks_ = lines * lineBlocks_;
    roomBytes_ = lines * lineBytes_ + kShortLineSlack;
    room_ = static_cast<char *>(FarAllocSpan(roomBlocks_, roomBytes_));
    if (!room_)
        return false;
    used_ = next_ = room_;
    usedBlocks_ = 0;
    linesLeft_ = lines;
    return true;
}

void ShortLines::close()
{
    if (!room_)
        return;
    FarShrinkSpan(room_, roomBlocks_, roomBytes_, usedBlocks_, static_cast<size_t>(used_ - room_));
    room_ = used_ = next_ = nullptr;
    linesLeft_ = 0;
}

namespace {

// Whether a cell's text lies in the span its line's header records.
inline bool inSpan(const Header *header, const String &cell)
{
    return reinterpret_cast<uintptr_t>(cell.data()) - reinterpret_cast<uintptr_t>(header) <
           uintptr_t{header->spanBytes};
}

// Whether a span line's cells own exactly the buffers the span was made with: none
// has gone, none has come from elsewhere (a cell empty when the line was made may
// have a text since). Each cell is counted without a branch.
inline bool spanUnchanged(const Header *header, const String *first)
{
    uint32_t still = 0, owning = 0;
    for (uint32_t i = 0; i < header->cells; ++i) {
        still += inSpan(header, first[i]);
        owning += first[i].capacity() != 0;
    }
    return still == owning && still + 1 == header->spanBlocks;
}

// free for a span line some of whose cells have changed since it was made (a text
// replaced or moved): the buffers still in the span go with the block in one request,
// the others one by one. A cell without a buffer of its own points at the shared empty
// text, never into a span.
__attribute__((noinline)) void freeChangedSpan(Header *header, String *first)
{
    const uint32_t cells = header->cells;
    size_t still = 1, stillBytes = FAR_BLOCK_BYTES(blockBytes(cells));
    size_t sizes[kGroup];
    void *blocks[kGroup];
    size_t n = 0;
    for (uint32_t i = 0; i < cells; ++i) {
        const String &cell = first[i];
        if (cell.capacity() == 0)
            continue;
        const size_t bytes = static_cast<size_t>(cell.capacity()) + 1;
        if (inSpan(header, cell)) {
            ++still;
            stillBytes += FAR_BLOCK_BYTES(bytes);
            continue;
        }
        sizes[n] = bytes;
        blocks[n++] = const_cast<char *>(cell.data());
        if (n == kGroup) {
            FarFreeBlocks(n, blocks, sizes);
            n = 0;
        }
    }
    if (n > 0)
        FarFreeBlocks(n, blocks, sizes);
    FarFreeSpan(header, still, stillBytes);
}

// free for a block whose buffers were allocated one by one.
__attribute__((noinline)) void freeBlockByBlock(Header *header, String *first)
{
    const uint32_t cells = header->cells;
    // The cells' buffers go back in groups, the block last. A String owns nothing but
    // its buffer, so with the buffers gone nothing is left for the cells' destructors.
    size_t sizes[kGroup];
    void *blocks[kGroup];
    size_t n = 0;
    for (uint32_t i = cells; i-- > 0;) {
        String &cell = first[i];
        if (cell.capacity() > 0) {
            sizes[n] = static_cast<size_t>(cell.capacity()) + 1;
            blocks[n++] = cell.data();
            if (n == kGroup) {
                FarFreeBlocks(n, blocks, sizes);
                n = 0;
            }
        }
    }
    // The block itself goes with the last group (the loop leaves room for it).
    sizes[n] = blockBytes(cells);
    blocks[n++] = header;
    FarFreeBlocks(n, blocks, sizes);
}

}  // namespace

void free(String *first)
{
    if (!first)
        return;
    Header *header = headerOf(first);
    if (!header->spanBytes)
        return freeBlockByBlock(header, first);
    // Usually the line is as it was made.
    if (!spanUnchanged(header, first))
        return freeChangedSpan(header, first);
    FarFreeSpan(header, header->spanBlocks, header->spanBytes);
}

uint16_t cellCount(const String *first) { return headerOf(first)->cells; }

}  // namespace koltra::lineblock
