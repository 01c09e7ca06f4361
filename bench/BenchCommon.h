#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/FrameClock.h"

namespace bench {

constexpr std::int64_t kFrameTicks = engine::FrameClock::kTicksPerSecond / 60;

// Heap allocations since `start`, per iteration of the benchmark loop.
inline void ReportAllocations(benchmark::State& state, const char* counter, std::uint64_t start) {
  const auto made = static_cast<double>(AllocationCount() - start);
  state.counters[counter] = state.iterations() > 0 ? made / static_cast<double>(state.iterations()) : 0.0;
}

// The time of one unit of work when each iteration does `per_iteration` of them.
inline benchmark::Counter TimePer(const benchmark::State& state, double per_iteration) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * per_iteration,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The median and 99th percentile of per-iteration times in microseconds, as counters.
inline void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

}  // namespace bench
