// Memory of tables over a long-running program's calls: resident memory (VmRSS, and
// the peak VmHWM) beside the live bytes the far heap counts, against goals set as
// ratios. Every scenario runs in a process of its own (this program started again with
// --scenario), so that what one leaves behind does not hide what another takes; the
// one with a heap limit gets it from KOLTRA_HEAP_LIMIT as a program would.
//
//  - filtered rounds: ITABREAD kind 2 of 65 000 x 8 cells, then ITABREMOVELINES keeps
//    one line in 64; ten rounds, the kept tables alive. Each round's growth against
//    what the kept lines cost when built cell by cell (ITABNEW, then ITABCOPY, which
//    puts each cell as ITABPUT does).
//  - all deleted: after those rounds, ITABDELETEALL; what the process still holds.
//  - refill: a read and the drop, then a new table of 20 000 x 8 cells by ITABPUT;
//    how much the process grows past its size after the read.
//  - limit: 30 filtered rounds under KOLTRA_HEAP_LIMIT=32M; the peak and the reads
//    refused.
//  - wide shapes, each a peak against 16 x its input (the file, or the source table's
//    live bytes) plus 64 bytes a line: a file whose first line holds 31 990 separators
//    followed by 20 000 one-word lines (ITABREAD kind 2); a template of 32 767
//    characters (a one-letter column and a column of 32 766) over 10 000 one-letter
//    lines, strip mode 0 (ITABREADFMT); ITABCOPY of the 65 000 x 8 table into a table
//    of 65 534 columns.
// Peaks are measured from a reset of VmHWM (/proc/self/clear_refs) just before the call.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "koltra.h"
#include "platform/platform.h"

using bench_support::Random;

namespace {

constexpr int kLines = 65000;
constexpr int kColumns = 8;
constexpr int kKeepOneIn = 64;
constexpr int kRefillLines = 20000;
constexpr int kWideLineSeparators = 31990;
constexpr int kWideLineLines = 20000;
constexpr int kTemplateLines = 10000;
constexpr int kTemplateWidth = 32767;

std::string folder;
std::string programPath;

std::string path(const std::string &name) { return folder + "/" + name; }
std::string dos(const std::string &name) { return "C:" + path(name); }

std::string word(Random &r)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string w;
    const int n = 2 + r.below(9);
    for (int i = 0; i < n; ++i)
        w += letters[r.below(static_cast<int>(sizeof letters) - 1)];
    return w;
}

void writeFile(const std::string &name, const std::string &bytes)
{
    FILE *f = std::fopen(path(name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void makeFiles()
{
    char pattern[] = "/tmp/koltra_memory_bench_XXXXXX";
    folder = mkdtemp(pattern);
    Random r(2026);
    std::string data;
    for (int l = 0; l < kLines; ++l) {
        for (int c = 0; c < kColumns; ++c) {
            const bool quoted = l > 0 && c > 0 && r.below(700) < 64;
            std::string cell = r.below(100) < 22 ? std::to_string(r.below(1000000)) : word(r);
            data += (c ? "," : "") + (quoted ? "\"" + cell + "," + word(r) + "\"" : cell);
        }
        data += "\n";
    }
    writeFile("data.csv", data);
    std::string wide(kWideLineSeparators, ',');
    wide += "\n";
    for (int l = 0; l < kWideLineLines; ++l)
        wide += word(r).substr(0, 2) + "\n";
    writeFile("wideline.csv", wide);
    std::string letters;
    for (int l = 0; l < kTemplateLines; ++l)
        letters += std::string(1, static_cast<char>('a' + l % 26)) + "\n";
    writeFile("letters.txt", letters);
}

// ---- The scenarios, run in a process of their own --------------------------------

long statusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n));
    return 0;
}
double residentMiB() { return statusKiB("VmRSS:") / 1024.0; }
double peakMiB() { return statusKiB("VmHWM:") / 1024.0; }
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
double liveMiB() { return static_cast<double>(FarBytesInUse()) / (1 << 20); }
double fileBytes(const std::string &name) { return static_cast<double>(std::filesystem::file_size(path(name))); }

void say(const char *key, double value) { std::printf("%s %.6g\n", key, value); }

// One line in kKeepOneIn is kept: line 1, then the 64th after it, and so on.
void keepOneIn64(KoltraTable t)
{
    for (int l = 1; l < static_cast<uint16_t>(ITABGETNUMLINES(t)); ++l)
        ITABREMOVELINES(t, static_cast<int16_t>(l + 1), kKeepOneIn - 1);
}

KoltraTable readData() { return ITABREAD(dos("data.csv").c_str(), 2, ','); }

void filteredRounds()
{
    const double start = residentMiB();
    std::vector<KoltraTable> kept;
    std::vector<double> after;
    for (int round = 0; round < 10; ++round) {
        KoltraTable t = readData();
        keepOneIn64(t);
        kept.push_back(t);
        after.push_back(residentMiB());
    }
    // What the kept lines of one round cost when built cell by cell.
    const int64_t before = FarBytesInUse();
    const auto keptLines = static_cast<uint16_t>(ITABGETNUMLINES(kept[0]));
    KoltraTable direct = ITABNEW(static_cast<int16_t>(keptLines), kColumns);
    ITABCOPY(kept[0], 1, direct, 1, static_cast<int16_t>(keptLines));
    const double directMiB = static_cast<double>(FarBytesInUse() - before) / (1 << 20);
    ITABDELETE(&direct);
    std::vector<double> growth;
    for (size_t i = 1; i < after.size(); ++i)
        growth.push_back(after[i] - after[i - 1]);
    std::sort(growth.begin(), growth.end());
    say("kept_lines", keptLines);
    say("growth_per_round_MiB", growth[growth.size() / 2]);
    say("direct_cost_MiB", directMiB);
    say("live_after_rounds_MiB", liveMiB());
    say("rss_after_rounds_MiB", after.back());
    ITABDELETEALL();
    // The heap gives room back once frees have stopped for a quarter of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    say("held_after_delete_MiB", residentMiB() - start);
    say("live_after_delete_MiB", liveMiB());
}

void refill()
{
    KoltraTable t = readData();
    const double afterRead = residentMiB();
    keepOneIn64(t);
    const double afterDrop = residentMiB();
    KoltraTable fresh = ITABNEW(kRefillLines, kColumns);
    Random r(7);
    for (int l = 1; l <= kRefillLines; ++l)
        for (int c = 1; c <= kColumns; ++c)
            ITABPUT(fresh, static_cast<int16_t>(l), static_cast<int16_t>(c), word(r).c_str());
    const double afterFill = residentMiB();
    say("rss_after_read_MiB", afterRead);
    say("rss_after_drop_MiB", afterDrop);
    say("rss_after_fill_MiB", afterFill);
    say("live_after_fill_MiB", liveMiB());
    say("growth_past_read", (afterFill - afterRead) / afterRead);
}

void limited()
{
    int refused = 0;
    std::vector<KoltraTable> kept;
    for (int round = 0; round < 30; ++round) {
        KoltraTable t = readData();
        if (!t) {
            ++refused;
            continue;
        }
        keepOneIn64(t);
        kept.push_back(t);
    }
    say("limit_MiB", static_cast<double>(FarHeapLimit()) / (1 << 20));
    say("refused_reads", refused);
    say("peak_MiB", peakMiB());
    say("rss_MiB", residentMiB());
    say("live_MiB", liveMiB());
}

// The peak of one call from here, and its time.
template <typename Call>
void peakOf(Call call, double inputBytes, double lines)
{
    resetPeak();
    const double before = residentMiB();
    const auto start = std::chrono::steady_clock::now();
    KoltraTable t = call();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = peakMiB() - before;
    say("lines", static_cast<uint16_t>(ITABGETNUMLINES(t)));
    say("input_KiB", inputBytes / 1024);
    say("peak_MiB", peak);
    say("live_MiB", liveMiB());
    say("seconds", seconds);
    say("peak_over_allowance", peak * (1 << 20) / (16 * inputBytes + 64 * lines));
}

void wideLine()
{
    peakOf([] { return ITABREAD(dos("wideline.csv").c_str(), 2, ','); }, fileBytes("wideline.csv"),
           kWideLineLines + 1);
}

void wideTemplate()
{
    const std::string columnTemplate = "A" + std::string(kTemplateWidth - 1, 'B');
    peakOf([&] { return ITABREADFMT(dos("letters.txt").c_str(), columnTemplate.c_str(), 0); },
           fileBytes("letters.txt"), kTemplateLines);
}

void wideCopy()
{
    const int64_t before = FarBytesInUse();
    KoltraTable source = readData();
    const auto sourceBytes = static_cast<double>(FarBytesInUse() - before);
    const auto lines = static_cast<int16_t>(kLines);  // 65 000 as the exports take it
    KoltraTable wide = ITABNEW(lines, -2);             // 65 534 columns
    peakOf([&] { return ITABCOPY(source, 1, wide, 1, lines) == lines ? wide : KoltraTable{}; }, sourceBytes, kLines);
}

int runScenario(const std::string &name)
{
    const std::map<std::string, void (*)()> scenarios = {
        {"filtered", filteredRounds}, {"refill", refill},           {"limit", limited},
        {"wideline", wideLine},       {"widetemplate", wideTemplate}, {"widecopy", wideCopy},
    };
    auto it = scenarios.find(name);
    if (it == scenarios.end())
        return 2;
    it->second();
    return 0;
}

// ---- The benchmark program ----------------------------------------------------------

// What each scenario reported, for the summary.
std::map<std::string, std::map<std::string, double>> results;

void runChild(benchmark::State &state, const std::string &scenario, const char *environment = "")
{
    for (auto _ : state) {
        const std::string command =
            std::string(environment) + " '" + programPath + "' --scenario " + scenario + " '" + folder + "'";
        FILE *child = popen(command.c_str(), "r");
        std::map<std::string, double> &values = results[scenario];
        char key[128];
        double value = 0;
        while (child && std::fscanf(child, "%127s %lf", key, &value) == 2)
            values[key] = value;
        if (!child || pclose(child) != 0 || values.empty()) {
            state.SkipWithError("the scenario did not run");
            break;
        }
        for (const auto &[k, v] : values)
            state.counters[k] = v;
    }
}

void BM_FilteredRounds(benchmark::State &state) { runChild(state, "filtered"); }
void BM_NewTableAfterADrop(benchmark::State &state) { runChild(state, "refill"); }
void BM_ThirtyRoundsUnderA32MLimit(benchmark::State &state)
{
    runChild(state, "limit", "KOLTRA_HEAP_LIMIT=32M");
}
void BM_WideFirstLine(benchmark::State &state) { runChild(state, "wideline"); }
void BM_WideTemplateStripMode0(benchmark::State &state) { runChild(state, "widetemplate"); }
void BM_CopyInto65534Columns(benchmark::State &state) { runChild(state, "widecopy"); }

BENCHMARK(BM_FilteredRounds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewTableAfterADrop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThirtyRoundsUnderA32MLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideFirstLine)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideTemplateStripMode0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyInto65534Columns)->Iterations(1)->Unit(benchmark::kMillisecond);

void goal(const char *what, double figure, double most, const char *unit = "")
{
    std::printf("  %8.3g%s  %s (goal: %g%s or less%s)\n", figure, unit, what, most, unit,
                figure <= most ? "" : ", MISSED");
}

void printGoals()
{
    std::printf("\nMemory against the goals (resident memory unless marked):\n");
    if (auto &f = results["filtered"]; !f.empty()) {
        goal("growth per filtered round / the kept lines built cell by cell", f["growth_per_round_MiB"] /
             f["direct_cost_MiB"], 2);
        goal("held after every table is deleted", f["held_after_delete_MiB"], 4, " MiB");
    }
    if (auto &r = results["refill"]; !r.empty())
        goal("growth past the size after the read, for a new table after a drop", r["growth_past_read"], 0.10);
    if (auto &l = results["limit"]; !l.empty()) {
        goal("peak of 30 filtered rounds under KOLTRA_HEAP_LIMIT=32M", l["peak_MiB"], 48, " MiB");
        goal("reads refused in those rounds", l["refused_reads"], 0);
    }
    for (const char *s : {"wideline", "widetemplate", "widecopy"})
        if (auto &w = results[s]; !w.empty())
            goal((std::string(s) + ": peak / (16 x input + 64 B a line)").c_str(), w["peak_over_allowance"], 1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--scenario") == 0) {
        folder = argv[3];
        return runScenario(argv[2]);
    }
    programPath = std::filesystem::canonical("/proc/self/exe").string();
    makeFiles();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printGoals();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
