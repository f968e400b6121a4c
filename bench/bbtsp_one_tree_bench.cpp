// The 1-tree search: the fast search against its plain transcription on
// fixed random points in the plane at 30, 40 and 50 nodes. Both make
// exactly the same calls; each iteration runs both and reports the ratio.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bbtsp/one_tree_search.h"
#include "bbtsp/one_tree_search_reference.h"
#include "search_side_by_side.h"
#include "tests/unit/bbtsp/bbtsp_test_support.h"

namespace tsp {
namespace {

void BM_OneTreeFastOverReference(benchmark::State& state, int n, unsigned seed) {
  std::mt19937 gen(seed);
  const DistanceMatrix m = bbtsp_test::EuclideanMatrix(gen, n);
  SilentObserver quiet;
  const SideBySide t = TimeSideBySide(
      state, [&] { return SolveByOneTree(m, n, IdentityTour(n), quiet); },
      [&] { return SolveByOneTreeReference(m, n, IdentityTour(n), quiet); });
  state.counters["fast_s"] = t.fast_s / state.iterations();
  state.counters["ref_s"] = t.reference_s / state.iterations();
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
