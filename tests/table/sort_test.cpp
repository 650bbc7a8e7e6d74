// Sorting lines: smart and fast orders in both directions, unallocated lines, the
// order the quicksort leaves equal keys in, and what a sort must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "quicksort_reference.h"
#include "table/quicksort.h"
#include "table/sort_comparator.h"
#include "table/table.h"
#include "table_fixture.h"

using koltra::Table;
using table_fixture::column;
using table_fixture::fillColumn;

namespace {

constexpr uint16_t kSmartAscending = koltra::kSortSmart;
constexpr uint16_t kSmartDescending = koltra::kSortSmart | koltra::kSortDescending;
constexpr uint16_t kFastAscending = koltra::kSortFast;
constexpr uint16_t kFastDescending = koltra::kSortFast | koltra::kSortDescending;

// A table whose column 1 holds the texts and column 2 each line's original number; a
// null text leaves its line unallocated.
std::unique_ptr<Table> numbered(const std::vector<const char *> &texts)
{
    auto table = std::make_unique<Table>(static_cast<uint16_t>(texts.size()), 2);
    Table &t = *table;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        t.putCell(static_cast<uint16_t>(i + 1), 1, texts[i]);
        t.putCell(static_cast<uint16_t>(i + 1), 2, std::to_string(i + 1));
    }
    return table;
}

// The line numbers in column 2 of lines 1..lines(), sorted; "" for lines that were
// unallocated (which a smart sort allocates).
std::vector<std::string> lineNumbers(const Table &t)
{
    std::vector<std::string> numbers;
    for (uint16_t l = 1; l <= t.lines(); ++l)
        numbers.push_back(std::string(t.cellText(l, 2)));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string reversed(const std::string &words)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = words.find(' ', start)) != std::string::npos; start = end + 1)
        parts.push_back(words.substr(start, end - start));
    parts.push_back(words.substr(start));
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += (out.empty() ? "" : " ") + *it;
    return out;
}

TEST(Sort, SmartOrderPutsNumbersByValueAndNordicLettersAfterZ)
{
    auto tTable = numbered({"b", "a10", "A10", "a9", "Z", "\xC5", "\xF8", "10", "9", "-1", "1.5", "1.25", ""});
    Table &t = *tTable;
    t.sortLines(1, kSmartAscending);
    const std::string ascending = " -1 1.25 1.5 9 10 a9 A10 a10 b Z \xF8 \xC5";
    EXPECT_EQ(column(t, 1), ascending);
    // Every line keeps the key it was sorted by, made for its line number before.
    EXPECT_EQ(t.cellText(1, 0), std::string("\x00\x80\x00\x00\x0D", 5));
    EXPECT_EQ(koltra::activeComparator(), nullptr);

    t.sortLines(1, kSmartDescending);
    EXPECT_EQ(column(t, 1), reversed(ascending));
}

TEST(Sort, SmartSortKeepsEqualTextsInOrderBothWays)
{
    auto tTable = numbered({"b", "a", "B", "a", "b", "a"});
    Table &t = *tTable;
    t.sortLines(1, kSmartAscending);
    EXPECT_EQ(column(t, 2), "2 4 6 3 1 5");
    t.sortLines(1, kSmartDescending);
    EXPECT_EQ(column(t, 2), "1 5 3 2 4 6");
}

TEST(Sort, FastOrderIsUnsignedBytes)
{
    auto tTable = numbered({"a", nullptr, "B", "", "Z", nullptr, "\xE6", "ab"});
    Table &t = *tTable;
    t.sortLines(1, kFastAscending);
    EXPECT_EQ(column(t, 1), "~ ~  B Z a ab \xE6");
    t.sortLines(1, kFastDescending);
    EXPECT_EQ(column(t, 1), "\xE6 ab a Z B  ~ ~");
    // The fast sort builds no keys.
    for (uint16_t l = 1; l <= t.lines(); ++l)
        EXPECT_EQ(t.cellText(l, 0), "");
}

TEST(Sort, SmartSortGivesUnallocatedLinesTheKeyOfAnEmptyText)
{
    auto tTable = numbered({"b", "", "a"});
    Table &t = *tTable;
    t.blankLines(2, 1);
    t.sortLines(1, kSmartAscending);
    EXPECT_EQ(column(t, 1), " a b");
    t.sortLines(1, kSmartDescending);
    EXPECT_EQ(column(t, 1), "b a ");
}

TEST(Sort, QuicksortOrderOfEqualFastKeys)
{
    // Traced by hand through the partition: which equal lines swap places depends on
    // the median of three, the gathering of equal slots and their move behind the
    // smaller ones.
    struct Case {
        std::vector<const char *> keys;
        const char *order;
    } cases[] = {
        {{"b", "a", "b", "a"}, "2 4 3 1"},
        {{"c", "a", "b", "c", "a", "b"}, "5 2 6 3 4 1"},
        {{"b", "c", "a", "b", "c", "a", "b"}, "6 3 4 7 1 5 2"},
        {{"x", "x", "x", "x"}, "1 2 3 4"},
        {{"b", "a", "c"}, "2 1 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        auto tTable = numbered(c.keys);
        Table &t = *tTable;
        t.sortLines(1, kFastAscending);
        EXPECT_EQ(column(t, 2), c.order);
    }
}

// Every line of a random table, by an order worked out here rather than by the
// library's comparator: each word's place in the smart order by hand, byte order
// through std::string. Ties in the smart order keep the lines' previous order.
TEST(Sort, RandomTablesFollowIndependentOrders)
{
    struct Word {
        const char *text;
        int smartRank;
    };
    const Word words[] = {{"", 0},  {"9", 1},  {"10", 2},  {"A", 3},  {"a", 4},       {"ab", 5},
                          {"b", 6}, {"x1", 7}, {"x01", 7}, {"z", 8}, {"\xC5", 9}};
    std::mt19937 random(20240601);
    for (uint16_t lines : {2, 3, 4, 5, 7, 8, 16, 33, 100, 1000}) {
        for (uint16_t mode : {kFastAscending, kFastDescending, kSmartAscending, kSmartDescending}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, mode " << mode);
            std::vector<const Word *> picked;  // null: the line stays unallocated
            std::vector<const char *> texts;
            for (uint16_t l = 1; l <= lines; ++l) {
                picked.push_back(random() % 10 == 0 ? nullptr : &words[random() % std::size(words)]);
                texts.push_back(picked.back() ? picked.back()->text : nullptr);
            }
            auto tTable = numbered(texts);
            Table &t = *tTable;
            t.sortLines(1, mode);
            const bool descending = (mode & koltra::kSortDescending) != 0;

            // Lines move whole: each keeps its own number beside its text.
            for (uint16_t l = 1; l <= lines; ++l) {
                if (!t.cellText(l, 2).empty()) {
                    ASSERT_EQ(t.cellText(l, 1), picked[std::stoul(std::string(t.cellText(l, 2))) - 1]->text);
                }
            }
            EXPECT_EQ(lineNumbers(t), lineNumbers(*numbered(texts)));

            std::vector<uint16_t> order(lines);
            for (uint16_t i = 0; i < lines; ++i)
                order[i] = i;
            std::string expected;
            if (mode & koltra::kSortFast) {
                // Texts in unsigned byte order, unallocated lines first (last descending).
                auto key = [&](uint16_t i) {
                    return std::make_pair(picked[i] ? 1 : 0, std::string(picked[i] ? picked[i]->text : ""));
                };
                std::sort(order.begin(), order.end(), [&](uint16_t x, uint16_t y) {
                    return descending ? key(y) < key(x) : key(x) < key(y);
                });
                for (uint16_t i : order)
                    expected += (i == order.front() ? "" : " ") + std::string(picked[i] ? picked[i]->text : "~");
                EXPECT_EQ(column(t, 1), expected);
            } else {
                // By rank (an unallocated line ranks as the empty text), then by line.
                auto rank = [&](uint16_t i) { return picked[i] ? picked[i]->smartRank : 0; };
                std::stable_sort(order.begin(), order.end(), [&](uint16_t x, uint16_t y) {
                    return descending ? rank(x) > rank(y) : rank(x) < rank(y);
                });
                for (uint16_t i : order)
                    expected += (i == order.front() ? "" : " ") + (picked[i] ? std::to_string(i + 1) : std::string());
                EXPECT_EQ(column(t, 2), expected);
            }
        }
    }
}

// Keys of nearly sorted tables: sorted, then one line larger than all others added at
// the top, or the smallest added at the bottom; every key distinct.
TEST(Sort, NearlySortedTablesWithDistinctKeys)
{
    const uint16_t lines = 3000;
    for (bool largestOnTop : {true, false}) {
        for (uint16_t mode : {kFastAscending, kFastDescending, kSmartAscending, kSmartDescending}) {
            SCOPED_TRACE(testing::Message() << (largestOnTop ? "largest on top" : "smallest at the bottom")
                                            << ", mode " << mode);
            std::vector<std::string> keys;
            for (uint16_t i = 0; i < lines; ++i)
                keys.push_back("k" + std::to_string(100000 + 7 * i));
            std::vector<std::string> ascending = keys;
            if (largestOnTop) {
                keys.insert(keys.begin(), "k999999");
                ascending.push_back("k999999");
            } else {
                keys.push_back("k000001");
                ascending.insert(ascending.begin(), "k000001");
            }
            std::vector<const char *> texts;
            for (const std::string &k : keys)
                texts.push_back(k.c_str());
            auto tTable = numbered(texts);
            tTable->sortLines(1, mode);
            std::string expected;
            for (const std::string &k : ascending)
                expected += (expected.empty() ? "" : " ") + k;
            EXPECT_EQ(column(*tTable, 1), (mode & koltra::kSortDescending) ? reversed(expected) : expected);
        }
    }
}

// Where lines with equal keys end after a fast sort is the quicksort's doing, so a
// large table of many equal keys must come out exactly as the quicksort alone leaves
// it, both when lines with equal keys differ in another column and when they do not.
TEST(Sort, FastSortOfEqualKeysEndsWhereTheQuicksortLeavesThem)
{
    std::mt19937 random(99);
    const uint16_t lines = 2000;
    for (bool differing : {true, false}) {
        for (uint16_t mode : {kFastAscending, kFastDescending}) {
            SCOPED_TRACE(testing::Message() << (differing ? "equal keys on differing lines" : "equal lines")
                                            << ", mode " << mode);
            Table t(lines, 2);
            for (uint16_t l = 1; l <= lines; ++l) {
                if (random() % 13 == 0)
                    continue;
                const std::string key = "key " + std::to_string(random() % 50);
                t.putCell(l, 1, key);
                t.putCell(l, 2, differing ? std::to_string(l) : key + " again");
            }
            // The reference: the plain quicksort over the lines, comparing as unsigned
            // bytes with unallocated lines first (last descending).
            const bool descending = (mode & koltra::kSortDescending) != 0;
            std::vector<const koltra::String *> slots(t.slots() + 1, t.slots() + 1 + lines);
            const auto reference = quicksort_reference::sort(lines, [&](int a, int b) {
                const koltra::String *x = slots[size_t(a)];
                const koltra::String *y = slots[size_t(b)];
                int r;
                if (!x || !y)
                    r = (x != nullptr) - (y != nullptr);
                else
                    r = x[1].view().compare(y[1].view());
                r = (r > 0) - (r < 0);
                return descending ? -r : r;
            });
            std::string expected;
            for (int i : reference.order) {
                const koltra::String *line = slots[size_t(i)];
                expected += line ? std::string(line[1].view()) + "|" + std::string(line[2].view()) + " " : "~ ";
            }

            t.sortLines(1, mode);
            std::string actual;
            for (uint16_t l = 1; l <= lines; ++l)
                actual += t.line(l) ? std::string(t.cellText(l, 1)) + "|" + std::string(t.cellText(l, 2)) + " " : "~ ";
            EXPECT_EQ(actual, expected);
        }
    }
}

// Without memory for the sort's entry arrays the slots are sorted directly; the order
// must be the same as with them.
TEST(Sort, RefusedEntryArraysGiveTheSameOrder)
{
    std::mt19937 random(5);
    const char *const words[] = {"", "a", "b", "B", "a1", "a01", "10", "9", "\xE6"};
    std::vector<const char *> texts;
    for (int l = 0; l < 300; ++l)
        texts.push_back(random() % 9 == 0 ? nullptr : words[random() % std::size(words)]);
    for (uint16_t mode : {kFastAscending, kFastDescending, kSmartAscending, kSmartDescending}) {
        auto reference = numbered(texts);
        reference->sortLines(1, mode);
        for (int32_t refused : {1, 2}) {  // the entries, then the slots' first order
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", allocation " << refused << " refused");
            auto t = numbered(texts);
            FarFailAllocation(refused);
            t->sortLines(1, mode);
            // The refusal was spent inside the sort: the next allocation is granted.
            void *probe = FarAlloc(8);
            FarFailAllocation(0);
            EXPECT_NE(probe, nullptr);
            FarFree(probe, 8);
            EXPECT_EQ(column(*t, 1), column(*reference, 1));
            EXPECT_EQ(column(*t, 2), column(*reference, 2));
            EXPECT_EQ(column(*t, 0), column(*reference, 0));
        }
    }
}

// The fast sort's rule: the quicksort's own order while the quicksort needs at most
// quicksortBudget(lines) comparisons, the stable order (equal keys in their previous
// order) past it. The smallest keys come in pairs, so that the two orders differ. A
// sorted table with its largest line on top takes the quicksort about lines² / 4
// comparisons: 2000 lines stay within the budget, though far above what a random
// order takes, and 3000 lines go past it. Refusing the sort's arrays (the entries;
// the ranks it makes for slow orders, its third) must not change the outcome, except
// that past the budget without entries only the keys' order is promised.
TEST(Sort, FastSortKeepsTheQuicksortOrderWithinItsBudgetAndIsStablePastIt)
{
    struct Case {
        const char *name;
        int lines;
        bool largestOnTop;  // else shuffled
        bool withinBudget;
    } cases[] = {
        {"shuffled pairs", 5000, false, true},
        {"sorted pairs, largest on top", 2000, true, true},
        {"sorted pairs, largest on top", 3000, true, false},
    };
    std::mt19937 random(17);
    for (const Case &c : cases) {
        std::vector<std::string> keys;
        for (int i = 1; i < c.lines; ++i)
            keys.push_back("key " + std::to_string(100000 + (i < 20 ? i / 2 : i)));
        keys.insert(keys.begin(), "key 999999");
        if (!c.largestOnTop)
            std::shuffle(keys.begin(), keys.end(), random);
        for (uint16_t mode : {kFastAscending, kFastDescending}) {
            const bool descending = (mode & koltra::kSortDescending) != 0;
            auto cmp = [&](int a, int b) {
                const int r = keys[size_t(a)].compare(keys[size_t(b)]);
                return descending ? (r < 0) - (r > 0) : (r > 0) - (r < 0);
            };
            const auto quick = quicksort_reference::sort(keys.size(), cmp);
            std::vector<int> stable = quick.order;
            std::sort(stable.begin(), stable.end());
            std::stable_sort(stable.begin(), stable.end(), [&](int a, int b) { return cmp(a, b) < 0; });
            ASSERT_NE(quick.order, stable);
            // The cases are laid out for the ascending order; descending, the same keys
            // take the quicksort another count, and that count decides.
            const bool within = quick.comparisons <= koltra::quicksortBudget(uint32_t(keys.size()));
            if (mode == kFastAscending) {
                ASSERT_EQ(within, c.withinBudget) << c.name << ": " << quick.comparisons << " comparisons";
            }
            auto numbers = [](const std::vector<int> &order) {
                std::string out;
                for (int i : order)
                    out += (out.empty() ? "" : " ") + std::to_string(i + 1);
                return out;
            };
            const std::string expected = numbers(within ? quick.order : stable);

            for (int32_t refused : {0, 3, 1}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << c.lines << " lines, mode " << mode
                                                << ", allocation " << refused << " refused");
                std::vector<const char *> texts;
                for (const std::string &k : keys)
                    texts.push_back(k.c_str());
                auto t = numbered(texts);
                FarFailAllocation(refused);
                t->sortLines(1, mode);
                FarFailAllocation(0);
                if (refused == 1 && !within) {
                    std::vector<std::string> sortedKeys = keys;
                    std::sort(sortedKeys.begin(), sortedKeys.end());
                    if (descending)
                        std::reverse(sortedKeys.begin(), sortedKeys.end());
                    std::string joined;
                    for (const std::string &k : sortedKeys)
                        joined += (joined.empty() ? "" : " ") + k;
                    EXPECT_EQ(column(*t, 1), joined);
                    continue;
                }
                EXPECT_EQ(column(*t, 2), expected);
            }
        }
    }
}

// The sort compares cached entries (the first 16 key bytes held as two numbers); they
// must order every pair exactly as the comparator does on the slots, including keys
// that hold 0 bytes, one key running on from where the other ends, and unallocated
// lines. The plain byte order may only tell apart what the comparator finds equal, and
// nothing at all when no key holds a 0 byte.
TEST(Sort, EntriesCompareExactlyAsSlots)
{
    auto sign = [](int r) { return (r > 0) - (r < 0); };
    for (bool withZeros : {true, false}) {
        std::mt19937 random(7);
        const uint16_t lines = 400;
        Table t(lines, 1);
        std::string stem("ab\0cdefghijklmn\0pqrstuvwxyz\0", 28);
        if (!withZeros)
            std::replace(stem.begin(), stem.end(), '\0', 'c');
        for (uint16_t l = 1; l <= lines; ++l) {
            if (random() % 20 == 0)
                continue;  // unallocated
            std::string key = stem.substr(0, random() % stem.size());
            if (random() % 2)
                key += std::string(1 + random() % 3, char(random() % 3 == 0 && withZeros ? 0 : 'a' + random() % 3));
            t.putCell(l, 1, key);
        }
        for (uint16_t mode : {kFastAscending, kFastDescending}) {
            SCOPED_TRACE(testing::Message() << (withZeros ? "keys with 0 bytes" : "keys without") << ", mode " << mode);
            koltra::SortComparator comparator;
            comparator.prepare(t, mode, 1);
            ASSERT_EQ(comparator.zeroFree(), !withZeros);
            for (uint16_t x = 1; x <= lines; ++x)
                for (uint16_t y = 1; y <= lines; ++y) {
                    const int bySlots = sign(comparator.compare(t.line(x), t.line(y)));
                    const koltra::SortEntry ex = comparator.entryFor(t.line(x), 0);
                    const koltra::SortEntry ey = comparator.entryFor(t.line(y), 0);
                    ASSERT_EQ(bySlots, sign(comparator.compareEntries(ex, ey))) << "lines " << x << ", " << y;
                    const int byBytes = sign(mode == kFastDescending ? comparator.compareBytes<true>(ex, ey)
                                                                     : comparator.compareBytes<false>(ex, ey));
                    if (bySlots != 0 || !withZeros) {
                        ASSERT_EQ(bySlots, byBytes) << "lines " << x << ", " << y;
                    }
                }
        }
    }
}

TEST(Sort, LeavesLineZeroAndDegenerateTablesAlone)
{
    auto tTable = numbered({"b", "a"});
    Table &t = *tTable;
    t.putCell(0, 1, "z title");
    t.putCell(0, 0, "kept");
    t.sortLines(1, kSmartAscending);
    EXPECT_EQ(column(t, 1, 0), "z title a b");
    EXPECT_EQ(t.cellText(0, 0), "kept");

    // A column past the last, or a single line: nothing moves, column 0 included.
    auto uTable = numbered({"b", "a"});
    Table &u = *uTable;
    u.putCell(1, 0, "old");
    for (uint16_t c : {3, 65535})
        for (uint16_t mode : {kSmartAscending, kFastDescending})
            u.sortLines(c, mode);
    EXPECT_EQ(column(u, 1), "b a");
    EXPECT_EQ(column(u, 0), "old ");
    auto oneTable = numbered({"a"});
    Table &one = *oneTable;
    one.sortLines(1, kSmartAscending);
    EXPECT_EQ(column(one, 0), "");
    Table none;
    none.sortLines(0, kSmartAscending);
    EXPECT_FALSE(none.hasSlots());
}

TEST(Sort, SmartSortByColumnZeroOverwritesIt)
{
    Table t(2, 1);
    t.putCell(1, 0, "b");
    t.putCell(2, 0, "a");
    t.putCell(1, 1, "was b");
    t.sortLines(0, kSmartAscending);
    EXPECT_EQ(column(t, 1), " was b");
    EXPECT_EQ(t.cellText(1, 0), std::string("\x1C\x02\x00\x80\x00\x00\x02", 7));
}

// A smart sort needs a buffer for most keys and a block for every unallocated line.
// Whichever of them is refused, the table is either sorted as without the refusal or
// left exactly as it was: a line sorted without its key would be misplaced. Line 1's
// old column 0 text is long enough to take its key in place, line 2's is not.
TEST(Sort, RefusedKeyMemoryLeavesTheTableAsItWas)
{
    const std::string longText(40, 'k');
    auto prepared = [&] {
        auto t = numbered({"b", "d", nullptr, "a", "c"});
        t->putCell(1, 0, longText);
        t->putCell(2, 0, "k");
        return t;
    };
    auto state = [](const Table &t) { return column(t, 0) + "/" + column(t, 1); };
    const std::string before = state(*prepared());
    auto reference = prepared();
    reference->sortLines(1, kSmartAscending);
    const std::string sorted = state(*reference);
    ASSERT_EQ(column(*reference, 1), " a b c d");
    int refusalsMet = 0;
    for (int32_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " refused");
        auto t = prepared();
        const int64_t bytes = FarBytesInUse();
        FarFailAllocation(n);
        t->sortLines(1, kSmartAscending);
        void *probe = FarAlloc(8);  // granted unless the refusal is still waiting
        FarFailAllocation(0);
        FarFree(probe, 8);
        if (!probe)
            break;
        ++refusalsMet;
        const std::string after = state(*t);
        if (after == before)
            EXPECT_EQ(FarBytesInUse(), bytes);
        else
            EXPECT_EQ(after, sorted);
    }
    // The two entry arrays, the staging array, four key buffers and a line block.
    EXPECT_EQ(refusalsMet, 8);
}

}  // namespace
