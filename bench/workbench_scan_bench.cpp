// The fast scans against the plain reference scans on the same problems
// and tours, in one run: one 3-OPT and one 2-OPT scan at 50 and 100 nodes,
// and a whole 3-OPT descent from a random start to a local optimum; at 100
// nodes also on entries in real units (up to 10^6) and up to 2^31 - 1, on
// the same tours; and whole 2-OPT descents at 100 nodes, on the same
// problem scaled into wider entries (scaling keeps every move, so each
// width makes the same descents). The speed-ups are printed after the
// table, and how the wide entries' fast scans compare with the 16-bit ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernels/moves.h"
#include "workbench/steps/three_opt_step.h"
#include "workbench/steps/two_opt_step.h"

namespace tsp {
namespace {

constexpr int kTours = 64;

// A symmetric problem with entries 0..largest, each times scale, and
// random tours over it, the same for every run with the same n (the tours
// whatever the entries).
struct Instance {
  Instance(int n, int largest, int scale) : n(n), m(n) {
    std::mt19937 rng(n);
    std::uniform_int_distribution<int> entry(0, largest);
    for (int x = 1; x <= n; ++x)
      for (int y = x + 1; y <= n; ++y) m(x, y) = m(y, x) = entry(rng) * scale;
    rng.seed(n);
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
void ScanTours(benchmark::State& state, int n, int largest, int scale) {
  const Instance in(n, largest, scale);
  auto scan = kMake(in);
  std::int64_t count = 0;
  std::size_t t = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scan(in.nexts[t++ % kTours].data(), count));
  CountEvaluations(state, count);
}

// Scan and apply until no move gains, from each random start in turn.
template <auto kMake>
void Descend(benchmark::State& state, int n, int largest, int scale) {
  const Instance in(n, largest, scale);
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

// Keeps each run's time per iteration, to print the ratios at the end:
// with repetitions, the least one, the run other work on the machine
// disturbed least.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const auto kept = seconds_.find(name);
      if (kept == seconds_.end() || run.GetAdjustedCPUTime() < kept->second)
        seconds_[name] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios(const std::vector<std::string>& names) const {
    std::printf("\nSpeed-up of the fast scan over the reference (same inputs, this run):\n");
    for (const std::string& name : names) Print(name, name + "/reference", name + "/fast");
  }
  // Time of each wide scan over the 16-bit one it is named after.
  void PrintWideCosts(const std::vector<std::pair<std::string, std::string>>& wide_and_narrow) const {
    std::printf("\nTime of the fast scan on wide entries over the 16-bit one (same tours, this run):\n");
    for (const auto& [wide, narrow] : wide_and_narrow) Print(wide, wide + "/fast", narrow + "/fast", "");
  }

 private:
  void Print(const std::string& label, const std::string& numerator, const std::string& denominator,
             const char* unit = "x") const {
    const auto top = seconds_.find(numerator), bottom = seconds_.find(denominator);
    if (top == seconds_.end() || bottom == seconds_.end()) return;
    std::printf("  %-36s %7.1f%s\n", label.c_str(), top->second / bottom->second, unit);
  }

  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace tsp

int main(int argc, char** argv) {
  using Kernel = void (*)(benchmark::State&, int, int, int);
  struct Pair {
    const char* name;
    Kernel reference, fast;
    int n;
    int largest = 1000;            // entries 0..largest
    const char* narrow = nullptr;  // the 16-bit pair on the same tours
    int scale = 1;                 // every entry times this
  };
  constexpr int kMillion = 1000000, kInt32Max = 2147483647;
  const Pair pairs[] = {
      {"3-OPT scan n=50", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 50},
      {"3-OPT scan n=100", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 100},
      {"3-OPT scan n=100 to 10^6", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 100,
       kMillion, "3-OPT scan n=100"},
      {"3-OPT scan n=100 to 2^31-1", tsp::ScanTours<tsp::ThreeOptReference>, tsp::ScanTours<tsp::ThreeOptFast>, 100,
       kInt32Max, "3-OPT scan n=100"},
      {"3-OPT descent n=100", tsp::Descend<tsp::ThreeOptReference>, tsp::Descend<tsp::ThreeOptFast>, 100},
      {"2-OPT scan n=50", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 50},
      {"2-OPT scan n=100", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 100},
      {"2-OPT scan n=100 to 10^6", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 100,
       kMillion, "2-OPT scan n=100"},
      {"2-OPT scan n=100 to 2^31-1", tsp::ScanTours<tsp::TwoOptReference>, tsp::ScanTours<tsp::TwoOptFast>, 100,
       kInt32Max, "2-OPT scan n=100"},
      {"2-OPT descent n=100", tsp::Descend<tsp::TwoOptReference>, tsp::Descend<tsp::TwoOptFast>, 100},
      // 1000 * 1000 and 1000 * 2147483 (just under 2^31 - 1).
      {"2-OPT descent n=100 to 10^6", tsp::Descend<tsp::TwoOptReference>, tsp::Descend<tsp::TwoOptFast>, 100, 1000,
       "2-OPT descent n=100", 1000},
      {"2-OPT descent n=100 to 2^31-1", tsp::Descend<tsp::TwoOptReference>, tsp::Descend<tsp::TwoOptFast>, 100, 1000,
       "2-OPT descent n=100", kInt32Max / 1000},
  };
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> wide;
  for (const Pair& p : pairs) {
    names.push_back(p.name);
    if (p.narrow != nullptr) wide.emplace_back(p.name, p.narrow);
    benchmark::RegisterBenchmark((std::string(p.name) + "/reference").c_str(), p.reference, p.n, p.largest, p.scale);
    benchmark::RegisterBenchmark((std::string(p.name) + "/fast").c_str(), p.fast, p.n, p.largest, p.scale);
  }
  benchmark::Initialize(&argc, argv);
  tsp::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(names);
  reporter.PrintWideCosts(wide);
  benchmark::Shutdown();
}
