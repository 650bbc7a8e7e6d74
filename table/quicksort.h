// The table sort's quicksort over an array of line slots (or of anything standing for
// them), with a budget of comparisons.
//
// The procedure is fixed, not merely any correct sort: lines whose keys compare equal
// end in the order its swaps leave them, and programs see that order after a fast
// sort. It takes the median of the first, middle and last slot as the pivot (moved to
// the front), gathers slots equal to the pivot at the front while it partitions, moves
// them between the smaller and the greater part, then recurses into the smaller part
// and loops on the larger one, so the recursion depth stays logarithmic.
//
// Its time is quadratic on ordinary input (a sorted table with one larger line added
// at the top), so every run carries a budget: it counts each comparison it makes and
// gives up, leaving the slots permuted but none lost, once the count passes the limit.
// Whether it gives up depends only on the procedure and the input's order, never on
// where the checks fall: the count is checked between partitions and at the end, and
// it only grows, so a run that ends within the limit made at most that many
// comparisons, and one that gives up would have made more.
#ifndef KOLTRA_TABLE_QUICKSORT_H
#define KOLTRA_TABLE_QUICKSORT_H

#include <bit>
#include <cstdint>
#include <utility>

namespace koltra {

// The comparisons a quicksort may make, and those it has made so far.
struct ComparisonBudget {
    uint64_t limit;
    uint64_t used = 0;
    bool spent() const { return used > limit; }
};

// The budget of the table sort for n lines: 16 · n · ceil(log2 n) + 1 000 000. A
// random order needs well under 2 · n · log2 n; the fixed million lets every table
// of up to about 2000 lines, in whatever order, keep the quicksort's own order.
inline uint64_t quicksortBudget(uint32_t n)
{
    const uint64_t log2n = n > 1 ? std::bit_width(n - 1) : 0;
    return 16 * uint64_t(n) * log2n + 1000000;
}

// Sorts slots[0..n - 1]; cmp(a, b) is negative, 0 or positive as a is below, equal
// to or above b. True when it finished within the budget; false when it gave up (the
// slots are then a permutation of what they were).
template <class Slot, class Compare>
bool quicksortSlots(Slot *slots, uint32_t n, Compare cmp, ComparisonBudget &budget)
{
    using std::swap;
    // Counted in a local, which the compiler keeps in a register: the budget is
    // memory that stores into the slots might alias.
    uint64_t used = budget.used;
    auto compare = [&](const Slot &x, const Slot &y) {
        ++used;
        return cmp(x, y);
    };
    Slot *b = slots;
    while (n > 2) {
        if (used > budget.limit) {
            budget.used = used;
            return false;
        }
        const uint32_t mid = n / 2;
        const uint32_t last = n - 1;
        if (compare(b[mid], b[last]) > 0)
            swap(b[mid], b[last]);
        if (compare(b[mid], b[0]) > 0)
            swap(b[mid], b[0]);
        else if (compare(b[0], b[last]) > 0)
            swap(b[0], b[last]);
        const Slot pivot = b[0];  // the median of the three
        if (n == 3) {
            swap(b[0], b[1]);
            n = 0;
            break;
        }

        // b[0..eq - 1] collect the slots equal to the pivot, b[eq..i - 1] the smaller
        // ones, b[j + 1..last] the greater ones.
        uint32_t eq = 1;
        uint32_t i = 1;
        uint32_t j = last;
        for (;;) {
            // Slots below the pivot only move i on: a loop of its own, which a cheap
            // comparison turns into a tight scan.
            int r = compare(b[i], pivot);
            while (r < 0 && j > i)
                r = compare(b[++i], pivot);
            if (r <= 0) {
                if (r == 0)
                    swap(b[i], b[eq++]);
                if (j > i) {
                    ++i;
                    continue;
                }
                break;
            }
            int r2 = 0;
            bool stopped = false;
            while (j > i) {
                r2 = compare(pivot, b[j]);
                if (r2 >= 0) {
                    stopped = true;
                    break;
                }
                --j;
            }
            if (stopped) {
                swap(b[i], b[j]);
                // With an equal slot brought to i, b[i] is examined again.
                if (r2 != 0) {
                    ++i;
                    --j;
                }
            }
            if (j <= i)
                break;
        }
        if (compare(b[i], pivot) <= 0)
            ++i;

        // Move the equal block up behind the smaller slots.
        int64_t lo = 0;
        int64_t k = int64_t(i) - 1;
        while (lo < eq && k >= eq)
            swap(b[lo++], b[k--]);

        const uint32_t nLess = i - eq;
        const uint32_t nGreater = n - i;
        budget.used = used;
        if (nGreater >= nLess) {
            if (!quicksortSlots(b, nLess, cmp, budget))
                return false;
            b += i;
            n = nGreater;
        } else {
            if (!quicksortSlots(b + i, nGreater, cmp, budget))
                return false;
            n = nLess;
        }
        used = budget.used;
    }
    if (n == 2 && compare(b[0], b[1]) > 0)
        swap(b[0], b[1]);
    budget.used = used;
    return !budget.spent();
}

}  // namespace koltra

#endif
