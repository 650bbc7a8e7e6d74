// Listing a folder of 10 000 files and asking one file's size, beside the floor a C
// programmer would write and beside Python:
//  - ITABDIR with "*.*" and mode 0 (six columns) against one opendir/readdir pass with
//    one fstatat per entry, in plain C (the floor: the least a listing with sizes and
//    dates can cost);
//  - the same listing against Python's [(e.name, e.stat()) for e in os.scandir(d)], run
//    as a subprocess that reports the CPU seconds of each listing as its time;
//  - FILEGETSIZE of one file by its exact name against one stat of its host path.
// The folder is made under /tmp for the run and removed afterwards; drive B: points at
// it. Ratios use CPU time, since the machine may be shared.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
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

// The same listing in Python, in a subprocess that times each round's CPU seconds
// (process_time) and checks the count.
void BM_python_scandir_stat(benchmark::State &state)
{
    const std::string script = "import os, sys, time\n"
                               "for _ in range(int(sys.argv[2])):\n"
                               "    t = time.process_time()\n"
                               "    entries = [(e.name, e.stat()) for e in os.scandir(sys.argv[1])]\n"
                               "    seconds = time.process_time() - t\n"
                               "    if len(entries) != " + std::to_string(kFiles) + ":\n"
                               "        sys.exit(\"wrong count\")\n"
                               "    print(seconds, flush=True)\n";
    bench_support::externalRounds(state, "python3 -c '" + script + "' " + folder, "python3 did not list the folder");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

}  // namespace

BENCHMARK(BM_ITABDIR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_readdir_fstatat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_python_scandir_stat)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FILEGETSIZE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stat)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    makeFolder();
    const int status = bench_support::runWithRatios(
        argc, argv,
        {{"BM_ITABDIR", "BM_readdir_fstatat",
          "*.* mode 0 of 10 000 files / one opendir-readdir pass with an fstatat per entry", 2},
         {.ours = "BM_ITABDIR",
          .peer = "BM_python_scandir_stat/manual_time",
          .what = "the same listing / Python's os.scandir with e.stat(), CPU seconds on both sides",
          .goal = 1,
          .peerReportedTime = true},
         {"BM_FILEGETSIZE", "BM_stat", "one file's size by its exact name / one stat of its host path", 5}});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
