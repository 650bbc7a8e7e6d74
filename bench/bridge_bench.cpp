// The spreadsheet bridge: a 32767 x 8 table into a sheet and saved as .xlsx, beside
// Python's openpyxl in write-only mode writing the same cells in the same layout (goal:
// 5 times faster, a ratio of 0.2 or less); the time per cell of a copy into a sheet and
// back; and the property calls per second of a grid copy. Times are CPU seconds of the work on both sides (the
// machine may be shared); the peer runs in a subprocess and reports its own, without
// the interpreter's start or the reading of its input.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "koltra.h"
#include "koltravtss.h"
#include "vtssdll.h"

namespace {

constexpr int16_t kLines = 32767, kColumns = 8;
constexpr uint16_t kGridWindow = 0x0202;

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::string tempPath(const char *name) { return "/tmp/koltra_bridge_bench_" + std::to_string(getpid()) + name; }

// The table both sides write: codes, names with Latin-1 letters, integers, prices,
// dates, texts that look almost like numbers, long texts and signed decimals.
KoltraTable benchTable()
{
    static KoltraTable t = [] {
        KoltraTable table = ITABNEW(kLines, kColumns);
        const char *titles[kColumns] = {"Code", "Name", "Quantity", "Price", "Date", "Note", "Description", "Delta"};
        for (int16_t c = 1; c <= kColumns; ++c)
            ITABPUT(table, 0, c, titles[c - 1]);
        char cell[96];
        for (int32_t line = 1; line <= kLines; ++line) {
            const auto l = static_cast<int16_t>(line);
            const int n = line;
            std::snprintf(cell, sizeof cell, "A%05d", n);
            ITABPUT(table, l, 1, cell);
            std::snprintf(cell, sizeof cell, "Item %d \xC6r\xF8", n);
            ITABPUT(table, l, 2, cell);
            std::snprintf(cell, sizeof cell, "%d", n % 1000);
            ITABPUT(table, l, 3, cell);
            std::snprintf(cell, sizeof cell, "%d.%02d", n % 500, n % 100);
            ITABPUT(table, l, 4, cell);
            std::snprintf(cell, sizeof cell, "%04d-%02d-%02d", 1990 + n % 30, 1 + n % 12, 1 + n % 28);
            ITABPUT(table, l, 5, cell);
            std::snprintf(cell, sizeof cell, "%d,%02d", n % 70, n % 100);
            ITABPUT(table, l, 6, cell);
            std::snprintf(cell, sizeof cell, "Line %d of the inventory, shelf %d", n, n % 40);
            ITABPUT(table, l, 7, cell);
            std::snprintf(cell, sizeof cell, "%s%d.%d", n % 2 ? "-" : "", n % 97, n % 10);
            ITABPUT(table, l, 8, cell);
        }
        return table;
    }();
    return t;
}

void BM_ITABCOPYTOVTSS_SaveXlsx(benchmark::State &state)
{
    KoltraTable t = benchTable();
    const std::string out = tempPath(".xlsx");
    for (auto _ : state) {
        const double start = cpuSeconds();
        int32_t sheet = VtssNewSheet();
        ITABCOPYTOVTSS(t, sheet);
        if (VtssSaveXlsx(sheet, out.c_str()) != VTSS_OK)
            state.SkipWithError("saving failed");
        VtssFreeSheet(sheet);
        state.SetIterationTime(cpuSeconds() - start);
    }
    std::remove(out.c_str());
    state.counters["cells"] = static_cast<double>(kLines) * kColumns;
}

void BM_openpyxl_write_only(benchmark::State &state)
{
    // The cells once into a file for the peer, outside every measurement.
    KoltraTable t = benchTable();
    const std::string cells = tempPath(".tsv"), out = tempPath("_peer.xlsx");
    FILE *f = std::fopen(cells.c_str(), "wb");
    for (int32_t l = 0; l <= kLines; ++l)
        for (int16_t c = 1; c <= kColumns; ++c) {
            HostString s = ITABGET(t, static_cast<int16_t>(l), c);
            std::fputs(HostStringData(s), f);
            std::fputc(c == kColumns ? '\n' : '\t', f);
            HostStringFree(s);
        }
    std::fclose(f);
    // One subprocess for all rounds; each round reports its CPU seconds.
    bench_support::externalRounds(state, std::string(KOLTRA_PYTHON) + " " + KOLTRA_PEER_SCRIPT + " " + cells + " " + out,
                                  "the openpyxl peer did not run (Debian: python3-openpyxl)");
    std::remove(cells.c_str());
    std::remove(out.c_str());
    state.counters["cells"] = static_cast<double>(kLines) * kColumns;
}

void BM_ITABCOPYTOVTSS_ITABCOPYFROMVTSS(benchmark::State &state)
{
    KoltraTable t = benchTable();
    int32_t sheet = VtssNewSheet();
    for (auto _ : state) {
        ITABCOPYTOVTSS(t, sheet);
        KoltraTable back = ITABCOPYFROMVTSS(sheet);
        ITABDELETE(&back);
    }
    VtssFreeSheet(sheet);
    bench_support::perCall(state, static_cast<int64_t>(kLines) * kColumns, "per_cell");
}

void BM_ITABCOPYTOGRID(benchmark::State &state)
{
    KoltraTable t = benchTable();
    HostGridCreate(kGridWindow);
    const uint32_t before = HostGridPropertyCalls();
    for (auto _ : state)
        benchmark::DoNotOptimize(ITABCOPYTOGRID(t, kGridWindow));
    state.counters["property_calls/s"] =
        benchmark::Counter(static_cast<double>(HostGridPropertyCalls() - before), benchmark::Counter::kIsRate);
    HostGridDestroy(kGridWindow);
}

}  // namespace

BENCHMARK(BM_ITABCOPYTOVTSS_SaveXlsx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_openpyxl_write_only)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ITABCOPYTOVTSS_ITABCOPYFROMVTSS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ITABCOPYTOGRID)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{.ours = "BM_ITABCOPYTOVTSS_SaveXlsx/iterations:5/manual_time",
          .peer = "BM_openpyxl_write_only/iterations:3/manual_time",
          .what = "a 32767 x 8 table into a sheet saved as .xlsx / openpyxl write-only writing the same cells, "
                  "CPU seconds of the work on both sides",
          .goal = 0.2,
          .reportedTime = true}});
}
