// GETDAYNUMBER and GETDATESTR over 1 000 000 date texts in the layout DD.MM.YYYY, beside
// the same work done with std::chrono: the text's digits to a year_month_day, to a day
// count, back to a year_month_day and formatted with snprintf. Prints the ratio of the
// two at the end; the goal is the exports within twice the time of the std::chrono path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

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
            std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(out.day()),
                          static_cast<unsigned>(out.month()), static_cast<int>(out.year()));
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["dates/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDates,
                                                   benchmark::Counter::kIsRate);
}

// The console report, keeping each benchmark's CPU time for the ratio (the machine
// may be shared, which disturbs wall-clock times more).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const
    {
        auto ours = seconds_.find("BM_GETDAYNUMBER_GETDATESTR");
        auto theirs = seconds_.find("BM_chrono_snprintf");
        if (ours == seconds_.end() || theirs == seconds_.end())
            return;
        double ratio = ours->second / theirs->second;
        std::printf("\nGETDAYNUMBER + GETDATESTR take %.2f times the CPU time of std::chrono + snprintf"
                    " (goal: 2 or less)\n",
                    ratio);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

BENCHMARK(BM_GETDAYNUMBER_GETDATESTR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chrono_snprintf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
