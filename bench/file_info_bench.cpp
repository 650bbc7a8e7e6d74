// ITABFILEINFO of the real zlib1.dll builds (32- and 64-bit, Debian's libz-mingw-w64),
// reported as time per call, beside its parts: the version library's size and fill
// calls by DOS name, and the version block built from the file's bytes already in
// memory (the parse alone, no file access). The ratios show what ITABFILEINFO adds to
// the version library's calls.
//
// A hostile PE (65 535 sections, 131 070 resource types with the version last) beside a
// well-formed PE of one section carrying the same version resource, both built by the
// tests' version fixture: FILEGETVERSION and ITABFILEINFO of each. Each call on the
// hostile file should stay under 50 ms.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"
#include "platform/version_info.h"
#include "standin/version_fixture.h"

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

// The built files, by DOS name: 0 the well-formed one, 1 the hostile one.
std::string builtFolder;
std::string builtNames[2];

void buildFiles()
{
    namespace vf = version_fixture;
    char pattern[] = "/tmp/file_info_benchXXXXXX";
    builtFolder = mkdtemp(pattern);
    const vf::Bytes resource =
        vf::block32(vf::standardTree(vf::Fixed{}, {{u"CompanyName", u"Acme"}, {u"FileVersion", u"1.2.3"}}));
    const vf::Bytes files[2] = {vf::peFile(resource, false).bytes, vf::peFile(resource, false, 65534, 131069).bytes};
    const char *names[2] = {"PLAIN.DLL", "HOSTILE.DLL"};
    for (int i = 0; i < 2; ++i) {
        std::ofstream(builtFolder + "/" + names[i], std::ios::binary)
            .write(reinterpret_cast<const char *>(files[i].data()), static_cast<std::streamsize>(files[i].size()));
        builtNames[i] = "C:" + builtFolder + "/" + names[i];
    }
}

void BM_BuiltFILEGETVERSION(benchmark::State &state)
{
    const char *name = builtNames[state.range(0)].c_str();
    for (auto _ : state) {
        HostString s = FILEGETVERSION(name);
        if (HostStringLength(s) == 0)
            state.SkipWithError("no version found");
        HostStringFree(s);
    }
}
BENCHMARK(BM_BuiltFILEGETVERSION)->Arg(0)->Arg(1)->ArgName("hostile")->Unit(benchmark::kMicrosecond);

void BM_BuiltITABFILEINFO(benchmark::State &state)
{
    const char *name = builtNames[state.range(0)].c_str();
    for (auto _ : state) {
        KoltraTable t = ITABFILEINFO(name);
        if (!t || ITABGETNUMLINES(t) < 15)
            state.SkipWithError("no version table");
        ITABDELETE(&t);
    }
}
BENCHMARK(BM_BuiltITABFILEINFO)->Arg(0)->Arg(1)->ArgName("hostile")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    buildFiles();
    const int status = bench_support::runWithRatios(
        argc, argv,
        {{"BM_BuiltFILEGETVERSION/hostile:1", "BM_BuiltFILEGETVERSION/hostile:0",
          "FILEGETVERSION of the hostile PE / of the well-formed one"},
         {"BM_BuiltITABFILEINFO/hostile:1", "BM_BuiltITABFILEINFO/hostile:0",
          "ITABFILEINFO of the hostile PE / of the well-formed one"},
         {"BM_ITABFILEINFO/64bit:0", "BM_VersionLibraryByName/64bit:0",
          "the 32-bit zlib1.dll's table / the version library's size and fill calls by name"},
         {"BM_ITABFILEINFO/64bit:1", "BM_VersionLibraryByName/64bit:1",
          "the 64-bit zlib1.dll's table / the version library's size and fill calls by name"}});
    std::error_code ignored;
    std::filesystem::remove_all(builtFolder, ignored);
    return status;
}
