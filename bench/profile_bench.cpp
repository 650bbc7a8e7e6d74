// Reading a profile file: INIFILEGETSTRING of the last key of a 2000-line INI file,
// beside Python's configparser reading the same file and getting the same key (timed
// inside Python, so that the interpreter's start does not count). Both read the file
// from disk each time. Prints the ratio; the goal is at least 10 times faster.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "koltra.h"
#include "platform/dos_view.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 18;  // with the header and a blank line: 20 lines each
std::string folder;
const char *const kFile = "I:\\SETTINGS.INI";
std::string lastSection, lastKey;

void makeFile()
{
    char pattern[] = "/tmp/profile_benchXXXXXX";
    folder = mkdtemp(pattern);
    std::ofstream out(folder + "/SETTINGS.INI", std::ios::binary);
    int lines = 0;
    for (int s = 1; s <= kSections; ++s) {
        lastSection = "Section" + std::to_string(s);
        out << "[" << lastSection << "]\r\n";
        for (int k = 1; k <= kKeysPerSection; ++k) {
            lastKey = "key_" + std::to_string(s) + "_" + std::to_string(k);
            out << lastKey << " = value " << s * 1000 + k << " of the settings\r\n";
        }
        out << "\r\n";
        lines += kKeysPerSection + 2;
    }
    if (lines != 2000)
        std::abort();
    setenv("KOLTRA_DRIVE_I", folder.c_str(), 1);
    DosViewReload();
}

void BM_INIFILEGETSTRING(benchmark::State &state)
{
    for (auto _ : state) {
        HostString s = INIFILEGETSTRING(kFile, lastSection.c_str(), lastKey.c_str());
        benchmark::DoNotOptimize(HostStringData(s));
        HostStringFree(s);
    }
}

// Python's CPU seconds for reading the file and getting the key, best of its runs; a
// negative value when Python cannot be run or finds another value.
double pythonConfigParserSeconds(const std::string &expected)
{
    const std::string command =
        "python3 -c \"import configparser, time, sys\n"
        "best = 1e9\n"
        "for _ in range(30):\n"
        "    t = time.process_time()\n"
        "    c = configparser.ConfigParser(interpolation=None, strict=False)\n"
        "    c.read(sys.argv[1])\n"
        "    v = c.get(sys.argv[2], sys.argv[3])\n"
        "    best = min(best, time.process_time() - t)\n"
        "print(best if v == sys.argv[4] else -1)\" " +
        folder + "/SETTINGS.INI " + lastSection + " " + lastKey + " '" + expected + "'";
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    double seconds = -1;
    if (std::fscanf(p, "%lf", &seconds) != 1)
        seconds = -1;
    pclose(p);
    return seconds;
}

// The console report, keeping each benchmark's CPU time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double perIteration(const char *name) const
    {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

BENCHMARK(BM_INIFILEGETSTRING)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    makeFile();
    HostString s = INIFILEGETSTRING(kFile, lastSection.c_str(), lastKey.c_str());
    const std::string value = HostStringData(s);
    HostStringFree(s);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ours = reporter.perIteration("BM_INIFILEGETSTRING");  // microseconds
    const double python = pythonConfigParserSeconds(value) * 1e6;
    std::printf("\nLast key of a 2000-line INI file: INIFILEGETSTRING %.1f us CPU, Python configparser %.1f us CPU\n",
                ours, python);
    if (ours > 0 && python > 0)
        std::printf("INIFILEGETSTRING is %.1f times faster (goal: 10 or more)\n", python / ours);
    else
        std::printf("Python's configparser could not be measured\n");
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
