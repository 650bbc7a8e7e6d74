// Sorting a 32 767-line table and editing its lines, beside what a C++ programmer
// would write instead:
//  - ITABSMARTSORT against ICU: a Danish collator with numeric ordering, a sort key
//    built once per line, then std::sort of the keys;
//  - ITABFASTSORT against std::sort of the same cells as std::string (byte order);
//  - runs of single-line appends (ITABINSERTLINE at line count + 1) and removals
//    (ITABREMOVELINE at line 1) of three lengths, reported as time per call.
//  - both sorts on a 65 535-line table of distinct keys laid out in five ways (random,
//    nearly sorted, sorted, reversed, a sorted table with one line repeating its
//    largest key added on top), the fast sort beside std::sort on the random order;
//    the fast sort on such tables in which two lines share a key; and the smart sort
//    of tables whose lines are mostly unallocated, at two sizes.
// The ratios printed at the end set each sort beside its peer, column by column, show
// what each other order costs beside the random one, and how the time grows with the
// line count.
// The table has 4 columns of generated text (fixed seed): names with accents and
// AE, O-slash and A-ring in both cases, codes with embedded numbers, signed decimals,
// and a column mixing all three; every column has some empty cells. Each sort runs on
// a fresh copy of the table, made outside the timing; the argument is the column.
#include <benchmark/benchmark.h>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"

using bench_support::perCall;
using bench_support::Random;

namespace {

constexpr int kLines = 32767;
constexpr int kColumns = 4;

// Latin-1 texts (the escapes are split where a letter could extend them).
const char *const kFirstNames[] = {
    "Anders", "\xC5" "se", "\xE5" "se", "\xD8" "ystein", "\xF8" "ystein", "\xC6" "gir", "\xE6" "gir",
    "S\xF8" "ren", "Bj\xF8" "rn", "J\xF8" "rgen", "\xC5" "ge", "Mette", "\xC9" "mile", "Jos\xE9",
    "Zo\xEB", "No\xEB" "l", "Ida", "L\xE6" "rke", "Karen", "Niels", "Frederik", "Astrid", "Ren\xE9" "e",
};
const char *const kSurnames[] = {
    "Kj\xE6" "r", "M\xF8" "ller", "S\xF8" "rensen", "\xC6" "r\xF8" "e", "\xC5" "g\xE5" "rd", "\xD8" "stergaard",
    "Hansen", "Nielsen", "Jensen", "Pedersen", "L\xF8" "kke", "Dahl", "\xE6" "bel\xF8", "\xF8" "rsted",
    "\xE5" "berg", "M\xFC" "ller", "Nu\xF1" "ez", "Andersen", "Lund", "Holm", "Bach", "Ege",
};
const char *const kCodePrefixes[] = {"A", "a", "B", "b", "INV-", "ORD", "x", "Lager "};

std::string name(Random &r)
{
    std::string s = r.below(2) ? std::string(r.pick(kSurnames)) + ", " + r.pick(kFirstNames)
                               : std::string(r.pick(kFirstNames)) + " " + r.pick(kSurnames);
    if (r.below(10) == 0)  // now and then typed in lower case
        for (char &c : s)
            if ((c >= 'A' && c <= 'Z') || (static_cast<unsigned char>(c) >= 0xC0 && static_cast<unsigned char>(c) <= 0xDE))
                c = static_cast<char>(c + 32);
    return s;
}

std::string code(Random &r)
{
    char buffer[40];
    const char *prefix = r.pick(kCodePrefixes);
    switch (r.below(4)) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%s%d", prefix, r.below(1000));
        break;
    case 1:
        std::snprintf(buffer, sizeof buffer, "INV-%d-%04d", 2000 + r.below(26), r.below(10000));
        break;
    case 2:
        std::snprintf(buffer, sizeof buffer, "%s%d-%d", prefix, r.below(100), r.below(100));
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%s%06d", prefix, r.below(1000000));
        break;
    }
    return buffer;
}

std::string decimal(Random &r)
{
    char buffer[40];
    const char *sign = r.below(3) == 0 ? "-" : "";
    const int whole = r.below(2) ? r.below(10) : r.below(100000);
    switch (r.below(4)) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%s%d", sign, whole);
        break;
    case 1:
        std::snprintf(buffer, sizeof buffer, "%s%d.%d", sign, whole, r.below(10));
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%s%d.%02d", sign, whole, r.below(100));
        break;
    }
    return buffer;
}

// cells[c][l]: column c + 1 of line l + 1.
const std::vector<std::vector<std::string>> &cells()
{
    static const auto all = [] {
        Random r(0x4B4F4C545241ull);
        std::vector<std::vector<std::string>> columns(kColumns);
        for (int l = 0; l < kLines; ++l) {
            std::string line[kColumns] = {name(r), code(r), decimal(r), ""};
            const int mixed = r.below(3);
            line[3] = mixed == 0 ? name(r) : mixed == 1 ? code(r) : decimal(r);
            for (int c = 0; c < kColumns; ++c)
                columns[c].push_back(r.below(25) == 0 ? std::string() : line[c]);
        }
        return columns;
    }();
    return all;
}

KoltraTable master()
{
    static KoltraTable table = [] {
        KoltraTable t = ITABNEW(kLines, kColumns);
        for (int c = 0; c < kColumns; ++c)
            for (int l = 0; l < kLines; ++l)
                ITABPUT(t, static_cast<int16_t>(l + 1), static_cast<int16_t>(c + 1), cells()[c][l].c_str());
        return t;
    }();
    return table;
}

void sortFreshCopies(benchmark::State &state, void (*sort)(KoltraTable, int16_t))
{
    const auto column = static_cast<int16_t>(state.range(0));
    KoltraTable source = master();
    for (auto _ : state) {
        state.PauseTiming();
        KoltraTable t = ITABNEW(kLines, kColumns);
        ITABCOPY(source, 1, t, 1, kLines);
        state.ResumeTiming();
        sort(t, column);
        state.PauseTiming();
        ITABDELETE(&t);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_SmartSort(benchmark::State &state) { sortFreshCopies(state, ITABSMARTSORT); }

void BM_FastSort(benchmark::State &state) { sortFreshCopies(state, ITABFASTSORT); }

// A Danish collator with numeric ordering; a key per line, then std::sort of the keys.
void BM_IcuCollatorSort(benchmark::State &state)
{
    const std::vector<std::string> &column = cells()[state.range(0) - 1];
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("da"), status));
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) {
        state.SkipWithError("no collator");
        return;
    }
    struct Entry {
        std::string key;
        uint32_t line;
    };
    std::vector<char16_t> wide;
    std::vector<uint8_t> key(256);
    for (auto _ : state) {
        std::vector<Entry> entries;
        entries.reserve(column.size());
        for (size_t i = 0; i < column.size(); ++i) {
            const std::string &text = column[i];
            wide.resize(text.size());  // Latin-1 widens code point by code point
            for (size_t k = 0; k < text.size(); ++k)
                wide[k] = static_cast<unsigned char>(text[k]);
            const icu::UnicodeString u(false, wide.data(), static_cast<int32_t>(wide.size()));
            int32_t n = collator->getSortKey(u, key.data(), static_cast<int32_t>(key.size()));
            if (n > static_cast<int32_t>(key.size())) {
                key.resize(static_cast<size_t>(n));
                n = collator->getSortKey(u, key.data(), n);
            }
            entries.push_back({std::string(reinterpret_cast<const char *>(key.data()), static_cast<size_t>(n)),
                               static_cast<uint32_t>(i + 1)});
        }
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// std::sort of a fresh copy of `keys` each round, the copying and freeing untimed.
void sortStdStrings(benchmark::State &state, const std::vector<std::string> &keys)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> copy = keys;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        copy = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

// The floor for a byte-order sort: the cells as std::string, compared as bytes.
void BM_StdSortStrings(benchmark::State &state) { sortStdStrings(state, cells()[state.range(0) - 1]); }

// Appends one line at a time to an empty table until it has `n` lines.
void BM_AppendRun(benchmark::State &state)
{
    const auto n = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        KoltraTable t = ITABNEW(0, 1);
        state.ResumeTiming();
        for (uint32_t lines = 0; lines < n; ++lines)
            ITABINSERTLINE(t, static_cast<int16_t>(lines + 1));
        state.PauseTiming();
        ITABDELETE(&t);
        state.ResumeTiming();
    }
    perCall(state, n);
}

// Removes line 1 of a table of `n` written lines until none is left.
void BM_RemoveRun(benchmark::State &state)
{
    const auto n = static_cast<uint16_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        KoltraTable t = ITABNEW(static_cast<int16_t>(n), 1);
        for (uint32_t l = 1; l <= n; ++l)
            ITABPUT(t, static_cast<int16_t>(l), 1, "line");
        state.ResumeTiming();
        for (uint32_t i = 0; i < n; ++i)
            ITABREMOVELINE(t, 1);
        state.PauseTiming();
        ITABDELETE(&t);
        state.ResumeTiming();
    }
    perCall(state, n);
}

// ---- Input orders ----

constexpr int kBigLines = 65535;

// How the keys of a 65 535-line table are laid out: shuffled; sorted, then one line
// larger than all others added at the top; sorted; sorted the other way; sorted, then
// one line repeating the largest key added at the top (a sorted table after one more
// line was put in).
enum Order { kRandom = 0, kNearlySorted = 1, kSorted = 2, kReversed = 3, kRepeatOnTop = 4 };

// Distinct keys, except that kRepeatOnTop repeats one.
const std::vector<std::string> &distinctKeys(Order order)
{
    static std::map<Order, std::vector<std::string>> made;
    auto [it, fresh] = made.try_emplace(order);
    if (!fresh)
        return it->second;
    Random r(0x534F5254ull);
    std::vector<std::string> keys;
    for (int i = 0; i < kBigLines - 1; ++i) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "Kunde %07d %s", i * 13, r.pick(kSurnames));
        keys.push_back(buffer);
    }
    switch (order) {
    case kNearlySorted:
        keys.insert(keys.begin(), "Kunde 9999999 last");
        break;
    case kRandom:
        keys.push_back("Kunde 9999999 last");
        for (size_t i = keys.size() - 1; i > 0; --i)
            std::swap(keys[i], keys[static_cast<size_t>(r.below(static_cast<int>(i + 1)))]);
        break;
    case kSorted:
        keys.push_back("Kunde 9999999 last");
        break;
    case kReversed:
        keys.push_back("Kunde 9999999 last");
        std::reverse(keys.begin(), keys.end());
        break;
    case kRepeatOnTop:
        keys.insert(keys.begin(), keys.back());
        break;
    }
    it->second = std::move(keys);
    return it->second;
}

// The keys of distinctKeys, except that the two smallest lines share one.
const std::vector<std::string> &sharedKeys(Order order)
{
    static std::map<Order, std::vector<std::string>> made;
    auto [it, fresh] = made.try_emplace(order);
    if (!fresh)
        return it->second;
    std::vector<std::string> keys = distinctKeys(order);
    auto first = std::find(keys.begin(), keys.end(), distinctKeys(kSorted)[0]);
    auto second = std::find(keys.begin(), keys.end(), distinctKeys(kSorted)[1]);
    *second = *first;
    it->second = std::move(keys);
    return it->second;
}

// Sorts a fresh table whose column 1 holds the keys and column 2 each line's own
// number; filling it is not timed.
void sortKeys(benchmark::State &state, void (*sort)(KoltraTable, int16_t), const std::vector<std::string> &keys)
{
    for (auto _ : state) {
        state.PauseTiming();
        KoltraTable t = ITABNEW(static_cast<int16_t>(keys.size()), 2);
        for (size_t l = 0; l < keys.size(); ++l) {
            ITABPUT(t, static_cast<int16_t>(l + 1), 1, keys[l].c_str());
            ITABPUTLONG(t, static_cast<int16_t>(l + 1), 2, static_cast<int32_t>(l + 1));
        }
        state.ResumeTiming();
        sort(t, 1);
        state.PauseTiming();
        ITABDELETE(&t);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

// std::sort of the distinct keys in random order as std::string: the floor for the
// fast sort of a table whose keys all differ.
void BM_StdSortDistinct(benchmark::State &state) { sortStdStrings(state, distinctKeys(kRandom)); }

void BM_FastSortDistinct(benchmark::State &state)
{
    sortKeys(state, ITABFASTSORT, distinctKeys(static_cast<Order>(state.range(0))));
}

// Two lines with equal keys that differ in column 2: where they end depends on how
// many comparisons the quicksort needs for the order, so it runs, and nearly sorted
// input is its worst case.
void BM_FastSortSharedKeys(benchmark::State &state)
{
    sortKeys(state, ITABFASTSORT, sharedKeys(static_cast<Order>(state.range(0))));
}

void BM_SmartSortDistinct(benchmark::State &state)
{
    sortKeys(state, ITABSMARTSORT, distinctKeys(static_cast<Order>(state.range(0))));
}

// A table of `lines` lines of which only line 1 holds a text; the unallocated lines,
// which all sort before it, keep their order among themselves.
void BM_SmartSortMostlyUnallocated(benchmark::State &state)
{
    const auto lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        KoltraTable t = ITABNEW(static_cast<int16_t>(lines), 1);
        ITABPUT(t, 1, 1, "S\xF8rensen");
        state.ResumeTiming();
        ITABSMARTSORT(t, 1);
        state.PauseTiming();
        ITABDELETE(&t);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void columns(benchmark::internal::Benchmark *b)
{
    b->ArgName("column")->DenseRange(1, kColumns)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SmartSort)->Apply(columns);
BENCHMARK(BM_IcuCollatorSort)->Apply(columns);
BENCHMARK(BM_FastSort)->Apply(columns);
BENCHMARK(BM_StdSortStrings)->Apply(columns);
BENCHMARK(BM_AppendRun)->ArgName("lines")->Arg(1000)->Arg(16000)->Arg(65000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveRun)->ArgName("lines")->Arg(1000)->Arg(16000)->Arg(65000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FastSortDistinct)->ArgName("order")->DenseRange(kRandom, kReversed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortDistinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastSortSharedKeys)->ArgName("order")->DenseRange(kRandom, kRepeatOnTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartSortDistinct)->ArgName("order")->DenseRange(kRandom, kRepeatOnTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartSortMostlyUnallocated)->ArgName("lines")->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    std::vector<bench_support::Ratio> ratios;
    for (const char *c : {"1", "2", "3", "4"}) {
        ratios.push_back({std::string("BM_SmartSort/column:") + c, std::string("BM_IcuCollatorSort/column:") + c,
                          "ITABSMARTSORT / collator keys and std::sort", 0.4});
        ratios.push_back({std::string("BM_FastSort/column:") + c, std::string("BM_StdSortStrings/column:") + c,
                          "ITABFASTSORT / std::sort of std::string", 0.6});
    }
    ratios.push_back({"BM_FastSortDistinct/order:0", "BM_StdSortDistinct",
                      "ITABFASTSORT / std::sort of std::string, 65 535 distinct keys in random order", 0.5});
    // The same sort on other orders of the same keys, beside the random order.
    const char *const orders[] = {"", "nearly sorted", "sorted", "reversed", "one line repeating the largest key on top"};
    for (int order = kNearlySorted; order <= kRepeatOnTop; ++order) {
        const std::string o = std::to_string(order);
        const std::string name = std::string(orders[order]) + " / random";
        if (order != kRepeatOnTop)
            ratios.push_back({"BM_FastSortDistinct/order:" + o, "BM_FastSortDistinct/order:0",
                              "ITABFASTSORT, distinct keys, " + name, order == kNearlySorted ? 2.0 : 3.0});
        ratios.push_back({"BM_FastSortSharedKeys/order:" + o, "BM_FastSortSharedKeys/order:0",
                          "ITABFASTSORT, two equal keys on differing lines, " + name, 3.0});
        ratios.push_back({"BM_SmartSortDistinct/order:" + o, "BM_SmartSortDistinct/order:0",
                          "ITABSMARTSORT, " + name, order == kNearlySorted ? 2.0 : 3.0});
    }
    ratios.push_back({"BM_SmartSortMostlyUnallocated/lines:32000", "BM_SmartSortMostlyUnallocated/lines:16000",
                      "ITABSMARTSORT of mostly unallocated lines, 32 000 / 16 000 lines (n log n: about 2.1; quadratic: 4)"});
    return bench_support::runWithRatios(argc, argv, ratios);
}
