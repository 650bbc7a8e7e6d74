// The command-line tool against Python on the same files, as whole processes.
//
//  - `koltra convert` of a 65 000 x 8 binary table file to CSV, beside the Python
//    package doing the same through its objects (koltra.read, rows, csv.writer);
//  - `koltra convert` of the CSV form back to CSV, beside python3 with the csv module
//    reading the same CSV and writing it back, and beside `mlr --csv cat`;
//  - `koltra date` converting 100 000 dates read from standard input, beside GNU
//    `date -f` converting the same file, and beside one `date -d` process per date
//    (timed on a sample of 200 processes, scaled to 100 000).
// Each benchmark starts one process per iteration and waits for it; both sides read the
// same input and write a file of the same content. The time of an iteration is the CPU
// time the child process used (user and system), so that a shared machine disturbs it
// little; the ratios are printed at the end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"

extern char **environ;

namespace {

const int kLines = 65000, kColumns = 8;
const int kDates = 100000, kDateSample = 200;
std::string folder, binaryFile, csvFile, datesFile;
std::vector<std::string> dates;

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
    datesFile = folder + "/dates.txt";
    std::string text;
    for (int i = 0; i < kDates; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + static_cast<int>(random() % 200),
                      1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
        dates.emplace_back(date);
        text += date;
        text += '\n';
    }
    if (FILE *f = std::fopen(datesFile.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string command = std::string(KOLTRA_CLI) + " convert " + binaryFile + " " + csvFile + " --to csv";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "%s failed\n", command.c_str());
        std::exit(1);
    }
}

double childSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs one process to its end, with standard input and output from and to the files
// named (when not empty); false when it could not start or failed.
bool spawnAndWait(const std::vector<std::string> &arguments, const std::string &in, const std::string &out)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!in.empty())
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs one process to its end and reports the CPU time it used as the iteration's time.
void runProcess(benchmark::State &state, const std::vector<std::string> &arguments, const std::string &in = "",
                const std::string &out = "")
{
    const double before = childSeconds();
    bool ok = spawnAndWait(arguments, in, out);
    state.SetIterationTime(childSeconds() - before);
    if (!ok)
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

void BM_MillerCsvToCsv(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {"mlr", "--csv", "cat", csvFile}, "", folder + "/out5.csv");
}

void BM_CliDatesFromStdin(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {KOLTRA_CLI, "date", "--from", "YYYY-MM-DD", "--to", "DD.MM.YYYY"}, datesFile, folder + "/out6.txt");
}

void BM_DateFileOption(benchmark::State &state)
{
    for (auto _ : state)
        runProcess(state, {"date", "-f", datesFile, "+%d.%m.%Y"}, "", folder + "/out7.txt");
}

// One `date -d` process per date: a sample of the processes, their CPU time scaled to
// the whole file.
void BM_DateProcessPerDate(benchmark::State &state)
{
    for (auto _ : state) {
        const double before = childSeconds();
        bool ok = true;
        for (int i = 0; i < kDateSample && ok; ++i)
            ok = spawnAndWait({"date", "-d", dates[static_cast<size_t>(i)], "+%d.%m.%Y"}, "", "");
        state.SetIterationTime((childSeconds() - before) * (static_cast<double>(kDates) / kDateSample));
        if (!ok)
            state.SkipWithError("failed: date -d");
    }
}

BENCHMARK(BM_CliConvertBinaryToCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonPackageConvertBinaryToCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliCsvToCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCsvModuleCsvToCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillerCsvToCsv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliDatesFromStdin)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateFileOption)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateProcessPerDate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    setenv("PYTHONPATH", KOLTRA_PYTHON_DIR, 1);
    setenv("KOLTRA_LIB_DIR", KOLTRA_LIB_DIR, 1);
    makeData();
    int status = bench_support::runWithRatios(
        argc, argv,
        {{.ours = "BM_CliConvertBinaryToCsv/manual_time",
          .peer = "BM_PythonPackageConvertBinaryToCsv/manual_time",
          .what = "a 65 000 x 8 binary table file to CSV: koltra convert / the Python package's objects, "
                  "the child processes' CPU time on both sides",
          .reportedTime = true},
         {.ours = "BM_CliCsvToCsv/manual_time",
          .peer = "BM_PythonCsvModuleCsvToCsv/manual_time",
          .what = "that CSV read and written back: koltra convert / Python's csv module, "
                  "the child processes' CPU time on both sides",
          .goal = 0.2,
          .reportedTime = true},
         {.ours = "BM_CliCsvToCsv/manual_time",
          .peer = "BM_MillerCsvToCsv/manual_time",
          .what = "that CSV read and written back: koltra convert / mlr --csv cat, the child processes' CPU time",
          .goal = 1.0,
          .reportedTime = true},
         {.ours = "BM_CliDatesFromStdin/manual_time",
          .peer = "BM_DateProcessPerDate/iterations:1/manual_time",
          .what = "100 000 dates YYYY-MM-DD to DD.MM.YYYY: koltra date from standard input / one date -d process "
                  "per date (200 timed, scaled)",
          .goal = 0.1,
          .reportedTime = true},
         {.ours = "BM_CliDatesFromStdin/manual_time",
          .peer = "BM_DateFileOption/manual_time",
          .what = "100 000 dates: koltra date from standard input / date -f, the child processes' CPU time",
          .goal = 2.0,
          .reportedTime = true}});
    std::string cleanup = "rm -rf " + folder;
    return std::system(cleanup.c_str()) == 0 ? status : 1;
}
