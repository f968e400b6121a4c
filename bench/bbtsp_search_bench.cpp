// The branch-and-bound search: the fast search against the plain recursive
// transcription on fixed random instances (entries 0..1000, asymmetric).
// Both make exactly the same calls, so calls per second compare directly;
// FastOverReference runs both in every iteration and reports the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/branch_and_bound_reference.h"
#include "bbtsp/progress_display.h"
#include "common/text_writer.h"
#include "platform/text_screen.h"
#include "tests/unit/bbtsp/bbtsp_test_support.h"

namespace tsp {
namespace {

using bbtsp_test::kInf;

// The instance of n nodes used by every benchmark here (seeded by n).
DistanceMatrix Instance(int n) {
  std::mt19937 gen(static_cast<unsigned>(n));
  return bbtsp_test::RandomMatrix(gen, n, 0, 1000, false);
}

template <bbtsp_test::Solver solve>
void BM_Search(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DistanceMatrix m = Instance(n);
  SilentObserver quiet;
  std::int64_t calls = 0;
  for (auto _ : state) {
    const SearchResult r = solve(m, n, kInf, IdentityTour(n), quiet);
    calls += r.calls;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["calls"] = benchmark::Counter(static_cast<double>(calls) / state.iterations());
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_Search, &SolveByBranchAndBound)->Name("BM_SearchFast")->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Search, &SolveByBranchAndBoundReference)
    ->Name("BM_SearchReference")
    ->Arg(30)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);

// The fast search as the program runs it: progress lines into the screen
// model on every call.
void BM_SearchFastWithProgressLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DistanceMatrix m = Instance(n);
  TextScreen screen;
  TextWriter list("/dev/null", "list file", TextWriter::Mode::Create);
  ProgressDisplay progress(screen, list);
  for (auto _ : state) benchmark::DoNotOptimize(SolveByBranchAndBound(m, n, kInf, IdentityTour(n), progress).cost);
}
BENCHMARK(BM_SearchFastWithProgressLines)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);

// Reference time over fast time, both measured in the same iteration.
void BM_FastOverReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DistanceMatrix m = Instance(n);
  SilentObserver quiet;
  double fast_s = 0, reference_s = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult fast = SolveByBranchAndBound(m, n, kInf, IdentityTour(n), quiet);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult reference = SolveByBranchAndBoundReference(m, n, kInf, IdentityTour(n), quiet);
    const auto t2 = std::chrono::steady_clock::now();
    if (fast.calls != reference.calls || fast.tour != reference.tour) state.SkipWithError("searches differ");
    fast_s += std::chrono::duration<double>(t1 - t0).count();
    reference_s += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = reference_s / fast_s;
}
BENCHMARK(BM_FastOverReference)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsp
