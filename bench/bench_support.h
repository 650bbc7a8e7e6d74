// Helpers shared by the benchmark programs.
#ifndef KOLTRA_BENCH_SUPPORT_H
#define KOLTRA_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Reports the time of one call, for an iteration that makes `callsPerIteration` calls.
inline void perCall(benchmark::State &state, int64_t callsPerIteration)
{
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(callsPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One line of the closing summary: the CPU time of `ours` over that of `peer`, both
// benchmark names as the console shows them.
struct Ratio {
    std::string ours, peer;
    std::string what;  // what the two sides do, so the figure reads on its own
    double goal = 0;   // the most the ratio should be; 0 when there is none
    // Compare the benchmarks' reported time per iteration instead of this process's CPU
    // time: for benchmarks that time other processes and report it (UseManualTime).
    bool reportedTime = false;
};

// The console report, keeping each benchmark's CPU time for the ratios (the machine
// may be shared, which disturbs wall-clock times more).
// With --benchmark_repetitions the median of the repetitions is used.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
                reported_[run.benchmark_name()] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median") {
                seconds_[run.run_name.str()] = run.GetAdjustedCPUTime();
                reported_[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::vector<Ratio> &ratios) const
    {
        bool header = false;
        for (const Ratio &r : ratios) {
            const std::map<std::string, double> &times = r.reportedTime ? reported_ : seconds_;
            auto ours = times.find(r.ours), peer = times.find(r.peer);
            if (ours == times.end() || peer == times.end() || peer->second <= 0)
                continue;
            if (!header) {
                std::printf("\nRatios of time (ours / peer; CPU time unless marked):\n");
                header = true;
            }
            const double ratio = ours->second / peer->second;
            std::printf("  %6.2f  %s / %s: %s%s", ratio, r.ours.c_str(), r.peer.c_str(), r.what.c_str(),
                        r.reportedTime ? " (time as reported)" : "");
            if (r.goal > 0)
                std::printf(" (goal: %.1f or less%s)", r.goal, ratio <= r.goal ? "" : ", MISSED");
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> seconds_, reported_;
};

// The main of every benchmark program: runs the benchmarks, then prints the ratios.
inline int runWithRatios(int argc, char **argv, const std::vector<Ratio> &ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support

#endif
