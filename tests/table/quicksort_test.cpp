// The quicksort with its comparison budget, against the plain transcription in
// quicksort_reference.h: the same order, the same count, and giving up exactly when
// the count passes the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "quicksort_reference.h"
#include "table/quicksort.h"

namespace {

// Checks koltra::quicksortSlots against the plain transcription in quicksort_reference.h over five
// key arrangements and ten sizes. The items are the indices 0..n-1, ordered by a three-way
// comparison of their keys. With a budget equal to the reference's comparison count, the sort must
// succeed, match the reference order and use exactly that count. With one fewer, it must give up
// and still hold every index once. A second test pins quicksortBudget for fixed sizes.
struct Arrangement {
    const char *name;
    std::vector<int> (*keys)(std::mt19937 &random, int n);
};

// Each generator returns n keys. For n = 5, "sorted pairs" gives 5 0 1 1 2 and "descending" gives
// 5 5 5 4 4, so both hold runs of equal keys.
const Arrangement kArrangements[] = {
    {"random, many repeats", [](std::mt19937 &r, int n) {
         std::vector<int> k;
         for (int i = 0; i < n; ++i)
             k.push_back(int(r() % 5));
         return k;
     }},
    {"random, distinct", [](std::mt19937 &r, int n) {
         std::vector<int> k;
         for (int i = 0; i < n; ++i)
             k.push_back(i);
         std::shuffle(k.begin(), k.end(), r);
         return k;
     }},
    {"sorted pairs, largest on top", [](std::mt19937 &, int n) {
         std::vector<int> k{n};
         for (int i = 1; i < n; ++i)
             k.push_back(i / 2);
         return k;
     }},
    {"descending", [](std::mt19937 &, int n) {
         std::vector<int> k;
         for (int i = 0; i < n; ++i)
             k.push_back(n - i / 3);
         return k;
     }},
    {"all equal", [](std::mt19937 &, int n) { return std::vector<int>(size_t(n), 7); }},
};

TEST(Quicksort, SameOrderAndCountAsThePlainProcedureAndGivesUpPastTheLimit)
{
    // A fixed seed keeps every case repeatable, and the one generator is shared across
    // arrangements.
    std::mt19937 random(11);
    for (const Arrangement &a : kArrangements) {
        for (int n : {0, 1, 2, 3, 4, 5, 8, 13, 100, 1000}) {
            SCOPED_TRACE(testing::Message() << a.name << ", " << n << " items");
            const std::vector<int> keys = a.keys(random, n);
            // The comparison returns -1, 0 or 1 on keys, so equal keys tie and their final order
            // checks the reference's handling of duplicates.
            auto cmp = [&](int x, int y) { return (keys[size_t(x)] > keys[size_t(y)]) - (keys[size_t(x)] < keys[size_t(y)]); };
            const quicksort_reference::Result expected = quicksort_reference::sort(size_t(n), cmp);

            std::vector<int> items(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                items[size_t(i)] = i;
            // A budget of exactly the reference count must be enough, which proves both counts
            // agree.
            koltra::ComparisonBudget exact{expected.comparisons};
            EXPECT_TRUE(koltra::quicksortSlots(items.data(), uint32_t(n), cmp, exact));
            EXPECT_EQ(items, expected.order);
            EXPECT_EQ(exact.used, expected.comparisons);

            // Sizes 0 and 1 take no comparisons, so there is no smaller budget to try.
            if (expected.comparisons == 0)
                continue;
            std::vector<int> cut(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                cut[size_t(i)] = i;
            koltra::ComparisonBudget short1{expected.comparisons - 1};
            EXPECT_FALSE(koltra::quicksortSlots(cut.data(), uint32_t(n), cmp, short1));
            // A sort that gave up may leave any order, so only the permutation is checked.
            std::sort(cut.begin(), cut.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(cut[size_t(i)], i) << "an item was lost or doubled";
        }
    }
}

TEST(Quicksort, Budget)
{
    struct Case {
        uint32_t n;
        uint64_t budget;
    } cases[] = {
        {0, 1000000},
        {1, 1000000},
        {2, 1000000 + 16 * 2 * 1},
        {3, 1000000 + 16 * 3 * 2},
        {1024, 1000000 + 16 * 1024 * 10},
        {1025, 1000000 + 16 * 1025 * 11},
        {65535, 1000000 + 16 * 65535ull * 16},
    };
    // In every case the multiplier of 16·n is ceil(log2 n): 1024 gives 10, 1025 gives 11, 65535
    // gives 16.
    for (const Case &c : cases)
        EXPECT_EQ(koltra::quicksortBudget(c.n), c.budget) << c.n;
}

}  // namespace
