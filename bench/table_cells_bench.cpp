// ITABPUT and ITABGET over a 32 767 x 8 table of short texts (5 to 20 bytes), beside the
// container a C++ programmer would use instead, std::vector<std::vector<std::string>>,
// filled and read the same way. Reports time per call, and heap bytes per cell counted
// in a pass of its own before the timing, so that nothing instruments either timed side.
//
// ITABGET is also set beside the least a host string costs anyway: the cell's bytes
// copied into a fresh malloc block that is then freed.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"
#include "platform/platform.h"

// Heap bytes held by malloc blocks in use, the one measure that fits both sides: the
// far heap's own count is what malloc gives each block plus its 8-byte chunk header,
// which is how glibc counts the bytes of its chunks (large blocks are mapped apart).
static int64_t mallocBytesInUse()
{
    struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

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

// Heap bytes per cell of a filled table and of a filled grid, each measured once,
// untimed, from an empty start; the fill benchmarks report them beside their times.
double tableBytesPerCell()
{
    static const double perCell = [] {
        const int64_t before = FarBytesInUse();
        KoltraTable table = filledTable();
        const double bytes = static_cast<double>(FarBytesInUse() - before) / kCells;
        ITABDELETE(&table);
        return bytes;
    }();
    return perCell;
}

double gridBytesPerCell()
{
    static const double perCell = [] {
        const int64_t before = mallocBytesInUse();
        Grid grid = filledGrid();
        const double bytes = static_cast<double>(mallocBytesInUse() - before) / kCells;
        return bytes;
    }();
    return perCell;
}

void BM_ITABPUT_fill(benchmark::State &state)
{
    texts();
    const double bytes = tableBytesPerCell();
    for (auto _ : state) {
        KoltraTable table = filledTable();
        state.PauseTiming();
        ITABDELETE(&table);
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_cell"] = bytes;
    perCall(state, kCells);
}

void BM_vector_fill(benchmark::State &state)
{
    texts();
    const double bytes = gridBytesPerCell();
    for (auto _ : state) {
        Grid grid = filledGrid();
        state.PauseTiming();
        Grid().swap(grid);
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_cell"] = bytes;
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

// What a host string costs at least: a fresh malloc block with the cell's bytes and a
// NUL, read and freed, as ITABGET's caller does with its result.
void BM_malloc_copy(benchmark::State &state)
{
    Grid grid = filledGrid();
    for (auto _ : state) {
        for (int l = 1; l <= kLines; ++l)
            for (int c = 1; c <= kColumns; ++c) {
                const std::string &cell = grid[l][c];
                char *s = static_cast<char *>(std::malloc(cell.size() + 1));
                std::memcpy(s, cell.c_str(), cell.size() + 1);
                benchmark::DoNotOptimize(s);
                std::free(s);
            }
    }
    perCall(state, kCells);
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
BENCHMARK(BM_malloc_copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vector_get)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{"BM_ITABPUT_fill", "BM_vector_fill", "filling every cell of the table / of the grid"},
         {"BM_ITABGET", "BM_malloc_copy", "a cell as a host string, freed / its bytes copied to malloc, freed", 2.0},
         {"BM_ITABGET", "BM_vector_get", "a cell as a host string, freed / copied to a std::string"}});
}
