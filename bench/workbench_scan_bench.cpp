// The fast scans against the plain reference scans on the same problems
// and tours, in one run: one 3-OPT and one 2-OPT scan at 50 and 100 nodes,
// and a whole 3-OPT descent from a random start to a local optimum. The
// speed-ups are printed after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "workbench/moves.h"
#include "workbench/three_opt_step.h"
#include "workbench/two_opt_step.h"

namespace tsp {
namespace {

constexpr int kTours = 64;

// A symmetric problem with entries 0..1000 and random tours over it, the
// same for every run with the same n.
struct Instance {
  explicit Instance(int n) : n(n), m(n) {
    std::mt19937 rng(n);
    std::uniform_int_distribution<int> entry(0, 1000);
    for (int x = 1; x <= n; ++x)
      for (int y = x + 1; y <= n; ++y) m(x, y) = m(y, x) = entry(rng);
    std::vector<int> tour(n);
    for (int i = 0; i < n; ++i) tour[i] = i + 1;
    for (int t = 0; t < kTours; ++t) {
      std::shuffle(tour.begin(), tour.end(), rng);
      std::vector<int> next(n + 1);
      for (int i = 0; i < n; ++i) next[tour[i]] = tour[(i + 1) % n];
      nexts.push_back(next);
    }
  }
  int n;
  DistanceMatrix m;
  std::vector<std::vector<int>> nexts;
};

// Evaluations per second.
void CountEvaluations(benchmark::State& state, std::int64_t evaluations) {
  state.counters["evals"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}

// The scans, each made once for an instance.
auto ThreeOptReference(const Instance& in) {
  return [&in](const int* next, std::int64_t& count) { return FindBestThreeOptReference(in.m, in.n, next, count); };
}
auto ThreeOptFast(const Instance& in) {
  return [scanner = std::make_shared<ThreeOptScanner>(in.m, in.n)](const int* next, std::int64_t& count) {
    return scanner->FindBestMove(next, count);
  };
}
auto TwoOptReference(const Instance& in) {
  return [&in](const int* next, std::int64_t& count) { return FindBestTwoOptReference(in.m, in.n, next, count); };
}
auto TwoOptFast(const Instance& in) {
  return [scanner = std::make_shared<TwoOptScanner>(in.m, in.n)](const int* next, std::int64_t& count) {
    return scanner->FindBestMove(next, count);
  };
}

// One scan of each random tour in turn.
template <auto kMake>
void ScanTours(benchmark::State& state, int n) {
  const Instance in(n);
  auto scan = kMake(in);
  std::int64_t count = 0;
  std::size_t t = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scan(in.nexts[t++ % kTours].data(), count));
  CountEvaluations(state, count);
}

// Scan and apply until no move gains, from each random start in turn.
template <auto kMake>
void Descend(benchmark::State& state, int n) {
  const Instance in(n);
  auto scan = kMake(in);
  std::int64_t count = 0;
  std::size_t t = 0;
  for (auto _ : state) {
    std::vector<int> next = in.nexts[t++ % kTours];
    for (;;) {
      const auto move = scan(next.data(), count);
      if (move.gain == 0) break;
      ApplyMove(move, next.data(), nullptr);
    }
    benchmark::DoNotOptimize(next.data());
  }
  CountEvaluations(state, count);
}

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios(const std::vector<std::string>& names) const {
    std::printf("\nSpeed-up of the fast scan over the reference (same inputs, this run):\n");
    for (const std::string& name : names) {
      const auto reference = seconds_.find(name + "/reference"), fast = seconds_.find(name + "/fast");
      if (reference == seconds_.end() || fast == seconds_.end()) continue;
      std::printf("  %-24s %7.1fx\n", name.c_str(), reference->second / fast->second);
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace tsp

int main(int argc, char** argv) {
  using Kernel = void (*)(benchmark::State&, int);
  struct Pair {
    const char* name;
    Kernel reference, fast;
    int n;
  };
  const Pair pairs[] = {
      {"3-OPT scan n=50", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 50},
      {"3-OPT scan n=100", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 100},
      {"3-OPT descent n=100", tsp::Descend<tsp::ThreeOptReference>, tsp::Descend<tsp::ThreeOptFast>, 100},
      {"2-OPT scan n=50", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 50},
      {"2-OPT scan n=100", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 100},
  };
  std::vector<std::string> names;
  for (const Pair& p : pairs) {
    names.push_back(p.name);
    benchmark::RegisterBenchmark((std::string(p.name) + "/reference").c_str(), p.reference, p.n);
    benchmark::RegisterBenchmark((std::string(p.name) + "/fast").c_str(), p.fast, p.n);
  }
  benchmark::Initialize(&argc, argv);
  tsp::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(names);
  benchmark::Shutdown();
}
