// The enumeration's optimum against two independent solvers, Held-Karp
// dynamic programming and the plain branch and bound of bbtsp, on
// instances whose tour costs leave 16 (and 32) bits far behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbtsp/branch_and_bound_reference.h"
#include "bbtsp/search_observer.h"
#include "common/tour.h"
#include "enumerat/fast_enumeration.h"
#include "enumeration_fixture.h"
#include "held_karp.h"

namespace tsp::test {
namespace {

struct Instance {
  std::string what;
  DistanceMatrix m;
  int n;
};

// bbtsp forbids cells at its infinity, 2^30 - 1.
constexpr std::int32_t kBbtspInfinity = 1073741823;

std::vector<Instance> EuclideanInstances() {
  std::vector<Instance> all;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    all.push_back({"10 points in 8000, seed " + std::to_string(seed), EuclideanMatrix(10, 8000, seed), 10});
  }
  return all;
}

// Random matrices of the given entry range, asymmetric and symmetric.
std::vector<Instance> RandomInstances(int lo, int hi) {
  std::vector<Instance> all;
  for (int n = 5; n <= 9; ++n) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi) + ", n = " + std::to_string(n);
    const DistanceMatrix m = RandomMatrix(n, lo, hi, static_cast<std::uint32_t>(n + hi));
    all.push_back({"asymmetric " + range, m, n});
    all.push_back({"symmetric " + range, Symmetric(m, n), n});
  }
  return all;
}

Tour RecordTour(const Enumeration& e) { return Tour(e.record_tour.begin(), e.record_tour.end()); }

TEST(EnumeratOptimum, PlainAndFastPathsFindTheHeldKarpOptimum) {
  std::vector<Instance> instances = EuclideanInstances();
  for (const auto& [lo, hi] : {std::pair{0, 1 << 30}, std::pair{-(1 << 30), 1 << 30}}) {
    for (Instance& i : RandomInstances(lo, hi)) instances.push_back(std::move(i));
  }
  scratch::ScratchDir dir;
  for (const Instance& inst : instances) {
    SCOPED_TRACE(inst.what);
    const std::int64_t optimum = HeldKarpOptimum(inst.m, inst.n);
    Enumeration start = StartEnumeration(inst.m, inst.n);
    start.per_tour_listing = false;
    const EnumerationRun plain = RunEnumeration(start, dir.Path("plain.lst"), PlainPath);
    EXPECT_EQ(plain.state.record_cost, optimum);
    EXPECT_EQ(TourCost(inst.m, RecordTour(plain.state), inst.n), optimum);
    for (const int threads : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      FastEnumerationOptions options;
      options.threads = threads;
      const EnumerationRun fast = RunEnumeration(
          start, dir.Path("fast.lst"), [&](Enumeration& e, EnumerationOutput& out) { EnumerateFast(e, out, options); });
      EXPECT_EQ(fast.state.record_cost, optimum);
      EXPECT_EQ(fast.state.record_tour, plain.state.record_tour);
    }
  }
}

TEST(EnumeratOptimum, AgreesWithTheBranchAndBoundReference) {
  std::vector<Instance> instances = EuclideanInstances();
  for (Instance& i : RandomInstances(0, kBbtspInfinity - 1)) instances.push_back(std::move(i));
  scratch::ScratchDir dir;
  for (const Instance& inst : instances) {
    SCOPED_TRACE(inst.what);
    DistanceMatrix bb(50);
    for (int i = 1; i <= inst.n; ++i) {
      for (int j = 1; j <= inst.n; ++j) bb(i, j) = i == j ? kBbtspInfinity : inst.m(i, j);
    }
    SilentObserver quiet;
    const SearchResult searched = SolveByBranchAndBoundReference(bb, inst.n, kBbtspInfinity, IdentityTour(inst.n), quiet);
    Enumeration start = StartEnumeration(inst.m, inst.n);
    start.per_tour_listing = false;
    const EnumerationRun fast = RunEnumeration(start, dir.Path("fast.lst"),
                                               [](Enumeration& e, EnumerationOutput& out) { EnumerateFast(e, out); });
    EXPECT_EQ(fast.state.record_cost, searched.cost);
  }
}

}  // namespace
}  // namespace tsp::test
