#include "table/line_block.h"

#include <new>

#include "platform/platform.h"

namespace koltra::lineblock {

namespace {
// The count sits in a header padded so that the cells stay aligned.
struct alignas(alignof(String)) Header {
    uint16_t cells;
};

size_t blockBytes(uint32_t cells) { return sizeof(Header) + cells * sizeof(String); }

Header *headerOf(const String *first)
{
    return reinterpret_cast<Header *>(reinterpret_cast<char *>(const_cast<String *>(first)) - sizeof(Header));
}
}  // namespace

String *make(uint32_t cells)
{
    // The count is 16 bits wide; a wider line cannot be made.
    if (cells == 0 || cells > UINT16_MAX)
        return nullptr;
    void *block = FarAlloc(blockBytes(cells));
    if (!block)
        return nullptr;
    auto *header = new (block) Header{static_cast<uint16_t>(cells)};
    auto *first = reinterpret_cast<String *>(header + 1);
    for (uint32_t i = 0; i < cells; ++i)
        new (first + i) String();
    return first;
}

void free(String *first)
{
    if (!first)
        return;
    Header *header = headerOf(first);
    uint32_t cells = header->cells;
    for (uint32_t i = cells; i-- > 0;)
        first[i].~String();
    FarFree(header, blockBytes(cells));
}

uint16_t cellCount(const String *first) { return headerOf(first)->cells; }

}  // namespace koltra::lineblock
