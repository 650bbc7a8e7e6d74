// ENCRYPT and DECRYPT of 100 000 texts of 1 to 200 characters with keys of 2 to 16
// characters, through the exports as a program calls them. Reports texts per second;
// every decryption is checked, so that a slip onto the half-second failure path would
// show as a failed run rather than as a slow one.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "koltra.h"

namespace {

constexpr int kTexts = 100000;

struct Sample {
    std::string text, key;
};

const std::vector<Sample> &samples()
{
    static const std::vector<Sample> all = [] {
        std::mt19937 rng(53);
        std::uniform_int_distribution<int> length(1, 200), keyLength(2, 16), byte(32, 255);
        std::vector<Sample> v(kTexts);
        for (Sample &s : v) {
            s.text.resize(static_cast<size_t>(length(rng)));
            for (char &c : s.text)
                c = static_cast<char>(byte(rng));
            s.key.resize(static_cast<size_t>(keyLength(rng)));
            for (char &c : s.key)
                c = static_cast<char>(byte(rng));
        }
        return v;
    }();
    return all;
}

void BM_ENCRYPT_DECRYPT(benchmark::State &state)
{
    const auto &all = samples();
    for (auto _ : state) {
        for (const Sample &s : all) {
            HostString c = ENCRYPT(s.text.c_str(), s.key.c_str());
            HostString p = DECRYPT(HostStringData(c), s.key.c_str());
            if (HostStringLength(p) != s.text.size()) {
                state.SkipWithError("a decryption failed");
                return;
            }
            HostStringFree(p);
            HostStringFree(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTexts * 2,
                                                   benchmark::Counter::kIsRate);
}

// The 7-bit and base-32 pairs, for comparison with the base pair.
void BM_ENCRYPT7_DECRYPT7(benchmark::State &state)
{
    const auto &all = samples();
    for (auto _ : state) {
        for (const Sample &s : all) {
            HostString c = ENCRYPT7(s.text.c_str(), s.key.c_str());
            HostString p = DECRYPT7(HostStringData(c), s.key.c_str());
            benchmark::DoNotOptimize(HostStringLength(p));
            HostStringFree(p);
            HostStringFree(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_ENCRYPTZ_DECRYPTZ(benchmark::State &state)
{
    const auto &all = samples();
    for (auto _ : state) {
        for (const Sample &s : all) {
            HostString c = ENCRYPTZ(s.text.c_str(), s.key.c_str());
            HostString p = DECRYPTZ(HostStringData(c), s.key.c_str());
            benchmark::DoNotOptimize(HostStringLength(p));
            HostStringFree(p);
            HostStringFree(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

}  // namespace

BENCHMARK(BM_ENCRYPT_DECRYPT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENCRYPT7_DECRYPT7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENCRYPTZ_DECRYPTZ)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
