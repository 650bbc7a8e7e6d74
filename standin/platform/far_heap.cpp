// The far heap shared by both deliverables.
//
// Small blocks (up to 256 bytes: text buffers of short cells, line blocks of narrow
// tables) are carved out of 64 KiB chunks, rounded to 8 bytes and carrying no header,
// because the owner passes the size back when freeing; freed ones wait, per size, in
// an array of addresses for the next request of their size. Blocks asked for together
// (FarAllocBlocks) are laid out side by side instead, from chunks that are handed out
// again whole once all their blocks are freed (see Chunk).
// Larger blocks go to malloc. Built with KOLTRA_FARHEAP_SYSTEM every block is its own
// malloc block and each free is checked against the size it was allocated with, so
// the sanitizers see every block the libraries own.
//
// The heap holds at most its limit (KOLTRA_HEAP_LIMIT, by default half the physical
// memory) for live blocks, counted as FarBytesInUse counts them; an allocation or a
// growth past it is refused like any other, so that one call asking for tens of
// gigabytes fails instead of exhausting the machine.
#include "platform/platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

int64_t halfThePhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return INT64_MAX;
    return static_cast<int64_t>(pages) / 2 * pageSize;
}

// KOLTRA_HEAP_LIMIT: a number of bytes, optionally followed by K, M or G (units of
// 1024, 1024^2, 1024^3). Anything else, or 0, gives the default.
int64_t limitFromEnvironment()
{
    const int64_t fallback = halfThePhysicalMemory();
    const char *value = std::getenv("KOLTRA_HEAP_LIMIT");
    if (!value || !*value)
        return fallback;
    errno = 0;
    char *end = nullptr;
    const unsigned long long n = std::strtoull(value, &end, 10);
    if (errno || end == value || *value == '-')
        return fallback;
    unsigned shift = 0;
    switch (*end) {
    case '\0':
        break;
    case 'k':
    case 'K':
        shift = 10;
        break;
    case 'm':
    case 'M':
        shift = 20;
        break;
    case 'g':
    case 'G':
        shift = 30;
        break;
    default:
        return fallback;
    }
    if (shift && end[1] != '\0')
        return fallback;
    if (n == 0 || n > (static_cast<unsigned long long>(INT64_MAX) >> shift))
        return fallback;
    return static_cast<int64_t>(n << shift);
}

const int64_t configuredLimit = limitFromEnvironment();
int64_t limit = configuredLimit;

int32_t failCountdown = 0;
int64_t bytesInUse = 0;
int64_t blocksInUse = 0;

bool refuseThisOne()
{
    if (failCountdown <= 0)
        return false;
    return --failCountdown == 0;
}


#if KOLTRA_FARHEAP_SYSTEM

std::unordered_map<void *, size_t> &liveBlocks()
{
    static std::unordered_map<void *, size_t> blocks;
    return blocks;
}

// Whole 8-byte words belong to the block, as in the chunks.
size_t usable(size_t bytes) { return (bytes + 7) & ~size_t(7); }

void *allocate(size_t bytes)
{
    void *p = std::malloc(usable(bytes));
    if (p)
        liveBlocks().emplace(p, bytes);
    return p;
}

void release(void *block, size_t bytes)
{
    auto it = liveBlocks().find(block);
    if (it == liveBlocks().end() || it->second != bytes) {
        std::fprintf(stderr, "far heap: block %p freed with size %zu, allocated with %zu\n", block, bytes,
                     it == liveBlocks().end() ? size_t(0) : it->second);
        std::abort();
    }
    liveBlocks().erase(it);
    std::free(block);
}

size_t accounted(size_t bytes) { return bytes; }

void *reallocate(void *block, size_t oldBytes, size_t newBytes)
{
    auto it = liveBlocks().find(block);
    if (it == liveBlocks().end() || it->second != oldBytes) {
        std::fprintf(stderr, "far heap: block %p resized from size %zu, allocated with %zu\n", block, oldBytes,
                     it == liveBlocks().end() ? size_t(0) : it->second);
        std::abort();
    }
    void *p = std::realloc(block, usable(newBytes));
    if (p) {
        liveBlocks().erase(it);
        liveBlocks().emplace(p, newBytes);
    }
    return p;
}

#else

size_t roundUp8(size_t n) { return (n + 7) & ~size_t(7); }

constexpr size_t kSmallLimit = 256;
constexpr size_t kChunkBytes = 64 * 1024;

// Every small block lies in a chunk of kChunkBytes, aligned to its size, so that a
// block's chunk is found from its address. The chunk's header says how its blocks come
// back:
//  - the blocks of a recycling chunk wait, when freed, among the free blocks of their
//    size for the next request of that size;
//  - a run chunk hands out its bytes in order to blocks asked for together (the cells
//    of a line a reader stores), so that they lie side by side; its freed blocks are
//    only counted, and once none is left the whole chunk is handed out again. A run
//    chunk holding a few live blocks keeps its bytes until they go, as a table read
//    from a file keeps its memory until its last cell from that chunk is freed.
struct Chunk {
    bool run;
    uint32_t liveBlocks;  // run chunks only
};
constexpr size_t kChunkHeader = 16;
static_assert(sizeof(Chunk) <= kChunkHeader);

inline Chunk *chunkOf(void *block)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kChunkBytes - 1});
}

struct FreeBlock {
    FreeBlock *next;
};

// The free blocks of one size, newest last. Kept as an array of addresses rather than
// a list threaded through the blocks: taking one then reads the array in order instead
// of waiting for each block's link to come from memory, and freeing one does not touch
// the block at all. A block the array has no room for (its growth refused) goes to a
// list threaded through the free blocks instead.
struct FreeStack {
    void **items = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    FreeBlock *overflow = nullptr;
};

// Where a kind of chunk hands out its next bytes.
struct Cursor {
    Chunk *chunk = nullptr;
    char *next = nullptr;
    size_t left = 0;
};

struct SmallHeap {
    FreeStack free[kSmallLimit / 8 + 1] = {};
    Cursor recycling, run;
    size_t chunkCount = 0;
    // Run chunks with no live block, not the current one; room for every chunk is kept
    // so that freeing never allocates.
    std::vector<Chunk *> emptyChunks;

    // Chunks are cut from regions of kRegionBytes, aligned to their size and mapped
    // for huge pages where the system grants them on request: tables of many lines are
    // walked with few address translations missed.
    static constexpr size_t kRegionBytes = size_t{2} << 20;
    std::vector<void *> regions;
    char *regionNext = nullptr;
    size_t regionLeft = 0;

    void *chunkMemory()
    {
        if (regionLeft < kChunkBytes) {
            try {
                regions.reserve(regions.size() + 1);
            } catch (const std::bad_alloc &) {
                return nullptr;
            }
            void *mapped = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                return nullptr;
            const auto start = reinterpret_cast<uintptr_t>(mapped);
            const uintptr_t aligned = (start + kRegionBytes - 1) & ~uintptr_t{kRegionBytes - 1};
            if (aligned > start)
                munmap(mapped, aligned - start);
            if (const uintptr_t tail = start + 2 * kRegionBytes - (aligned + kRegionBytes))
                munmap(reinterpret_cast<void *>(aligned + kRegionBytes), tail);
            madvise(reinterpret_cast<void *>(aligned), kRegionBytes, MADV_HUGEPAGE);
            regions.push_back(reinterpret_cast<void *>(aligned));
            regionNext = reinterpret_cast<char *>(aligned);
            regionLeft = kRegionBytes;
        }
        void *chunk = regionNext;
        regionNext += kChunkBytes;
        regionLeft -= kChunkBytes;
        return chunk;
    }

    ~SmallHeap()
    {
        for (void *r : regions)
            munmap(r, kRegionBytes);
        for (FreeStack &f : free)
            std::free(f.items);
    }

    // A chunk of the kind asked for, from the empty run chunks first; null when refused.
    Chunk *newChunk(bool run)
    {
        Chunk *c = nullptr;
        if (!emptyChunks.empty()) {
            c = emptyChunks.back();
            emptyChunks.pop_back();
        } else {
            try {
                emptyChunks.reserve(chunkCount + 1);
            } catch (const std::bad_alloc &) {
                return nullptr;
            }
            void *memory = chunkMemory();
            if (!memory)
                return nullptr;
            ++chunkCount;
            c = static_cast<Chunk *>(memory);
        }
        c->run = run;
        c->liveBlocks = 0;
        return c;
    }

    static void restart(Cursor &cursor, Chunk *c)
    {
        cursor.chunk = c;
        cursor.next = reinterpret_cast<char *>(c) + kChunkHeader;
        cursor.left = kChunkBytes - kChunkHeader;
    }

    inline __attribute__((always_inline)) void *take(size_t rounded)
    {
        FreeStack &f = free[rounded / 8];
        if (f.count > 0)
            return f.items[--f.count];
        return takeSlowly(rounded);
    }

    __attribute__((noinline)) void *takeSlowly(size_t rounded)
    {
        FreeStack &f = free[rounded / 8];
        if (FreeBlock *b = f.overflow) {
            f.overflow = b->next;
            return b;
        }
        Cursor &r = recycling;
        if (r.left < rounded) {
            Chunk *c = newChunk(false);
            if (!c)
                return nullptr;
            // The tail of the old chunk goes to the free blocks of the sizes it can hold.
            while (r.left >= 8) {
                size_t piece = r.left > kSmallLimit ? kSmallLimit : r.left;
                give(r.next, piece);
                r.next += piece;
                r.left -= piece;
            }
            restart(r, c);
        }
        void *p = r.next;
        r.next += rounded;
        r.left -= rounded;
        return p;
    }

    // `bytes` bytes of the current run chunk for `count` blocks side by side; null
    // when a new chunk is refused.
    char *takeRun(size_t bytes, size_t count)
    {
        Cursor &r = run;
        if (r.left < bytes) {
            Chunk *c = newChunk(true);
            if (!c)
                return nullptr;
            restart(r, c);
        }
        char *p = r.next;
        r.next += bytes;
        r.left -= bytes;
        r.chunk->liveBlocks += static_cast<uint32_t>(count);
        return p;
    }

    // The span at `span` keeps `count` fewer blocks and `bytes` fewer bytes at its end.
    // The bytes go back to the run when nothing was taken after the span; else they
    // stay unused until the chunk empties, which may be now.
    void shrinkRun(char *span, size_t oldBytes, size_t bytes, uint32_t count)
    {
        Cursor &r = run;
        if (r.next == span + oldBytes) {
            r.next -= bytes;
            r.left += bytes;
        }
        Chunk *c = chunkOf(span);
        c->liveBlocks -= count;
        if (c->liveBlocks == 0)
            emptied(c);
    }

    inline __attribute__((always_inline)) void give(void *block, size_t rounded)
    {
        Chunk *c = chunkOf(block);
        if (c->run) {
            if (--c->liveBlocks == 0)
                emptied(c);
            return;
        }
        FreeStack &f = free[rounded / 8];
        if (f.count == f.capacity && !grow(f)) {
            auto *b = static_cast<FreeBlock *>(block);
            b->next = f.overflow;
            f.overflow = b;
            return;
        }
        f.items[f.count++] = block;
    }

    // `count` blocks of the run chunk that holds `block`, freed together.
    void giveFromRun(void *block, uint32_t count)
    {
        Chunk *c = chunkOf(block);
        c->liveBlocks -= count;
        if (c->liveBlocks == 0)
            emptied(c);
    }

    __attribute__((noinline)) void emptied(Chunk *c)
    {
        if (c == run.chunk)
            restart(run, c);
        else
            emptyChunks.push_back(c);  // never grows: room was kept
    }

    __attribute__((noinline)) static bool grow(FreeStack &f)
    {
        const size_t capacity = f.capacity ? f.capacity * 2 : 256;
        void *items = std::realloc(f.items, capacity * sizeof(void *));
        if (!items)
            return false;
        f.items = static_cast<void **>(items);
        f.capacity = capacity;
        return true;
    }
};

inline __attribute__((always_inline)) SmallHeap &smallHeap()
{
    static SmallHeap heap;
    return heap;
}

inline __attribute__((always_inline)) void *allocate(size_t bytes)
{
    size_t rounded = roundUp8(bytes);
    return rounded <= kSmallLimit ? smallHeap().take(rounded) : std::malloc(rounded);
}

inline __attribute__((always_inline)) void release(void *block, size_t bytes)
{
    size_t rounded = roundUp8(bytes);
    if (rounded <= kSmallLimit)
        smallHeap().give(block, rounded);
    else
        std::free(block);
}

// Small blocks stay on their size's free list; large ones are malloc's to resize,
// which grows them in place where it can.
void *reallocate(void *block, size_t oldBytes, size_t newBytes)
{
    if (roundUp8(oldBytes) > kSmallLimit && roundUp8(newBytes) > kSmallLimit)
        return std::realloc(block, roundUp8(newBytes));
    void *p = allocate(newBytes);
    if (p) {
        std::memcpy(p, block, oldBytes < newBytes ? oldBytes : newBytes);
        release(block, oldBytes);
    }
    return p;
}

// A malloc block also costs its 8-byte header and its rounding to 16.
size_t accounted(size_t bytes)
{
    size_t rounded = roundUp8(bytes);
    return rounded <= kSmallLimit ? rounded : ((bytes + 8 + 15) & ~size_t(15));
}
#endif

// True when a block of `bytes` bytes, replacing one of `oldBytes`, would take the heap
// past its limit.
bool beyondLimit(size_t bytes, size_t oldBytes = 0)
{
    if (bytes > static_cast<uint64_t>(limit))
        return true;
    const int64_t more = static_cast<int64_t>(accounted(bytes)) - static_cast<int64_t>(oldBytes ? accounted(oldBytes) : 0);
    return more > 0 && more > limit - bytesInUse;
}

// One block as FarAlloc makes it: null when refused.
inline __attribute__((always_inline)) void *allocateCounted(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (refuseThisOne() || beyondLimit(bytes))
        return nullptr;
    void *p = allocate(bytes);
    if (p) {
        bytesInUse += accounted(bytes);
        ++blocksInUse;
    }
    return p;
}

inline __attribute__((always_inline)) void releaseCounted(void *block, size_t bytes)
{
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    bytesInUse -= accounted(bytes);
    --blocksInUse;
    release(block, bytes);
}

}  // namespace

extern "C" {

void *FarAlloc(size_t bytes) { return allocateCounted(bytes); }

void FarFree(void *block, size_t bytes) { releaseCounted(block, bytes); }

void *FarRealloc(void *block, size_t oldBytes, size_t newBytes)
{
    if (!block)
        return FarAlloc(newBytes);
    if (oldBytes == 0)
        oldBytes = 1;
    if (newBytes == 0)
        newBytes = 1;
    if (refuseThisOne())
        return nullptr;
    if (beyondLimit(newBytes, oldBytes))
        return nullptr;
    void *p = reallocate(block, oldBytes, newBytes);
    if (p)
        bytesInUse += static_cast<int64_t>(accounted(newBytes)) - static_cast<int64_t>(accounted(oldBytes));
    return p;
}

int FarAllocBlocks(size_t count, const size_t *sizes, void **blocks)
{
#if !KOLTRA_FARHEAP_SYSTEM
    // Small blocks that fit under the limit together, with no refusal pending, are
    // laid out side by side in a run chunk and counted once. Anything else
    // goes block by block below, which refuses exactly where FarAlloc calls would.
    if (failCountdown <= 0) {
        size_t total = 0, widest = 0;
        for (size_t i = 0; i < count; ++i) {
            const size_t rounded = roundUp8(sizes[i] + (sizes[i] == 0));
            widest = rounded > widest ? rounded : widest;
            total += rounded;
        }
        if (widest <= kSmallLimit && total <= kChunkBytes - kChunkHeader &&
            static_cast<int64_t>(total) <= limit - bytesInUse) {
            if (char *p = smallHeap().takeRun(total, count)) {
                for (size_t i = 0; i < count; ++i) {
                    blocks[i] = p;
                    p += roundUp8(sizes[i] + (sizes[i] == 0));
                }
                bytesInUse += static_cast<int64_t>(total);
                blocksInUse += static_cast<int64_t>(count);
                return 1;
            }
        }
    }
#endif
    for (size_t i = 0; i < count; ++i) {
        blocks[i] = allocateCounted(sizes[i]);
        if (!blocks[i]) {
            // All or nothing: the blocks made so far go back.
            for (size_t j = 0; j < i; ++j) {
                releaseCounted(blocks[j], sizes[j]);
                blocks[j] = nullptr;
            }
            for (size_t j = i; j < count; ++j)
                blocks[j] = nullptr;
            return 0;
        }
    }
    return 1;
}

void *FarAllocSpan(size_t count, size_t bytes)
{
#if KOLTRA_FARHEAP_SYSTEM
    (void)count;
    (void)bytes;
    return nullptr;
#else
    static_assert(FAR_SPAN_LARGEST == kSmallLimit);
    if (failCountdown > 0 || count == 0 || bytes == 0 || bytes % 8 != 0 || bytes > kChunkBytes - kChunkHeader ||
        static_cast<int64_t>(bytes) > limit - bytesInUse)
        return nullptr;
    char *p = smallHeap().takeRun(bytes, count);
    if (p) {
        bytesInUse += static_cast<int64_t>(bytes);
        blocksInUse += static_cast<int64_t>(count);
    }
    return p;
#endif
}

void FarShrinkSpan(void *span, size_t oldCount, size_t oldBytes, size_t count, size_t bytes)
{
#if KOLTRA_FARHEAP_SYSTEM
    // No span was ever given out.
    (void)span;
    (void)oldCount;
    (void)oldBytes;
    (void)count;
    (void)bytes;
    std::abort();
#else
    if (!span || count > oldCount || bytes > oldBytes || bytes % 8 != 0 || (count == 0) != (bytes == 0))
        return;
    bytesInUse -= static_cast<int64_t>(oldBytes - bytes);
    blocksInUse -= static_cast<int64_t>(oldCount - count);
    smallHeap().shrinkRun(static_cast<char *>(span), oldBytes, oldBytes - bytes,
                          static_cast<uint32_t>(oldCount - count));
#endif
}

void FarFreeSpan(void *span, size_t count, size_t bytes)
{
#if KOLTRA_FARHEAP_SYSTEM
    // No span was ever given out.
    (void)span;
    (void)count;
    (void)bytes;
    std::abort();
#else
    if (!span || count == 0)
        return;
    bytesInUse -= static_cast<int64_t>(bytes);
    blocksInUse -= static_cast<int64_t>(count);
    smallHeap().giveFromRun(span, static_cast<uint32_t>(count));
#endif
}

void FarFreeBlocks(size_t count, void *const *blocks, const size_t *sizes)
{
#if !KOLTRA_FARHEAP_SYSTEM
    // Small blocks go back to their sizes' free blocks, counted once at the end.
    SmallHeap &heap = smallHeap();
    int64_t freedBytes = 0, freedBlocks = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!blocks[i])
            continue;
        const size_t rounded = roundUp8(sizes[i] ? sizes[i] : 1);
        if (rounded > kSmallLimit) {
            releaseCounted(blocks[i], sizes[i]);
            continue;
        }
        heap.give(blocks[i], rounded);
        freedBytes += static_cast<int64_t>(rounded);
        ++freedBlocks;
    }
    bytesInUse -= freedBytes;
    blocksInUse -= freedBlocks;
#else
    for (size_t i = 0; i < count; ++i)
        releaseCounted(blocks[i], sizes[i]);
#endif
}

void FarFailAllocation(int32_t n) { failCountdown = n > 0 ? n : 0; }

int64_t FarHeapLimit(void) { return limit; }

void FarSetHeapLimit(int64_t bytes) { limit = bytes > 0 ? bytes : configuredLimit; }

int64_t FarBytesInUse(void) { return bytesInUse; }

int64_t FarBlocksInUse(void) { return blocksInUse; }

}  // extern "C"
