// A plain transcription of the table sort's fixed quicksort, written apart from the
// library's (index arithmetic on a vector, one comparison function, no templates), as
// the oracle for the order of equal keys and for the number of comparisons the budget
// rule counts.
#ifndef KOLTRA_TESTS_TABLE_QUICKSORT_REFERENCE_H
#define KOLTRA_TESTS_TABLE_QUICKSORT_REFERENCE_H

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quicksort_reference {

// cmp(a, b): negative, 0 or positive. Sorts v[from..from + n - 1]; adds each
// comparison to `count`.
inline void sortRange(std::vector<int> &v, size_t from, size_t n, const std::function<int(int, int)> &cmp,
                      uint64_t &count)
{
    auto c = [&](int a, int b) {
        ++count;
        return cmp(a, b);
    };
    auto at = [&](size_t k) -> int & { return v[from + k]; };
    while (n > 2) {
        const size_t mid = n / 2;
        const size_t last = n - 1;
        if (c(at(mid), at(last)) > 0)
            std::swap(at(mid), at(last));
        if (c(at(mid), at(0)) > 0)
            std::swap(at(mid), at(0));
        else if (c(at(0), at(last)) > 0)
            std::swap(at(0), at(last));
        const int p = at(0);
        if (n == 3) {
            std::swap(at(0), at(1));
            return;
        }
        size_t eq = 1, i = 1, j = last;
        while (true) {
            const int r = c(at(i), p);
            if (r <= 0) {
                if (r == 0)
                    std::swap(at(i), at(eq++));
                if (j > i) {
                    ++i;
                    continue;
                }
                break;
            }
            bool stopped = false;
            int r2 = -1;
            while (j > i) {
                r2 = c(p, at(j));
                if (r2 >= 0) {
                    stopped = true;
                    break;
                }
                --j;
            }
            if (stopped) {
                std::swap(at(i), at(j));
                if (r2 != 0) {
                    ++i;
                    --j;
                }
            }
            if (!(j > i))
                break;
        }
        if (c(at(i), p) <= 0)
            ++i;
        for (long lo = 0, k = long(i) - 1; lo < long(eq) && k >= long(eq); ++lo, --k)
            std::swap(at(size_t(lo)), at(size_t(k)));
        const size_t nLess = i - eq;
        const size_t nGreater = n - i;
        if (nGreater >= nLess) {
            sortRange(v, from, nLess, cmp, count);
            from += i;
            n = nGreater;
        } else {
            sortRange(v, from + i, nGreater, cmp, count);
            n = nLess;
        }
    }
    if (n == 2 && c(at(0), at(1)) > 0)
        std::swap(at(0), at(1));
}

// The order 0..n - 1 ends in, and how many comparisons it took.
struct Result {
    std::vector<int> order;
    uint64_t comparisons = 0;
};

inline Result sort(size_t n, const std::function<int(int, int)> &cmp)
{
    Result r;
    for (size_t i = 0; i < n; ++i)
        r.order.push_back(int(i));
    sortRange(r.order, 0, n, cmp, r.comparisons);
    return r;
}

}  // namespace quicksort_reference

#endif
