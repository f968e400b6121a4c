// The 1-tree search: the fast search against its plain transcription on
// fixed random points in the plane at 30, 40 and 50 nodes. Both make
// exactly the same calls; each iteration runs both and reports the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "bbtsp/one_tree_search.h"
#include "bbtsp/one_tree_search_reference.h"
#include "tests/unit/bbtsp/bbtsp_test_support.h"

namespace tsp {
namespace {

void BM_OneTreeFastOverReference(benchmark::State& state, int n, unsigned seed) {
  std::mt19937 gen(seed);
  const DistanceMatrix m = bbtsp_test::EuclideanMatrix(gen, n);
  SilentObserver quiet;
  double fast_s = 0, reference_s = 0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult fast = SolveByOneTree(m, n, IdentityTour(n), quiet);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult reference = SolveByOneTreeReference(m, n, IdentityTour(n), quiet);
    const auto t2 = std::chrono::steady_clock::now();
    if (fast.calls != reference.calls || fast.tour != reference.tour) state.SkipWithError("searches differ");
    fast_s += std::chrono::duration<double>(t1 - t0).count();
    reference_s += std::chrono::duration<double>(t2 - t1).count();
    calls += fast.calls;
  }
  state.counters["calls"] = static_cast<double>(calls) / state.iterations();
  state.counters["fast_s"] = fast_s / state.iterations();
  state.counters["ref_s"] = reference_s / state.iterations();
  state.counters["ratio"] = reference_s / fast_s;
}

const bool kRegistered = [] {
  for (const auto& [n, seed] : {std::pair{30, 1u}, std::pair{40, 1u}, std::pair{50, 1u}}) {
    benchmark::RegisterBenchmark(("BM_OneTreeFastOverReference/euclidean/" + std::to_string(n)).c_str(),
                                 BM_OneTreeFastOverReference, n, seed)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace tsp
