// Sorting a table's lines 1..lines() by one column. Only the line slots move; line 0
// never does. Smart modes leave every line's collation key in column 0.
//
// The sort runs over an array of sort entries (each line's slot with its key's first
// bytes at hand) rather than over the slots themselves, so that most comparisons no
// longer reach through slot, line block and cell to the key's bytes. The slots are
// then written back in the entries' order.
//
// The fast sort's order is the fixed quicksort's (quicksort.h) as long as that needs
// no more than its budget of comparisons, and past the budget the stable order (equal
// keys in their previous order). The quicksort runs first, over the entries, which is
// all the work an ordinary table needs. Only a run that takes well over what a
// random order takes is stopped early and the entries sorted stably instead; when no
// two lines with equal keys then differ in any cell, every order with sorted keys is
// the same order and that is the answer. Otherwise the quicksort runs again from the
// first order over the keys' ranks (a number each, equal keys sharing one), which it
// compares exactly as it would the keys but far faster, to find whether it ends within
// the budget. Smart keys are unique (their line tail), so any sort gives the smart
// order.
//
// The entry arrays (the entries, and the slots as they were) come from the far heap.
// Without them the slots are sorted directly by the quicksort under the same budget;
// past it they are sorted by an unstable sort.
// A smart sort whose keys cannot all be stored does nothing at all: the table keeps
// its order and column 0 its texts.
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

// A line by its key's rank among the table's keys (equal keys share a rank) and its
// first position; eight bytes, so that the quicksort's scans and swaps stay cheap.
struct RankedLine {
    uint32_t rank;
    uint32_t index;
};

// What the first run over the entries may take before the order counts as one the
// quicksort handles badly: well over what a random order takes (about 1.2 · n · log2 n),
// and always well under the budget, so a stopped first run decides nothing yet.
uint64_t firstRunLimit(uint32_t n)
{
    const uint64_t log2n = n > 1 ? std::bit_width(n - 1) : 0;
    return 2 * uint64_t(n) * log2n + 10000;
}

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

// The slots in the entries' order; before[] holds the slots as they were.
void writeBack(const SortEntry *entries, uint32_t n, String *const *before, String **slots)
{
    for (uint32_t i = 0; i < n; ++i)
        slots[i] = before[entries[i].index];
}

// Sorts the entries stably: equal keys in the order of their first positions.
template <class Order>
void sortStably(SortEntry *entries, uint32_t n, Order order)
{
    std::sort(entries, entries + n, [&](const SortEntry &x, const SortEntry &y) {
        const int r = order(x, y);
        return r < 0 || (r == 0 && x.index < y.index);
    });
}

// The fast sort: slots[0..n - 1] in the order the budget rule gives; order(x, y)
// compares two entries as the comparator does, before[] holds the slots as they were.
template <class Order>
void sortFast(SortEntry *entries, uint32_t n, Order order, uint16_t columns, String *const *before, String **slots)
{
    ComparisonBudget first{firstRunLimit(n)};
    if (quicksortSlots(entries, n, order, first)) {
        writeBack(entries, n, before, slots);
        return;
    }

    sortStably(entries, n, order);
    bool determined = true;
    for (uint32_t i = 1; i < n && determined; ++i)
        if (order(entries[i - 1], entries[i]) == 0)
            determined = alike(before[entries[i - 1].index], before[entries[i].index], columns);
    if (determined) {
        writeBack(entries, n, before, slots);
        return;
    }

    // Lines with equal keys differ, so whether the quicksort ends within its budget
    // decides their order: it runs again from the first order, over ranks.
    FarArray<RankedLine> ranked(n);
    if (ranked) {
        uint32_t rank = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (i > 0 && order(entries[i - 1], entries[i]) != 0)
                ++rank;
            ranked[entries[i].index] = RankedLine{rank, entries[i].index};
        }
        ComparisonBudget full{quicksortBudget(n)};
        if (quicksortSlots(ranked.get(), n,
                           [](const RankedLine &x, const RankedLine &y) { return (x.rank > y.rank) - (x.rank < y.rank); },
                           full)) {
            for (uint32_t i = 0; i < n; ++i)
                slots[i] = before[ranked[i].index];
        } else {
            writeBack(entries, n, before, slots);
        }
        return;
    }
    // No room for the ranks: the entries themselves go back to their first order (each
    // to the place its index names, in one pass of cycles) and run again.
    for (uint32_t i = 0; i < n; ++i)
        while (entries[i].index != i)
            std::swap(entries[i], entries[entries[i].index]);
    ComparisonBudget full{quicksortBudget(n)};
    if (!quicksortSlots(entries, n, order, full))
        sortStably(entries, n, order);
    writeBack(entries, n, before, slots);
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

    if (!withEntries) {
        ComparisonBudget budget{quicksortBudget(n)};
        if (!quicksortSlots(slots, n, [](const String *x, const String *y) { return compareActiveSlots(x, y); },
                            budget))
            std::sort(slots, slots + n, [](const String *x, const String *y) { return compareActiveSlots(x, y) < 0; });
        comparator.finish(*this);
        return;
    }
    std::copy(slots, slots + n, before.get());
    SortEntry *e = entries.get();
    if (!(mode & kSortFast)) {
        // Smart keys are unique (their line tail), so plain byte order sorts them as
        // well, and more cheaply; the descending order is in the keys themselves.
        std::sort(e, e + n,
                  [&](const SortEntry &x, const SortEntry &y) { return comparator.compareBytes<false>(x, y) < 0; });
        writeBack(e, n, before.get(), slots);
    } else if (!comparator.zeroFree()) {
        sortFast(e, n, [&](const SortEntry &x, const SortEntry &y) { return comparator.compareEntries(x, y); },
                 columns_, before.get(), slots);
    } else if (mode & kSortDescending) {
        sortFast(e, n, [&](const SortEntry &x, const SortEntry &y) { return comparator.compareBytes<true>(x, y); },
                 columns_, before.get(), slots);
    } else {
        sortFast(e, n, [&](const SortEntry &x, const SortEntry &y) { return comparator.compareBytes<false>(x, y); },
                 columns_, before.get(), slots);
    }
    comparator.finish(*this);
}

}  // namespace koltra
