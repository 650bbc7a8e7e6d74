// Sorting a table's lines 1..lines() by one column. Only the line slots move; line 0
// never does. Smart modes leave every line's collation key in column 0.
//
// The sort runs over an array of sort entries (each line's slot with its key's first
// bytes at hand) rather than over the slots themselves, so that most comparisons no
// longer reach through slot, line block and cell to the key's bytes. The slots are
// then written back in the entries' order.
//
// The order to reach is the one the fixed quicksort (quicksort.h) leaves: where lines
// with equal keys end is part of what programs see after a fast sort. That quicksort
// takes quadratic time on ordinary input, such as a sorted table with one line added
// at the top, so the entries are first sorted by an O(n log n) sort. When no two lines
// with equal keys differ in any cell, the sorted order is the only one there is, and
// so the quicksort's; smart keys are unique (their line tail), so a smart sort always
// ends here. Otherwise the entries go back to their first order and the quicksort runs.
//
// The entry arrays come from the far heap. Without them the slots are sorted directly
// by the quicksort, which gives the same order. A smart sort whose keys cannot all be
// stored does nothing at all: the table keeps its order and column 0 its texts.
#include <algorithm>

#include "platform/platform.h"
#include "table/quicksort.h"
#include "table/sort_comparator.h"
#include "table/table.h"

namespace koltra {

namespace {

// An array on the far heap, freed with its size; empty when refused or of no items.
template <class T>
class FarArray {
public:
    explicit FarArray(uint32_t n)
        : bytes_(sizeof(T) * n), items_(n ? static_cast<T *>(FarAlloc(bytes_)) : nullptr)
    {
    }
    ~FarArray() { FarFree(items_, bytes_); }
    FarArray(const FarArray &) = delete;
    FarArray &operator=(const FarArray &) = delete;

    T *get() const { return items_; }
    T &operator[](uint32_t i) const { return items_[i]; }
    explicit operator bool() const { return items_ != nullptr; }

private:
    size_t bytes_;
    T *items_;
};

// True when no export could tell the two lines apart: both unallocated, or the same
// text in every cell.
bool alike(const String *x, const String *y, uint16_t columns)
{
    if (!x || !y)
        return x == y;
    for (uint32_t c = 0; c <= columns; ++c)
        if (lineblock::cell(x, c).view() != lineblock::cell(y, c).view())
            return false;
    return true;
}

// Sorts the entries into the order the quicksort leaves them in; slotAt gives each
// entry's line by its index.
void sortEntries(SortEntry *entries, uint32_t n, const SortComparator &comparator, String *const *slotAt,
                 uint16_t columns)
{
    auto below = [&](const SortEntry &x, const SortEntry &y) { return comparator.compareEntries(x, y) < 0; };
    if (!std::is_sorted(entries, entries + n, below))
        std::sort(entries, entries + n, below);

    bool determined = true;
    for (uint32_t i = 1; i < n && determined; ++i)
        if (comparator.compareEntries(entries[i - 1], entries[i]) == 0)
            determined = alike(slotAt[entries[i - 1].index], slotAt[entries[i].index], columns);
    if (determined)
        return;

    // Lines with equal keys differ: only the quicksort knows where they end. Each entry
    // goes back to the place its index names, in one pass of cycles.
    for (uint32_t i = 0; i < n; ++i)
        while (entries[i].index != i)
            std::swap(entries[i], entries[entries[i].index]);
    quicksortSlots(entries, n, [&](const SortEntry &x, const SortEntry &y) { return comparator.compareEntries(x, y); });
}

}  // namespace

void Table::sortLines(uint16_t column, uint16_t mode)
{
    if (column > columns_ || lines_ <= 1)
        return;
    SortComparator comparator;
    ActiveComparatorScope active(comparator);
    String **slots = lineSlots_ + 1;
    const uint32_t n = lines_;
    FarArray<SortEntry> entries(n);
    FarArray<String *> before(entries ? n : 0);
    const bool withEntries = entries && before;
    if (withEntries)
        comparator.collectEntries(entries.get());
    if (!comparator.prepare(*this, mode, column))
        return;

    if (withEntries) {
        std::copy(slots, slots + n, before.get());
        sortEntries(entries.get(), n, comparator, before.get(), columns_);
        for (uint32_t i = 0; i < n; ++i)
            slots[i] = before[entries[i].index];
    } else {
        quicksortSlots(slots, n, [](const String *x, const String *y) { return compareActiveSlots(x, y); });
    }
    comparator.finish(*this);
}

}  // namespace koltra
