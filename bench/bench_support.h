// Helpers shared by the benchmark programs.
#ifndef KOLTRA_BENCH_SUPPORT_H
#define KOLTRA_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// SplitMix64: the same data on every machine and library version, so that figures from
// different runs describe the same work.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    template <size_t N>
    const char *pick(const char *const (&list)[N]) { return list[below(int(N))]; }

private:
    uint64_t state_;
};

// Reports the time of one call, for an iteration that makes `callsPerIteration` calls
// (or of one cell, say, under another `name`).
inline void perCall(benchmark::State &state, int64_t callsPerIteration, const char *name = "per_call")
{
    state.counters[name] =
        benchmark::Counter(static_cast<double>(callsPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One line of the closing summary: the CPU time of `ours` over that of `peer` (or the
// times they report, as the flags below say), both benchmark names as the console
// shows them.
struct Ratio {
    std::string ours, peer;
    std::string what;  // what the two sides do, so the figure reads on its own
    double goal = 0;   // the most the ratio should be; 0 when there is none
    // Compare the benchmarks' reported time per iteration instead of this process's CPU
    // time: for benchmarks that time other processes and report it (UseManualTime).
    bool reportedTime = false;
    // Ours in this process's CPU time, the peer in the time it reports: for a peer run
    // as another program that measures the CPU time of its own work (externalRounds).
    bool peerReportedTime = false;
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
            // In seconds, so that benchmarks shown in other units compare.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime() / unit;
                reported_[run.benchmark_name()] = run.GetAdjustedRealTime() / unit;
            } else if (run.aggregate_name == "median") {
                seconds_[run.run_name.str()] = run.GetAdjustedCPUTime() / unit;
                reported_[run.run_name.str()] = run.GetAdjustedRealTime() / unit;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::vector<Ratio> &ratios) const
    {
        bool header = false;
        for (const Ratio &r : ratios) {
            const std::map<std::string, double> &oursTimes = r.reportedTime ? reported_ : seconds_;
            const std::map<std::string, double> &peerTimes =
                r.reportedTime || r.peerReportedTime ? reported_ : seconds_;
            auto ours = oursTimes.find(r.ours), peer = peerTimes.find(r.peer);
            if (ours == oursTimes.end() || peer == peerTimes.end() || peer->second <= 0)
                continue;
            if (!header) {
                std::printf("\nRatios of time (ours / peer; CPU time unless marked):\n");
                header = true;
            }
            const double ratio = ours->second / peer->second;
            std::printf("  %6.3g  %s / %s: %s%s", ratio, r.ours.c_str(), r.peer.c_str(), r.what.c_str(),
                        r.reportedTime       ? " (time as reported)"
                        : r.peerReportedTime ? " (the peer's time as reported)"
                                             : "");
            if (r.goal > 0)
                std::printf(" (goal: %g or less%s)", r.goal, ratio <= r.goal ? "" : ", MISSED");
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> seconds_, reported_;
};

// The body of a benchmark whose work is done by another program (a peer in Python, say)
// and which uses manual time: `command`, given the number of iterations as its last
// argument, does the work that many times and prints, a line each, the seconds it
// measured of it; they become the iterations' times. The program's start and its
// set-up stay out of the figures. `failure` is the error shown when it does not run or
// does not print a time for every iteration.
inline void externalRounds(benchmark::State &state, const std::string &command, const char *failure)
{
    FILE *peer = popen((command + " " + std::to_string(state.max_iterations)).c_str(), "r");
    for (auto _ : state) {
        double seconds = 0;
        if (!peer || std::fscanf(peer, "%lf", &seconds) != 1) {
            state.SkipWithError(failure);
            break;
        }
        state.SetIterationTime(seconds);
    }
    if (peer && pclose(peer) != 0 && !state.error_occurred())
        state.SkipWithError(failure);
}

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
