// Listing a folder of 10 000 files and asking one file's size, beside the floor a C
// programmer would write and beside Python:
//  - ITABDIR with "*.*" and mode 0 (six columns) against one opendir/readdir pass with
//    one fstatat per entry, in plain C (the floor: the least a listing with sizes and
//    dates can cost);
//  - the same listing against Python's [(e.name, e.stat()) for e in os.scandir(d)], run
//    as a subprocess that times itself in CPU seconds (best of its runs);
//  - FILEGETSIZE of one file by its exact name against one stat of its host path.
// The folder is made under /tmp for the run and removed afterwards; drive B: points at
// it. Ratios use CPU time, since the machine may be shared.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "koltra.h"
#include "platform/dos_view.h"

namespace {

constexpr int kFiles = 10000;
std::string folder;

void makeFolder()
{
    char pattern[] = "/tmp/dirbenchXXXXXX";
    folder = mkdtemp(pattern);
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/file%05d.txt", folder.c_str(), i);
        const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            (void)!write(fd, name, static_cast<size_t>(i % 100));
            close(fd);
        }
    }
    setenv("KOLTRA_DRIVE_B", folder.c_str(), 1);
    DosViewReload();
}

void BM_ITABDIR(benchmark::State &state)
{
    for (auto _ : state) {
        KoltraTable t = ITABDIR("B:\\*.*", 0, 0);
        if (ITABGETNUMLINES(t) != kFiles)
            state.SkipWithError("wrong count");
        ITABDELETE(&t);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// The floor, in C: one pass over the folder, one fstatat per entry.
long listFloor(const char *path)
{
    DIR *dir = opendir(path);
    if (!dir)
        return -1;
    const int fd = dirfd(dir);
    long total = 0;
    struct dirent *e;
    struct stat st;
    while ((e = readdir(dir)) != NULL) {
        if (fstatat(fd, e->d_name, &st, 0) == 0)
            total += (long)st.st_size + (long)st.st_mtime % 2;
    }
    closedir(dir);
    return total;
}

void BM_readdir_fstatat(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(listFloor(folder.c_str()));
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_FILEGETSIZE(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FILEGETSIZE("B:\\file05000.txt"));
}

void BM_stat(benchmark::State &state)
{
    const std::string path = folder + "/file05000.txt";
    struct stat st;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stat(path.c_str(), &st));
        benchmark::DoNotOptimize(st.st_size);
    }
}

// Python's CPU seconds for one listing with stat, best of its runs; a negative value
// when Python cannot be run.
double pythonScandirSeconds()
{
    const std::string command =
        "python3 -c \"import os, time, sys\n"
        "d = sys.argv[1]\n"
        "best = 1e9\n"
        "for _ in range(30):\n"
        "    t = time.process_time()\n"
        "    entries = [(e.name, e.stat()) for e in os.scandir(d)]\n"
        "    best = min(best, time.process_time() - t)\n"
        "assert len(entries) == " + std::to_string(kFiles) + "\n"
        "print(best)\" " + folder;
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    double seconds = -1;
    if (std::fscanf(p, "%lf", &seconds) != 1)
        seconds = -1;
    pclose(p);
    return seconds;
}

// The console report, keeping each benchmark's CPU time per iteration (in its own
// unit) for the ratios.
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

BENCHMARK(BM_ITABDIR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readdir_fstatat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FILEGETSIZE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stat)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    makeFolder();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double listing = reporter.perIteration("BM_ITABDIR");
    const double floor = reporter.perIteration("BM_readdir_fstatat");
    const double size = reporter.perIteration("BM_FILEGETSIZE");
    const double oneStat = reporter.perIteration("BM_stat");
    const double python = pythonScandirSeconds() * 1e3;  // in milliseconds, as the listings
    std::printf("\n");
    if (listing > 0 && floor > 0)
        std::printf("ITABDIR *.* mode 0, %d files: %.2f times the CPU time of opendir/readdir/fstatat (goal: 2 or less)\n",
                    kFiles, listing / floor);
    if (listing > 0 && python > 0)
        std::printf("Python os.scandir + stat: %.3f ms CPU per listing; ITABDIR takes %.2f times that (goal: below 1)\n",
                    python, listing / python);
    if (size > 0 && oneStat > 0)
        std::printf("FILEGETSIZE by exact name: %.2f times the CPU time of one stat (goal: 5 or less)\n", size / oneStat);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
