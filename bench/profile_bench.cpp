// Reading a profile file: INIFILEGETSTRING of the last key of a 2000-line INI file,
// beside Python's configparser reading the same file and getting the same key (timed
// inside Python, so that the interpreter's start does not count). Both read the file
// from disk each time. The goal is at least 10 times faster: a ratio of 0.1 or less.
//
// Large files: a section of 40 000 keys and a file of 40 000 sections, their names
// listed (a null key, a null section) and their last key read, beside the same calls on
// the 2000-line file. Each call on a large file should stay under 50 ms.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "koltra.h"
#include "platform/dos_view.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 18;  // with the header and a blank line: 20 lines each
constexpr int kLargeCount = 40000;
std::string folder;
const char *const kFile = "I:\\SETTINGS.INI";
std::string lastSection, lastKey;
std::string expectedValue;  // what INIFILEGETSTRING finds, for the peer to check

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
    // 40 000 keys in one section, and 40 000 sections of one key each.
    std::ofstream keys(folder + "/KEYS.INI", std::ios::binary), sections(folder + "/SECTIONS.INI", std::ios::binary);
    keys << "[Big]\r\n";
    for (int k = 1; k <= kLargeCount; ++k) {
        keys << "key" << k << "=value " << k << "\r\n";
        sections << "[Section" << k << "]\r\nkey=value " << k << "\r\n";
    }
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

// The calls on the 2000-line file and the large ones: 0 lists the keys of the last
// section, 1 lists the sections, 2 reads the last key.
void profileCall(benchmark::State &state, const char *file, const char *section, const char *key)
{
    const int64_t what = state.range(0);
    for (auto _ : state) {
        HostString s = what == 0   ? INIFILEGETSTRING(file, section, nullptr)
                       : what == 1 ? INIFILEGETSTRING(file, nullptr, nullptr)
                                   : INIFILEGETSTRING(file, section, key);
        if (HostStringLength(s) == 0)
            state.SkipWithError("nothing read");
        HostStringFree(s);
    }
}

void BM_WellFormed(benchmark::State &state)
{
    profileCall(state, kFile, lastSection.c_str(), lastKey.c_str());
}
void BM_FortyThousandKeys(benchmark::State &state) { profileCall(state, "I:\\KEYS.INI", "Big", "key40000"); }
void BM_FortyThousandSections(benchmark::State &state)
{
    profileCall(state, "I:\\SECTIONS.INI", "Section40000", "key");
}

// The same in Python: configparser reads the file and gets the key, in a subprocess that
// times each round's CPU seconds (process_time) and checks the value.
void BM_python_configparser(benchmark::State &state)
{
    const char *script = "import configparser, sys, time\n"
                         "for _ in range(int(sys.argv[5])):\n"
                         "    t = time.process_time()\n"
                         "    c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                         "    c.read(sys.argv[1])\n"
                         "    v = c.get(sys.argv[2], sys.argv[3])\n"
                         "    seconds = time.process_time() - t\n"
                         "    if v != sys.argv[4]:\n"
                         "        sys.exit(\"wrong value\")\n"
                         "    print(seconds, flush=True)\n";
    bench_support::externalRounds(state,
                                  std::string("python3 -c '") + script + "' " + folder + "/SETTINGS.INI " +
                                      lastSection + " " + lastKey + " '" + expectedValue + "'",
                                  "python3 did not read the value with configparser");
}

}  // namespace

BENCHMARK(BM_INIFILEGETSTRING)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WellFormed)->ArgName("call")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyThousandKeys)->ArgName("call")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyThousandSections)->ArgName("call")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_python_configparser)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    makeFile();
    HostString s = INIFILEGETSTRING(kFile, lastSection.c_str(), lastKey.c_str());
    expectedValue = HostStringData(s);
    HostStringFree(s);
    const int status = bench_support::runWithRatios(
        argc, argv,
        {{.ours = "BM_INIFILEGETSTRING",
          .peer = "BM_python_configparser/manual_time",
          .what = "the last key of a 2000-line INI file read from disk / configparser's read and get, "
                  "CPU seconds on both sides",
          .goal = 0.1,
          .peerReportedTime = true},
         {.ours = "BM_FortyThousandKeys/call:0", .peer = "BM_WellFormed/call:0",
          .what = "listing the keys of a 40 000-key section / of an 18-key section in a 2000-line file"},
         {.ours = "BM_FortyThousandSections/call:1", .peer = "BM_WellFormed/call:1",
          .what = "listing 40 000 sections / 100 sections"},
         {.ours = "BM_FortyThousandKeys/call:2", .peer = "BM_WellFormed/call:2",
          .what = "the last of 40 000 keys / the last key of a 2000-line file"}});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
