// SortComparator: how the table sort compares two lines, and the comparator of the
// sort in progress.
//
// A sort mode is a set of flags: kSortFast compares the raw bytes of the key column;
// without it (kSortSmart) each line's collation key is built into column 0 first and
// compared instead. kSortDescending reverses the order: the fast comparison swaps its
// operands, the smart keys are built inverted.
//
// The sort routine calls a plain function (compareActiveEntries, or compareActiveSlots
// when there is no memory for entries) that forwards to the active comparator: one per
// library, set for the length of one sort. Nothing here is re-entrant. The class is
// final, so those forwarding calls compile to direct ones.
#ifndef KOLTRA_TABLE_SORT_COMPARATOR_H
#define KOLTRA_TABLE_SORT_COMPARATOR_H

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host/string.h"
#include "table/line_block.h"

namespace koltra {

class Table;

enum SortMode : uint16_t {
    kSortSmart = 0x0010,
    kSortFast = 0x0100,
    kSortDescending = 0x8000,
};

// A line as the sort sees it: where its slot was, its key cell's bytes, and their
// first 16 bytes (the terminating 0 and zeros after it included) as two big-endian
// numbers, so that most comparisons stay inside the array being sorted.
struct SortEntry {
    uint64_t head[2];
    const unsigned char *bytes;  // null for an unallocated line
    uint32_t length;
    uint32_t index;  // position of the line's slot before the sort
};

class SortComparator final {
public:
    SortComparator() = default;
    virtual ~SortComparator() = default;
    SortComparator(const SortComparator &) = delete;
    SortComparator &operator=(const SortComparator &) = delete;

    // Two line slots (a line block, or null for an unallocated line): negative, 0 or
    // positive. An unallocated line against an allocated one gives -mode (so it sorts
    // first in the ascending fast mode, last in the descending one); two allocated
    // lines compare their key cells as unsigned bytes over the shorter length and one
    // terminating 0.
    virtual int compare(const String *x, const String *y) const;
    // Takes the mode and the column to sort by; in the smart modes builds every key of
    // lines 1..lines() into column 0 and compares that column. Notes each line's entry
    // where collectEntries asked. False, with the table untouched, when the heap
    // refused what the keys need: then no line has a new key and the sort must not run.
    virtual bool prepare(Table &table, uint16_t mode, uint16_t keyColumn);
    // Nothing is left to do after a sort; the keys stay in column 0.
    virtual void finish(Table &table);

    // Makes prepare write the entries of lines 1..lines() to entries[0..lines() - 1].
    void collectEntries(SortEntry *entries) { entries_ = entries; }
    // The entry of a line slot found at `index`, for compareEntries.
    SortEntry entryFor(const String *slot, uint32_t index) const;
    // The entry of a key whose bytes are read from `text` (the same bytes as the key's
    // own, wherever they lie) and will be found at `bytes`.
    static SortEntry entryOf(std::string_view text, const char *bytes, uint32_t index);
    // compare on two entries: always the same result as compare on their slots.
    int compareEntries(const SortEntry &x, const SortEntry &y) const;
    // True when prepare found no 0 byte in any key of the fast modes: compareBytes
    // then gives the same result as compareEntries.
    bool zeroFree() const { return zeroFree_; }
    // The keys' plain byte order, a key before every longer one it begins, in the
    // mode's direction (Descending: the mode has kSortDescending). Where compareEntries
    // is not 0 it has the same sign; it tells apart only keys that compareEntries
    // finds equal because one runs on with a 0 byte where the other ends. Cheaper: the
    // heads compare whole (a key's end reads as 0).
    template <bool Descending>
    int compareBytes(const SortEntry &x, const SortEntry &y) const;

    uint16_t keyColumn() const { return keyColumn_; }
    uint16_t mode() const { return mode_; }

private:
    bool reversed() const { return (mode_ & (kSortFast | kSortDescending)) == (kSortFast | kSortDescending); }
    int unallocated(const void *x, const void *y) const;
    bool storeKeys(Table &table, bool descending, uint16_t keyColumn);

    uint16_t keyColumn_ = 0;
    uint16_t mode_ = 0;
    SortEntry *entries_ = nullptr;
    bool zeroFree_ = false;
};

// Makes a comparator the active one for its lifetime; the previous one comes back.
class ActiveComparatorScope {
public:
    explicit ActiveComparatorScope(SortComparator &comparator);
    ~ActiveComparatorScope();
    ActiveComparatorScope(const ActiveComparatorScope &) = delete;
    ActiveComparatorScope &operator=(const ActiveComparatorScope &) = delete;

private:
    SortComparator *previous_;
};

// The comparator of the sort in progress, null outside a sort.
SortComparator *activeComparator();

// The sort's comparison: the active comparator's compare, on slots or on entries.
int compareActiveSlots(const String *x, const String *y);
int compareActiveEntries(const SortEntry &x, const SortEntry &y);

// ---- implementation details follow ----

// An unallocated line (null) against another line.
inline int SortComparator::unallocated(const void *x, const void *y) const
{
    if (x == y)
        return 0;
    const int mode = static_cast<int16_t>(mode_);
    return x ? mode : -mode;
}

inline int SortComparator::compare(const String *x, const String *y) const
{
    if (!x || !y)
        return unallocated(x, y);
    const String &a = lineblock::cell(x, keyColumn_);
    const String &b = lineblock::cell(y, keyColumn_);
    const size_t n = static_cast<size_t>(a.length() < b.length() ? a.length() : b.length()) + 1;
    int r = std::memcmp(a.data(), b.data(), n);
    if (reversed())
        r = -r;
    return (r > 0) - (r < 0);
}

inline SortEntry SortComparator::entryOf(std::string_view text, const char *bytes, uint32_t index)
{
    SortEntry entry{{0, 0}, reinterpret_cast<const unsigned char *>(bytes), static_cast<uint32_t>(text.size()), index};
    // Up to 16 bytes; a shorter key is followed by its terminating 0 and zeros.
    unsigned char head[16] = {};
    std::memcpy(head, text.data(), text.size() < 16 ? text.size() : 16);
    for (int half = 0; half < 2; ++half) {
        uint64_t h;
        std::memcpy(&h, head + 8 * half, 8);
        if constexpr (std::endian::native == std::endian::little)
            h = __builtin_bswap64(h);
        entry.head[half] = h;
    }
    return entry;
}

inline SortEntry SortComparator::entryFor(const String *slot, uint32_t index) const
{
    if (!slot)
        return SortEntry{{0, 0}, nullptr, 0, index};
    const String &key = lineblock::cell(slot, keyColumn_);
    return entryOf(key.view(), key.data(), index);
}

namespace detail {
// Compares the big-endian numbers a and b over their first `bytes` bytes (0 to 8).
inline int compareHead(uint64_t a, uint64_t b, size_t bytes)
{
    if (bytes < 8) {
        const uint64_t mask = bytes == 0 ? 0 : ~uint64_t(0) << (64 - 8 * bytes);
        a &= mask;
        b &= mask;
    }
    return (a > b) - (a < b);
}

}  // namespace detail

inline int SortComparator::compareEntries(const SortEntry &x, const SortEntry &y) const
{
    if (!x.bytes || !y.bytes)
        return unallocated(x.bytes, y.bytes);
    // compare looks at n bytes: the shorter key and its terminating 0.
    const size_t n = static_cast<size_t>(x.length < y.length ? x.length : y.length) + 1;
    int r;
    if (x.head[0] != y.head[0]) {
        r = detail::compareHead(x.head[0], y.head[0], n);
    } else if (n <= 8) {
        r = 0;
    } else if (x.head[1] != y.head[1]) {
        r = detail::compareHead(x.head[1], y.head[1], n - 8);
    } else if (n <= 16) {
        r = 0;
    } else {
        r = std::memcmp(x.bytes + 16, y.bytes + 16, n - 16);
        r = (r > 0) - (r < 0);
    }
    return reversed() ? -r : r;
}

template <bool Descending>
inline int SortComparator::compareBytes(const SortEntry &x, const SortEntry &y) const
{
    if (!x.bytes || !y.bytes) [[unlikely]]
        return x.bytes == y.bytes ? 0 : (x.bytes == nullptr) != Descending ? -1 : 1;
    int r;
    if (x.head[0] != y.head[0]) {
        r = x.head[0] < y.head[0] ? -1 : 1;
    } else if (x.head[1] != y.head[1]) {
        r = x.head[1] < y.head[1] ? -1 : 1;
    } else if (x.length <= 16 || y.length <= 16) {
        // Equal heads: the shorter key, if any, ends inside them.
        r = (x.length > y.length) - (x.length < y.length);
    } else {
        const uint32_t n = (x.length < y.length ? x.length : y.length) - 16;
        r = std::memcmp(x.bytes + 16, y.bytes + 16, n);
        r = r != 0 ? (r > 0) - (r < 0) : (x.length > y.length) - (x.length < y.length);
    }
    return Descending ? -r : r;
}

namespace detail {
extern SortComparator *active;
}

inline SortComparator *activeComparator() { return detail::active; }

inline int compareActiveSlots(const String *x, const String *y) { return detail::active->compare(x, y); }

inline int compareActiveEntries(const SortEntry &x, const SortEntry &y)
{
    return detail::active->compareEntries(x, y);
}

}  // namespace koltra

#endif
