// SortComparator: how the table sort compares two lines, and the comparator of the
// sort in progress.
//
// A sort mode is a set of flags: kSortFast compares the raw bytes of the key column;
// without it (kSortSmart) each line's collation key is built into column 0 first and
// compared instead. kSortDescending reverses the order: the fast comparison swaps its
// operands, the smart keys are built inverted.
//
// The sort routine calls a plain function, compareActiveSlots, which forwards to the
// active comparator: one per library, set for the length of one sort. Nothing here is
// re-entrant.
#ifndef KOLTRA_TABLE_SORT_COMPARATOR_H
#define KOLTRA_TABLE_SORT_COMPARATOR_H

#include <cstdint>
#include <cstring>

#include "host/string.h"

namespace koltra {

class Table;

enum SortMode : uint16_t {
    kSortSmart = 0x0010,
    kSortFast = 0x0100,
    kSortDescending = 0x8000,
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
    // lines 1..lines() into column 0 and compares that column.
    virtual void prepare(Table &table, uint16_t mode, uint16_t keyColumn);
    // Nothing is left to do after a sort; the keys stay in column 0.
    virtual void finish(Table &table);

    uint16_t keyColumn() const { return keyColumn_; }
    uint16_t mode() const { return mode_; }

private:
    uint16_t keyColumn_ = 0;
    uint16_t mode_ = 0;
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

// The sort's comparison: the active comparator's compare.
int compareActiveSlots(const String *x, const String *y);

// ---- implementation details follow ----

inline int SortComparator::compare(const String *x, const String *y) const
{
    if (!x || !y) {
        if (x == y)
            return 0;
        const int mode = static_cast<int16_t>(mode_);
        return x ? mode : -mode;
    }
    const String &a = x[keyColumn_];
    const String &b = y[keyColumn_];
    const size_t n = static_cast<size_t>(a.length() < b.length() ? a.length() : b.length()) + 1;
    int r = std::memcmp(a.data(), b.data(), n);
    if ((mode_ & (kSortFast | kSortDescending)) == (kSortFast | kSortDescending))
        r = -r;
    return (r > 0) - (r < 0);
}

namespace detail {
extern SortComparator *active;
}

inline SortComparator *activeComparator() { return detail::active; }

inline int compareActiveSlots(const String *x, const String *y) { return detail::active->compare(x, y); }

}  // namespace koltra

#endif
