// The command-line tool against Python on the same files, as whole processes.
//
//  - `koltra convert` of a 65 000 x 8 binary table file to CSV, beside the Python
//    package doing the same through its objects (koltra.read, rows, csv.writer);
//  - `koltra convert` of the CSV form back to CSV, beside python3 with the csv module
//    reading the same CSV and writing it back.
// Each benchmark starts one process per iteration and waits for it; both sides read the
// same input and write a file of the same content. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "koltra.h"

extern char **environ;

namespace {

const int kLines = 65000, kColumns = 8;
std::string folder, binaryFile, csvFile;

void makeData()
{
    char templ[] = "/tmp/koltra-cli-bench-XXXXXX";
    folder = mkdtemp(templ);
    binaryFile = folder + "/data.tab";
    csvFile = folder + "/data.csv";
    std::mt19937 random(20261212);
    KoltraTable t = ITABNEW(kLines, kColumns);
    std::string cell;
    for (int line = 1; line <= kLines; ++line)
        for (int column = 1; column <= kColumns; ++column) {
            cell.clear();
            int length = 3 + static_cast<int>(random() % 14);
            for (int i = 0; i < length; ++i)
                cell += static_cast<char>("abcdefghijklmnopqrstuvwxyz0123456789 \xe6\xf8\xe5"[random() % 40]);
            if (random() % 12 == 0)
                cell += ",x";  // quoted in CSV
            ITABPUT(t, static_cast<int16_t>(line), static_cast<int16_t>(column), cell.c_str());
        }
    if (ITABWRITE(t, binaryFile.c_str(), 1, 0) != 0) {
        std::fprintf(stderr, "cannot write %s\n", binaryFile.c_str());
        std::exit(1);
    }
    ITABDELETE(&t);
    std::string command = std::string(KOLTRA_CLI) + " convert " + binaryFile + " " + csvFile + " --to csv";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "%s failed\n", command.c_str());
        std::exit(1);
    }
}

void runProcess(benchmark::State &state, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cannot start the process");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("failed: " + arguments[0] + " " + arguments[1]).c_str());
}

const char *kPackageConvert = R"(
import csv, sys, koltra
with koltra.read(sys.argv[1], kind=1) as t, open(sys.argv[2], "w", newline="", encoding="latin-1") as out:
    w = csv.writer(out)
    for row in t:
        w.writerow(c.decode("latin-1") for c in row)
)";

const char *kPythonCsv = R"(
import csv, sys
with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f))
with open(sys.argv[2], "w", newline="", encoding="latin-1") as out:
    csv.writer(out).writerows(rows)
)";

void BM_CliConvertBinaryToCsv(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {KOLTRA_CLI, "convert", binaryFile, folder + "/out1.csv", "--to", "csv"});
}

void BM_PythonPackageConvertBinaryToCsv(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {"python3", "-c", kPackageConvert, binaryFile, folder + "/out2.csv"});
}

void BM_CliCsvToCsv(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {KOLTRA_CLI, "convert", csvFile, folder + "/out3.csv", "--to", "csv"});
}

void BM_PythonCsvModuleCsvToCsv(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {"python3", "-c", kPythonCsv, csvFile, folder + "/out4.csv"});
}

BENCHMARK(BM_CliConvertBinaryToCsv)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PythonPackageConvertBinaryToCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CliCsvToCsv)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PythonCsvModuleCsvToCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's time per iteration, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && r.iterations)
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("PYTHONPATH", KOLTRA_PYTHON_DIR, 1);
    setenv("KOLTRA_LIB_DIR", KOLTRA_LIB_DIR, 1);
    makeData();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *slow, const char *fast) {
        auto s = reporter.seconds.find(slow), f = reporter.seconds.find(fast);
        if (s != reporter.seconds.end() && f != reporter.seconds.end())
            std::printf("%-40s %6.2fx faster than %s\n", fast, s->second / f->second, slow);
    };
    ratio("BM_PythonPackageConvertBinaryToCsv/iterations:3", "BM_CliConvertBinaryToCsv/iterations:5");
    ratio("BM_PythonCsvModuleCsvToCsv/iterations:3", "BM_CliCsvToCsv/iterations:5");
    std::string cleanup = "rm -rf " + folder;
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
