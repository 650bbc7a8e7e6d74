// ITABFILEINFO of the real zlib1.dll builds (32- and 64-bit, Debian's libz-mingw-w64),
// reported as time per call, beside its parts: the version library's size and fill
// calls by DOS name, and the version block built from the file's bytes already in
// memory (the parse alone, no file access). The ratios show what ITABFILEINFO adds to
// the version library's calls.
#include <fstream>
#include <iterator>
#include <vector>

#include "bench_support.h"
#include "koltra.h"
#include "platform/version_info.h"

namespace {

const char *const kDlls[] = {"C:\\usr\\i686-w64-mingw32\\lib\\zlib1.dll",
                             "C:\\usr\\x86_64-w64-mingw32\\lib\\zlib1.dll"};
const char *const kHostDlls[] = {"/usr/i686-w64-mingw32/lib/zlib1.dll", "/usr/x86_64-w64-mingw32/lib/zlib1.dll"};

void BM_ITABFILEINFO(benchmark::State &state)
{
    const char *name = kDlls[state.range(0)];
    for (auto _ : state) {
        KoltraTable t = ITABFILEINFO(name);
        if (!t) {
            state.SkipWithError("zlib1.dll not found: install libz-mingw-w64");
            break;
        }
        ITABDELETE(&t);
    }
    bench_support::perCall(state, 1);
}
BENCHMARK(BM_ITABFILEINFO)->Arg(0)->Arg(1)->ArgName("64bit")->Unit(benchmark::kMicrosecond);

void BM_FILEGETVERSION(benchmark::State &state)
{
    const char *name = kDlls[state.range(0)];
    for (auto _ : state) {
        HostString s = FILEGETVERSION(name);
        benchmark::DoNotOptimize(HostStringData(s));
        HostStringFree(s);
    }
    bench_support::perCall(state, 1);
}
BENCHMARK(BM_FILEGETVERSION)->Arg(0)->Arg(1)->ArgName("64bit")->Unit(benchmark::kMicrosecond);

// The version library's part of one ITABFILEINFO: the size, then the fill.
void BM_VersionLibraryByName(benchmark::State &state)
{
    const char *name = kDlls[state.range(0)];
    std::vector<unsigned char> block(65535);
    for (auto _ : state) {
        uint32_t handle;
        const uint32_t size = GetFileVersionInfoSize(name, &handle);
        benchmark::DoNotOptimize(GetFileVersionInfo(name, handle, size, block.data()));
    }
    bench_support::perCall(state, 1);
}
BENCHMARK(BM_VersionLibraryByName)->Arg(0)->Arg(1)->ArgName("64bit")->Unit(benchmark::kMicrosecond);

// The parse and conversion alone, from the file's bytes in memory.
void BM_VersionBlockFromMemory(benchmark::State &state)
{
    std::ifstream in(kHostDlls[state.range(0)], std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> block(65535);
    for (auto _ : state)
        benchmark::DoNotOptimize(VersionInfoFromImage(image.data(), image.size(), block.data(), 65535));
    bench_support::perCall(state, 1);
}
BENCHMARK(BM_VersionBlockFromMemory)->Arg(0)->Arg(1)->ArgName("64bit")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{"BM_ITABFILEINFO/64bit:0", "BM_VersionLibraryByName/64bit:0",
          "the 32-bit zlib1.dll's table / the version library's size and fill calls by name"},
         {"BM_ITABFILEINFO/64bit:1", "BM_VersionLibraryByName/64bit:1",
          "the 64-bit zlib1.dll's table / the version library's size and fill calls by name"}});
}
