// ITABPUT and ITABGET over a 32 767 x 8 table of short texts (5 to 20 bytes), beside the
// container a C++ programmer would use instead, std::vector<std::vector<std::string>>,
// filled and read the same way. Reports time per call, and heap bytes per cell counted
// in a pass of its own before the timing, so that nothing instruments either timed side.
//
// ITABGET is also set beside the least a host string costs anyway: the cell's bytes
// copied into a fresh malloc block that is then freed; both read three mixes of texts
// (see texts()).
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

// The cells' texts by mix: 0 letters, 5 to 20 bytes (the fill benchmarks' texts); 1
// short texts of 5 to 12 bytes; 2 a mix of up to 20 bytes, empty cells included, of
// letters, digits, blanks and Latin-1 letters.
enum Mix { kLetters = 0, kShort = 1, kMixed = 2 };

const std::vector<std::string> &texts(Mix mix = kLetters)
{
    static std::vector<std::string> made[3];
    std::vector<std::string> &v = made[mix];
    if (!v.empty())
        return v;
    std::mt19937 rng(2026 + mix);
    const int shortest = mix == kMixed ? 0 : 5;
    const int longest = mix == kShort ? 12 : 20;
    std::uniform_int_distribution<int> length(shortest, longest), letter('a', 'z');
    const char kMixedBytes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.-\xE6\xF8\xE5\xC6\xD8\xC5\xE9";
    std::uniform_int_distribution<size_t> mixed(0, sizeof kMixedBytes - 2);
    v.reserve(kCells);
    for (int64_t i = 0; i < kCells; ++i) {
        std::string s(static_cast<size_t>(length(rng)), ' ');
        for (char &c : s)
            c = mix == kMixed ? kMixedBytes[mixed(rng)] : static_cast<char>(letter(rng));
        v.push_back(std::move(s));
    }
    return v;
}

KoltraTable filledTable(Mix mix = kLetters)
{
    const auto &t = texts(mix);
    KoltraTable table = ITABNEW(kLines, kColumns);
    size_t i = 0;
    for (int l = 1; l <= kLines; ++l)
        for (int c = 1; c <= kColumns; ++c)
            ITABPUT(table, static_cast<int16_t>(l), static_cast<int16_t>(c), t[i++].c_str());
    return table;
}

using Grid = std::vector<std::vector<std::string>>;

Grid filledGrid(Mix mix = kLetters)
{
    const auto &t = texts(mix);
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
    KoltraTable table = filledTable(static_cast<Mix>(state.range(0)));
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
    Grid grid = filledGrid(static_cast<Mix>(state.range(0)));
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
BENCHMARK(BM_ITABGET)->ArgName("mix")->DenseRange(kLetters, kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_malloc_copy)->ArgName("mix")->DenseRange(kLetters, kMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vector_get)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{"BM_ITABPUT_fill", "BM_vector_fill", "filling every cell of the table / of the grid"},
         {"BM_ITABGET/mix:0", "BM_malloc_copy/mix:0",
          "a cell as a host string, freed / its bytes copied to malloc, freed (5 to 20 letters)", 2.0},
         {"BM_ITABGET/mix:1", "BM_malloc_copy/mix:1", "the same, texts of 5 to 12 bytes", 1.5},
         {"BM_ITABGET/mix:2", "BM_malloc_copy/mix:2", "the same, mixed texts of up to 20 bytes", 2.0},
         {"BM_ITABGET/mix:0", "BM_vector_get", "a cell as a host string, freed / copied to a std::string"}});
}
