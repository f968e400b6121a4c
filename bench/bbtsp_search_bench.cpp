// The branch-and-bound search: the fast search against the plain recursive
// transcription on fixed random instances of three kinds (points in the
// plane, symmetric and asymmetric entries 0..1000) at 30, 40 and 48 nodes.
// Both make exactly the same calls, so calls per second compare directly;
// FastOverReference runs both in every iteration and reports the ratio.
#include <benchmark/benchmark.h>

#include <random>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/branch_and_bound_reference.h"
#include "bbtsp/progress_display.h"
#include "common/text_writer.h"
#include "platform/text_screen.h"
#include "search_side_by_side.h"
#include "tests/unit/bbtsp/bbtsp_test_support.h"

namespace tsp {
namespace {

using bbtsp_test::kInf;

enum Kind { kEuclidean, kSymmetric, kAsymmetric };

// The seeds give searches of a few thousand to a million calls, so that
// the plain search ends within seconds.
struct Case {
  Kind kind;
  int n;
  unsigned seed;
};
constexpr Case kCases[] = {
    {kEuclidean, 30, 3},  {kEuclidean, 40, 3},  {kEuclidean, 48, 12},  {kSymmetric, 30, 5},  {kSymmetric, 40, 3},
    {kSymmetric, 48, 6},  {kAsymmetric, 30, 10}, {kAsymmetric, 40, 9}, {kAsymmetric, 48, 12},
};

DistanceMatrix Instance(const Case& c) {
  std::mt19937 gen(c.seed);
  if (c.kind == kEuclidean) return bbtsp_test::EuclideanMatrix(gen, c.n);
  return bbtsp_test::RandomMatrix(gen, c.n, 0, 1000, c.kind == kSymmetric);
}

const char* KindName(Kind kind) {
  return kind == kEuclidean ? "euclidean" : kind == kSymmetric ? "symmetric" : "asymmetric";
}

// Reference time over fast time, both measured in the same iteration, and
// each one's calls per second.
void BM_FastOverReference(benchmark::State& state, Case c) {
  DistanceMatrix m = Instance(c);
  SilentObserver quiet;
  const SideBySide t = TimeSideBySide(
      state, [&] { return SolveByBranchAndBound(m, c.n, kInf, IdentityTour(c.n), quiet); },
      [&] { return SolveByBranchAndBoundReference(m, c.n, kInf, IdentityTour(c.n), quiet); });
  state.counters["fast_calls/s"] = t.calls / t.fast_s;
  state.counters["ref_calls/s"] = t.calls / t.reference_s;
}

// The fast search as the program runs it: progress lines into the screen
// model on every call.
void BM_SearchFastWithProgressLines(benchmark::State& state, Case c) {
  DistanceMatrix m = Instance(c);
  TextScreen screen;
  TextWriter list("/dev/null", "list file", TextWriter::Mode::Create);
  ProgressDisplay progress(screen, list);
  std::int64_t calls = 0;
  for (auto _ : state) {
    const SearchResult r = SolveByBranchAndBound(m, c.n, kInf, IdentityTour(c.n), progress);
    calls += r.calls;
    benchmark::DoNotOptimize(r.cost);
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
  for (const Case& c : kCases) {
    const std::string name = std::string(KindName(c.kind)) + "/" + std::to_string(c.n);
    benchmark::RegisterBenchmark(("BM_FastOverReference/" + name).c_str(), BM_FastOverReference, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_SearchFastWithProgressLines/" + name).c_str(), BM_SearchFastWithProgressLines, c)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace tsp
