#include "bbtsp/one_tree_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp_test_support.h"
#include "common/tour.h"

namespace tsp {
namespace {

using bbtsp_test::EuclideanMatrix;
using bbtsp_test::HeldKarpOptimum;
using bbtsp_test::kInf;
using bbtsp_test::RandomMatrix;

// The answer is a tour of node 1 first, avoiding forbidden edges, whose
// cost is the one reported.
void ExpectSoundTour(const DistanceMatrix& m, int n, const SearchResult& r) {
  ASSERT_EQ(static_cast<int>(r.tour.size()), n + 1);
  EXPECT_FALSE(TourFault(r.tour, n).has_value());
  EXPECT_EQ(r.tour[1], 1);
  EXPECT_EQ(TourCost(m, r.tour, n), r.cost);
  for (int i = 1; i <= n; ++i) EXPECT_LT(m(r.tour[i], r.tour[i % n + 1]), kInf);
}

void Forbid(DistanceMatrix& m, int a, int b) { m(a, b) = m(b, a) = kInf; }

// Every kind of symmetric matrix, small enough for the exhaustive optimum.
TEST(OneTreeSearch, FindsTheExhaustiveOptimum) {
  std::mt19937 gen(24);
  struct Kind {
    const char* name;
    std::int32_t lo, hi;
  };
  const Kind kinds[] = {{"ties", 0, 3}, {"random", 1, 1000}, {"negative", -500, 500},
                        {"wide", 1000000000, 1073741822}, {"euclidean", 0, 0}};
  for (const Kind& kind : kinds) {
    for (int trial = 0; trial < 60; ++trial) {
      const int n = 3 + trial % 10;
      DistanceMatrix m = std::string(kind.name) == "euclidean" ? EuclideanMatrix(gen, n)
                                                               : RandomMatrix(gen, n, kind.lo, kind.hi, true);
      if (trial % 3 == 0) {
        std::uniform_int_distribution<int> node(1, n);
        for (int k = 0; k < n; ++k) {
          const int a = node(gen), b = node(gen);
          if (a != b) Forbid(m, a, b);
        }
      }
      SilentObserver quiet;
      const SearchResult r = SolveByOneTree(m, n, IdentityTour(n), quiet);
      const std::int64_t optimum = HeldKarpOptimum(m, n);
      SCOPED_TRACE(std::string(kind.name) + " n=" + std::to_string(n) + " trial " + std::to_string(trial));
      // The exhaustive search says -1 when no tour avoids the forbidden edges.
      if (r.tour.empty()) {
        EXPECT_EQ(optimum, -1);
      } else {
        EXPECT_EQ(r.cost, optimum);
        ExpectSoundTour(m, n, r);
      }
    }
  }
}

// Beyond the exhaustive check: the same optimum as the reduction bound's.
TEST(OneTreeSearch, AgreesWithTheReductionBound) {
  std::mt19937 gen(2024);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 14 + trial % 9;
    DistanceMatrix m = trial % 2 == 0 ? EuclideanMatrix(gen, n) : RandomMatrix(gen, n, 0, 20, true);
    SilentObserver quiet;
    const SearchResult r = SolveByOneTree(m, n, IdentityTour(n), quiet);
    const SearchResult reduction = SolveByBranchAndBound(m, n, kInf, IdentityTour(n), quiet);
    SCOPED_TRACE("n=" + std::to_string(n) + " trial " + std::to_string(trial));
    EXPECT_EQ(r.cost, reduction.cost);
    ExpectSoundTour(m, n, r);
  }
}

// Only a strictly cheaper tour replaces the start: an optimal start stays.
TEST(OneTreeSearch, KeepsAnOptimalStartTour) {
  std::mt19937 gen(7);
  const int n = 9;
  DistanceMatrix m = RandomMatrix(gen, n, 0, 2, true);
  SilentObserver quiet;
  const SearchResult first = SolveByOneTree(m, n, IdentityTour(n), quiet);
  const SearchResult again = SolveByOneTree(m, n, first.tour, quiet);
  EXPECT_EQ(again.tour, first.tour);
  EXPECT_EQ(again.cost, first.cost);
}

}  // namespace
}  // namespace tsp
