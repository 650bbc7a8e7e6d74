// ITABPUT and ITABGET over a 32 767 x 8 table of short texts (5 to 20 bytes), beside the
// container a C++ programmer would use instead, std::vector<std::vector<std::string>>,
// filled and read the same way. Reports time per call and heap bytes per cell.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"
#include "platform/platform.h"

// Heap bytes the standard containers hold: what malloc gives each block plus its 8-byte
// chunk header, the same measure the far heap's own accounting uses.
static std::atomic<int64_t> stdHeapBytes{0};

// These replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(size_t n)
{
    void *p = std::malloc(n);
    if (!p)
        throw std::bad_alloc();
    stdHeapBytes += static_cast<int64_t>(malloc_usable_size(p) + 8);
    return p;
}

void operator delete(void *p) noexcept
{
    if (!p)
        return;
    stdHeapBytes -= static_cast<int64_t>(malloc_usable_size(p) + 8);
    std::free(p);
}

void operator delete(void *p, size_t) noexcept { operator delete(p); }

using bench_support::perCall;

namespace {

constexpr int kLines = 32767;
constexpr int kColumns = 8;
constexpr int64_t kCells = int64_t(kLines) * kColumns;

const std::vector<std::string> &texts()
{
    static const std::vector<std::string> all = [] {
        std::mt19937 rng(2026);
        std::uniform_int_distribution<int> length(5, 20), letter('a', 'z');
        std::vector<std::string> v;
        v.reserve(kCells);
        for (int64_t i = 0; i < kCells; ++i) {
            std::string s(static_cast<size_t>(length(rng)), ' ');
            for (char &c : s)
                c = static_cast<char>(letter(rng));
            v.push_back(std::move(s));
        }
        return v;
    }();
    return all;
}

KoltraTable filledTable()
{
    const auto &t = texts();
    KoltraTable table = ITABNEW(kLines, kColumns);
    size_t i = 0;
    for (int l = 1; l <= kLines; ++l)
        for (int c = 1; c <= kColumns; ++c)
            ITABPUT(table, static_cast<int16_t>(l), static_cast<int16_t>(c), t[i++].c_str());
    return table;
}

using Grid = std::vector<std::vector<std::string>>;

Grid filledGrid()
{
    const auto &t = texts();
    Grid grid(kLines + 1, std::vector<std::string>(kColumns + 1));
    size_t i = 0;
    for (int l = 1; l <= kLines; ++l)
        for (int c = 1; c <= kColumns; ++c)
            grid[l][c] = t[i++];
    return grid;
}

void BM_ITABPUT_fill(benchmark::State &state)
{
    texts();
    for (auto _ : state) {
        int64_t before = FarBytesInUse();
        KoltraTable table = filledTable();
        state.counters["heap_bytes_per_cell"] = static_cast<double>(FarBytesInUse() - before) / kCells;
        state.PauseTiming();
        ITABDELETE(&table);
        state.ResumeTiming();
    }
    perCall(state, kCells);
}

void BM_vector_fill(benchmark::State &state)
{
    texts();
    for (auto _ : state) {
        int64_t before = stdHeapBytes;
        Grid grid = filledGrid();
        state.counters["heap_bytes_per_cell"] = static_cast<double>(stdHeapBytes - before) / kCells;
        state.PauseTiming();
        Grid().swap(grid);
        state.ResumeTiming();
    }
    perCall(state, kCells);
}

void BM_ITABGET(benchmark::State &state)
{
    KoltraTable table = filledTable();
    for (auto _ : state) {
        for (int l = 1; l <= kLines; ++l)
            for (int c = 1; c <= kColumns; ++c) {
                HostString s = ITABGET(table, static_cast<int16_t>(l), static_cast<int16_t>(c));
                benchmark::DoNotOptimize(HostStringData(s));
                HostStringFree(s);
            }
    }
    perCall(state, kCells);
    ITABDELETE(&table);
}

void BM_vector_get(benchmark::State &state)
{
    Grid grid = filledGrid();
    for (auto _ : state) {
        for (int l = 1; l <= kLines; ++l)
            for (int c = 1; c <= kColumns; ++c) {
                std::string s = grid[l][c];
                benchmark::DoNotOptimize(s.data());
            }
    }
    perCall(state, kCells);
}

}  // namespace

BENCHMARK(BM_ITABPUT_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vector_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABGET)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vector_get)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
