// Helpers shared by the benchmark programs.
#ifndef KOLTRA_BENCH_SUPPORT_H
#define KOLTRA_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_support {

// Reports the time of one call, for an iteration that makes `callsPerIteration` calls.
inline void perCall(benchmark::State &state, int64_t callsPerIteration)
{
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(callsPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench_support

#endif
