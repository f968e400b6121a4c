// The kernels of the two long searches, timed on fixed problems: the 3-OPT
// descent to a local optimum at 100 nodes (the scan and the relinking opt3
// runs) and bbtsp's branch and bound. One source, built natively and for
// the web page, so scripts/web-bench.sh can set the two side by side in one
// run; each line ends in a checksum of the results, which must be the same
// on both sides, so both provably did the same work.
//
// The problems come from a generator of our own (not <random>'s
// distributions, whose draws differ between standard libraries).
//
//   kernel_timings [--min-ms MS] [--only NAME] | --list
// prints the workloads' names (--list), or one line per workload timed:
//   NAME <tab> best ms <tab> median ms <tab> first ms <tab> repetitions <tab> checksum
// The first repetition also counts as the warm-up: the web page's engine
// runs a function's first calls on its baseline code, and a call already
// running never switches to the optimised code, so the best and median
// are taken over the later ones.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/sub_problem.h"
#include "common/distance_matrix.h"
#include "common/tour.h"
#include "kernels/moves.h"
#include "workbench/steps/three_opt_step.h"

namespace tsp {
namespace {

// splitmix64: the same numbers from every compiler and library.
struct Draws {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // 0..bound - 1; the slight bias does not matter, only that it is fixed.
  int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
};

// FNV-1a over 64-bit values.
struct Checksum {
  std::uint64_t value = 0xcbf29ce484222325u;
  void Add(std::uint64_t x) {
    for (int i = 0; i < 8; ++i) value = (value ^ ((x >> (8 * i)) & 0xff)) * 0x100000001b3u;
  }
};

// A symmetric matrix with entries 0..largest and random starting tours
// (successor arrays) over it.
struct DescentProblem {
  static constexpr int kStarts = 8;
  DescentProblem(int n, int largest, std::uint64_t seed) : n(n), m(n) {
    Draws draws{seed};
    for (int x = 1; x <= n; ++x)
      for (int y = x + 1; y <= n; ++y) m(x, y) = m(y, x) = draws.Below(largest + 1);
    std::vector<int> tour(n);
    for (int s = 0; s < kStarts; ++s) {
      for (int i = 0; i < n; ++i) tour[i] = i + 1;
      for (int i = n - 1; i > 0; --i) std::swap(tour[i], tour[draws.Below(i + 1)]);
      std::vector<int> next(n + 1);
      for (int i = 0; i < n; ++i) next[tour[i]] = tour[(i + 1) % n];
      starts.push_back(next);
    }
  }
  int n;
  DistanceMatrix m;
  std::vector<std::vector<int>> starts;
};

// Scan and apply until no move gains, from every start: the moves, the
// evaluations and the local optima go into the checksum.
std::uint64_t Descend(const DescentProblem& p) {
  ThreeOptScanner scanner(p.m, p.n);
  Checksum sum;
  for (const std::vector<int>& start : p.starts) {
    std::vector<int> next = start;
    std::int64_t evaluations = 0, moves = 0;
    for (;;) {
      const ThreeOptMove move = scanner.FindBestMove(next.data(), evaluations);
      if (move.gain == 0) break;
      ApplyMove(move, next.data(), nullptr);
      ++moves;
    }
    sum.Add(static_cast<std::uint64_t>(moves));
    sum.Add(static_cast<std::uint64_t>(evaluations));
    for (int v = 1; v <= p.n; ++v) sum.Add(static_cast<std::uint64_t>(next[v]));
  }
  return sum.value;
}

constexpr std::int32_t kInfinity = 1073741823;

// A bbtsp problem: entries 0..largest, symmetric or not, the diagonal
// forbidden.
DistanceMatrix SearchProblem(int n, int largest, bool symmetric, std::uint64_t seed) {
  Draws draws{seed};
  DistanceMatrix m(kBbtspMaxNodes);
  for (int i = 1; i <= n; ++i) {
    m(i, i) = kInfinity;
    for (int j = symmetric ? i + 1 : 1; j <= n; ++j) {
      if (i == j) continue;
      m(i, j) = draws.Below(largest + 1);
      if (symmetric) m(j, i) = m(i, j);
    }
  }
  return m;
}

// The search from the tour 1..n, as bbtsp starts it: the calls, the cost
// and the tour go into the checksum.
std::uint64_t Search(DistanceMatrix& m, int n) {
  SilentObserver quiet;
  const SearchResult r = SolveByBranchAndBound(m, n, kInfinity, IdentityTour(n), quiet);
  Checksum sum;
  sum.Add(static_cast<std::uint64_t>(r.calls));
  sum.Add(static_cast<std::uint64_t>(r.cost));
  for (int v = 1; v <= n; ++v) sum.Add(static_cast<std::uint64_t>(r.tour[v]));
  return sum.value;
}

struct Workload {
  std::string name;
  std::function<std::uint64_t()> run;
};

std::vector<Workload> Workloads() {
  auto descent = std::make_shared<DescentProblem>(100, 1000, 100);
  auto symmetric = std::make_shared<DistanceMatrix>(SearchProblem(40, 1000, true, 3));
  auto asymmetric = std::make_shared<DistanceMatrix>(SearchProblem(44, 1000, false, 8));
  return {
      {"3-OPT descent n=100", [descent] { return Descend(*descent); }},
      {"bbtsp search symmetric n=40", [symmetric] { return Search(*symmetric, 40); }},
      {"bbtsp search asymmetric n=44", [asymmetric] { return Search(*asymmetric, 44); }},
  };
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the workload once, then again until `min_ms` have passed: at least
// three times more and at most 200, every checksum the same.
bool Time(const Workload& w, double min_ms) {
  std::vector<double> times;
  std::uint64_t checksum = 0;
  double spent = 0;
  for (int rep = 0; rep < 201 && (times.size() < 4 || spent < min_ms); ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t sum = w.run();
    const double ms = Milliseconds(std::chrono::steady_clock::now() - t0);
    if (rep == 0) {
      checksum = sum;
    } else {
      spent += ms;
      if (sum != checksum) {
        std::fprintf(stderr, "%s: the checksum changed between runs\n", w.name.c_str());
        return false;
      }
    }
    times.push_back(ms);
  }
  std::vector<double> later(times.begin() + 1, times.end());
  std::sort(later.begin(), later.end());
  std::printf("%s\t%.3f\t%.3f\t%.3f\t%zu\t%016llx\n", w.name.c_str(), later.front(), later[later.size() / 2],
              times.front(), later.size(), static_cast<unsigned long long>(checksum));
  std::fflush(stdout);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: kernel_timings [--min-ms MS] [--only NAME] | --list\n");
  return 2;
}

}  // namespace
}  // namespace tsp

int main(int argc, char** argv) {
  double min_ms = 1000;
  std::string only;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const tsp::Workload& w : tsp::Workloads()) std::printf("%s\n", w.name.c_str());
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return tsp::Usage();
    if (arg == "--min-ms") {
      char* end = nullptr;
      min_ms = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(min_ms >= 0)) return tsp::Usage();
    } else if (arg == "--only") {
      only = argv[++i];
    } else {
      return tsp::Usage();
    }
  }
  bool ok = true, any = false;
  for (const tsp::Workload& w : tsp::Workloads()) {
    if (!only.empty() && w.name != only) continue;
    any = true;
    ok = tsp::Time(w, min_ms) && ok;
  }
  if (!any) return tsp::Usage();
  return ok ? 0 : 1;
}
