#pragma once
// Times a fast search and its plain reference on the same problem in every
// iteration, and fails the benchmark if they part ways.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bbtsp/best_tour.h"

namespace tsp {

struct SideBySide {
  double fast_s = 0;
  double reference_s = 0;
  std::int64_t calls = 0;
};

template <typename Fast, typename Reference>
SideBySide TimeSideBySide(benchmark::State& state, Fast fast, Reference reference) {
  SideBySide t;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult f = fast();
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult r = reference();
    const auto t2 = std::chrono::steady_clock::now();
    if (f.calls != r.calls || f.tour != r.tour) state.SkipWithError("searches differ");
    t.fast_s += std::chrono::duration<double>(t1 - t0).count();
    t.reference_s += std::chrono::duration<double>(t2 - t1).count();
    t.calls += f.calls;
  }
  state.counters["calls"] = static_cast<double>(t.calls) / state.iterations();
  state.counters["ratio"] = t.reference_s / t.fast_s;
  return t;
}

}  // namespace tsp
