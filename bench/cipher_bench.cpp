// ENCRYPT and DECRYPT of 100 000 texts of 1 to 200 characters with keys of 2 to 16
// characters, through the exports as a program calls them, for each of the three pairs.
// Reports texts per second and each pair's time against the base pair's.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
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

using Cipher = HostString (*)(const char *text, const char *key);

// Encrypts and decrypts every sample with one pair. Every decryption must give the text
// back byte for byte: a slip onto the half-second failure path, or a wrong text, ends
// the run with an error instead of passing as a time.
void roundTrips(benchmark::State &state, Cipher encrypt, Cipher decrypt)
{
    const auto &all = samples();
    for (auto _ : state) {
        for (const Sample &s : all) {
            HostString c = encrypt(s.text.c_str(), s.key.c_str());
            HostString p = decrypt(HostStringData(c), s.key.c_str());
            const bool same = std::string_view(HostStringData(p), HostStringLength(p)) == s.text;
            HostStringFree(p);
            HostStringFree(c);
            if (!same) {
                state.SkipWithError("a decryption did not give the text back");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTexts * 2,
                                                   benchmark::Counter::kIsRate);
}

void BM_ENCRYPT_DECRYPT(benchmark::State &state) { roundTrips(state, ENCRYPT, DECRYPT); }

// The 7-bit and base-32 pairs, for comparison with the base pair.
void BM_ENCRYPT7_DECRYPT7(benchmark::State &state) { roundTrips(state, ENCRYPT7, DECRYPT7); }

void BM_ENCRYPTZ_DECRYPTZ(benchmark::State &state) { roundTrips(state, ENCRYPTZ, DECRYPTZ); }

}  // namespace

BENCHMARK(BM_ENCRYPT_DECRYPT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENCRYPT7_DECRYPT7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENCRYPTZ_DECRYPTZ)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{"BM_ENCRYPT7_DECRYPT7", "BM_ENCRYPT_DECRYPT", "7-bit pair / base pair"},
         {"BM_ENCRYPTZ_DECRYPTZ", "BM_ENCRYPT_DECRYPT", "base-32 pair / base pair"}});
}
