#include "table/line_block.h"

#include <cstring>
#include <new>

#include "host/byte_copy.h"
#include "platform/platform.h"

namespace koltra::lineblock {

namespace {

constexpr size_t cellsEnd(uint32_t cells) { return sizeof(Header) + size_t{cells} * sizeof(String); }

String *firstOf(void *block) { return reinterpret_cast<String *>(static_cast<Header *>(block) + 1); }

const String theEmptyCell;

// String::kMaxLength spaces, their 0, and slack for word reads past it.
struct Spaces {
    char bytes[String::kMaxLength + 1 + kTextSlack];
    Spaces()
    {
        std::memset(bytes, ' ', String::kMaxLength);
        std::memset(bytes + String::kMaxLength, 0, 1 + kTextSlack);
    }
};
const Spaces allSpaces;
const char *const spacesEnd = allSpaces.bytes + String::kMaxLength;

inline bool isSpaces(std::string_view text) { return text.data() + text.size() == spacesEnd; }

// A block of `bytes` bytes headed for `cells` cells, which the caller makes; null when
// refused.
String *newBlock(uint32_t cells, size_t bytes)
{
    void *block = FarAlloc(bytes);
    if (!block)
        return nullptr;
    new (block) Header{cells, static_cast<uint32_t>(bytes)};
    return firstOf(block);
}

}  // namespace

const String &emptyCell() { return theEmptyCell; }

std::string_view spaces(size_t width) { return {spacesEnd - width, width}; }

String *make(uint32_t cells)
{
    if (cells == 0 || cells > kMaxCells)
        return nullptr;
    String *first = newBlock(cells, cellsEnd(cells));
    if (!first)
        return nullptr;
    for (uint32_t i = 0; i < cells; ++i)
        new (first + i) String();
    return first;
}

String *makeFilled(uint32_t cells, const std::string_view *texts, TextEnds ends)
{
    if (cells == 0 || cells > kMaxCells)
        return nullptr;
    // The cells up to the last non-empty text, and the room their copies take.
    uint32_t kept = 1;
    size_t textBytes = 0;
    for (uint32_t i = 0; i < cells; ++i) {
        const size_t length = texts[i].size();
        if (length == 0)
            continue;
        if (length > static_cast<size_t>(String::kMaxLength))
            return nullptr;
        kept = i + 1;
        textBytes += isSpaces(texts[i]) ? 0 : FAR_BLOCK_BYTES(length + 1);
    }
    String *first = newBlock(kept, cellsEnd(kept) + textBytes);
    if (!first)
        return nullptr;
    char *next = reinterpret_cast<char *>(first + kept);
    for (uint32_t i = 0; i < kept; ++i) {
        String *cell = new (first + i) String();
        const std::string_view text = texts[i];
        if (text.empty())
            continue;
        if (isSpaces(text)) {
            cell->borrow(text.data(), static_cast<int>(text.size()));
            continue;
        }
        // A whole word may move past the text: it lands in this text's padding or the
        // next text's room, which is written after it.
        if (ends == TextEnds::kSlack)
            copyWords(next, text.data(), text.size());
        else
            copyBytes(next, text.data(), text.size());
        next[text.size()] = 0;
        cell->borrow(next, static_cast<int>(text.size()));
        next += FAR_BLOCK_BYTES(text.size() + 1);
    }
    return first;
}

namespace {

// A copy of the line in a new block of `cells` cells (at least as many as it has): the
// new cells are empty, borrowed texts are moved along and their cells pointed at them,
// and the old block is freed. Null when refused, and the line is then as it was.
String *copied(String *first, uint32_t cells)
{
    const Header *old = headerOf(first);
    const char *oldTexts = reinterpret_cast<const char *>(first + old->cells);
    const size_t textBytes = old->bytes - cellsEnd(old->cells);
    String *copy = newBlock(cells, cellsEnd(cells) + textBytes);
    if (!copy)
        return nullptr;
    char *texts = reinterpret_cast<char *>(copy + cells);
    std::memcpy(texts, oldTexts, textBytes);
    // Cells move as their bytes: a String owns nothing its address is part of.
    std::memcpy(static_cast<void *>(copy), first, old->cells * sizeof(String));
    for (uint32_t i = 0; i < old->cells; ++i) {
        String &cell = copy[i];
        const uintptr_t at = reinterpret_cast<uintptr_t>(cell.data()) - reinterpret_cast<uintptr_t>(oldTexts);
        if (cell.capacity() == 0 && at < textBytes)
            cell.borrow(texts + at, cell.length());
    }
    for (uint32_t i = old->cells; i < cells; ++i)
        new (copy + i) String();
    FarFree(const_cast<Header *>(old), old->bytes);
    return copy;
}

}  // namespace

String *widen(String *first, uint32_t cells)
{
    if (cells <= cellCount(first) || cells > kMaxCells)
        return nullptr;
    return copied(first, cells);
}

String *moved(String *first)
{
    if (!first)
        return nullptr;
    String *copy = copied(first, cellCount(first));
    return copy ? copy : first;
}

void free(String *first)
{
    if (!first)
        return;
    const Header *header = headerOf(first);
    // Borrowed texts go with the block; a String owns nothing but its buffer.
    for (uint32_t i = 0; i < header->cells; ++i)
        first[i].release();
    FarFree(const_cast<Header *>(header), header->bytes);
}

}  // namespace koltra::lineblock
