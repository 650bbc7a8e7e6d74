// The table sort's quicksort over an array of line slots.
//
// The procedure is fixed, not merely any correct sort: lines whose keys compare equal
// end in the order its swaps leave them, and programs see that order after a fast
// sort. It takes the median of the first, middle and last slot as the pivot (moved to
// the front), gathers slots equal to the pivot at the front while it partitions, moves
// them between the smaller and the greater part, then recurses into the smaller part
// and loops on the larger one, so the recursion depth stays logarithmic.
#ifndef KOLTRA_TABLE_QUICKSORT_H
#define KOLTRA_TABLE_QUICKSORT_H

#include <cstdint>
#include <utility>

namespace koltra {

// Sorts slots[0..n - 1]; cmp(a, b) is negative, 0 or positive as a is below, equal
// to or above b.
template <class Slot, class Compare>
void quicksortSlots(Slot *slots, uint32_t n, Compare cmp)
{
    using std::swap;
    Slot *b = slots;
    while (n > 2) {
        const uint32_t mid = n / 2;
        const uint32_t last = n - 1;
        if (cmp(b[mid], b[last]) > 0)
            swap(b[mid], b[last]);
        if (cmp(b[mid], b[0]) > 0)
            swap(b[mid], b[0]);
        else if (cmp(b[0], b[last]) > 0)
            swap(b[0], b[last]);
        const Slot pivot = b[0];  // the median of the three
        if (n == 3) {
            swap(b[0], b[1]);
            return;
        }

        // b[0..eq - 1] collect the slots equal to the pivot, b[eq..i - 1] the smaller
        // ones, b[j + 1..last] the greater ones.
        uint32_t eq = 1;
        uint32_t i = 1;
        uint32_t j = last;
        for (;;) {
            const int r = cmp(b[i], pivot);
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
                r2 = cmp(pivot, b[j]);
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
        if (cmp(b[i], pivot) <= 0)
            ++i;

        // Move the equal block up behind the smaller slots.
        int64_t lo = 0;
        int64_t k = int64_t(i) - 1;
        while (lo < eq && k >= eq)
            swap(b[lo++], b[k--]);

        const uint32_t nLess = i - eq;
        const uint32_t nGreater = n - i;
        if (nGreater >= nLess) {
            quicksortSlots(b, nLess, cmp);
            b += i;
            n = nGreater;
        } else {
            quicksortSlots(b + i, nGreater, cmp);
            n = nLess;
        }
    }
    if (n == 2 && cmp(b[0], b[1]) > 0)
        swap(b[0], b[1]);
}

}  // namespace koltra

#endif
