// GETDAYNUMBER and GETDATESTR over 1 000 000 date texts in the layout DD.MM.YYYY, beside
// the same round trip done with std::chrono: the text's digits to a year_month_day, to a
// day count, back to a year_month_day, formatted with snprintf and handed over in a
// fresh malloc block (what a host string costs), which is then freed.
//
// What the ratio compares: the peer knows the layout when it is compiled and reads the
// digits at fixed offsets; the exports read the layout text on every call, move the
// digits through it and build a host string. The ratio is therefore the price of taking the layout
// at run time and of the host string, not of the calendar arithmetic alone. The goal is
// the exports within twice the time of the std::chrono path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "koltra.h"

namespace {

using namespace std::chrono;

constexpr int kDates = 1000000;

// Dates from 1800 to 9999, as DD.MM.YYYY texts.
const std::vector<std::string> &dates()
{
    static const std::vector<std::string> all = [] {
        std::mt19937 rng(84);
        const int first = (sys_days{year{1800} / 1 / 1}).time_since_epoch().count();
        const int last = (sys_days{year{9999} / 12 / 31}).time_since_epoch().count();
        std::uniform_int_distribution<int> day(first, last);
        std::vector<std::string> v;
        v.reserve(kDates);
        char text[16];
        for (int i = 0; i < kDates; ++i) {
            year_month_day ymd{sys_days{days{day(rng)}}};
            std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                          static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
            v.emplace_back(text);
        }
        return v;
    }();
    return all;
}

void BM_GETDAYNUMBER_GETDATESTR(benchmark::State &state)
{
    const auto &all = dates();
    for (auto _ : state) {
        for (const std::string &d : all) {
            int32_t n = GETDAYNUMBER(d.c_str(), "DD.MM.YYYY");
            HostString s = GETDATESTR(n, "DD.MM.YYYY");
            benchmark::DoNotOptimize(HostStringData(s));
            HostStringFree(s);
        }
    }
    state.counters["dates/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDates,
                                                   benchmark::Counter::kIsRate);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDates * 2,
                                                   benchmark::Counter::kIsRate);
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

void BM_chrono_snprintf(benchmark::State &state)
{
    const auto &all = dates();
    char text[16];
    for (auto _ : state) {
        for (const std::string &d : all) {
            const char *p = d.c_str();
            year_month_day in{year{digits(p + 6, 4)}, month{static_cast<unsigned>(digits(p + 3, 2))},
                              day{static_cast<unsigned>(digits(p, 2))}};
            int n = sys_days{in}.time_since_epoch().count();
            benchmark::DoNotOptimize(n);
            year_month_day out{sys_days{days{n}}};
            const int length = std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(out.day()),
                                             static_cast<unsigned>(out.month()), static_cast<int>(out.year()));
            char *result = static_cast<char *>(std::malloc(static_cast<size_t>(length) + 1));
            std::memcpy(result, text, static_cast<size_t>(length) + 1);
            benchmark::DoNotOptimize(result);
            std::free(result);
        }
    }
    state.counters["dates/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDates,
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GETDAYNUMBER_GETDATESTR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chrono_snprintf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench_support::runWithRatios(
        argc, argv,
        {{"BM_GETDAYNUMBER_GETDATESTR", "BM_chrono_snprintf",
          "date text to day number and back, layout read at run time and host string / layout fixed at "
          "compile time, std::chrono, snprintf and a malloc copy",
          2.0}});
}
