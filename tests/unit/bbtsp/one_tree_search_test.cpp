#include "bbtsp/one_tree_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/one_tree_search_reference.h"
#include "bbtsp_test_support.h"
#include "common/tour.h"

namespace tsp {
namespace {

using bbtsp_test::EuclideanMatrix;
using bbtsp_test::EventLog;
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

// The kinds of matrix the equality tests draw from.
struct MatrixKind {
  const char* name;
  std::int32_t lo, hi;  // entry range; lo > hi: points in the plane
  int forbidden;        // edges forbidden at random, per node
  bool negative;        // entries below zero (the reduction bound takes none)
};
const MatrixKind kMatrixKinds[] = {
    {"euclidean", 1, 0, 0, false},                    // the common case, few ties
    {"random", 1, 1000, 0, false},                    // no triangle inequality
    {"ties", 0, 3, 0, false},                         // many optimal tours: the order decides which
    {"forbidden", 1, 100, 2, false},                  // often no tour at all
    {"negative", -1000, 1000, 0, true},               // penalties pass below zero
    {"wide", 1000000000, kInf - 1, 1, false},         // the largest allowed entries
};

DistanceMatrix DrawMatrix(std::mt19937& gen, const MatrixKind& kind, int n) {
  DistanceMatrix m = kind.lo > kind.hi ? EuclideanMatrix(gen, n) : RandomMatrix(gen, n, kind.lo, kind.hi, true);
  std::uniform_int_distribution<int> node(1, n);
  for (int k = 0; k < kind.forbidden * n; ++k) {
    const int a = node(gen), b = node(gen);
    if (a != b) Forbid(m, a, b);
  }
  return m;
}

// The fast search and the plain reference make the same calls with the same
// bounds and choices and give the same tour. Starts are the identity or a
// shuffled tour, so the kept start and node 1 first are met.
SearchResult ExpectSameSearch(const DistanceMatrix& m, int n, std::mt19937& gen, int trial) {
  Tour start = IdentityTour(n);
  if (trial % 2 == 1) std::shuffle(start.begin() + 1, start.end(), gen);
  EventLog fast_log, plain_log;
  const SearchResult fast = SolveByOneTree(m, n, start, fast_log);
  const SearchResult plain = SolveByOneTreeReference(m, n, start, plain_log);
  EXPECT_EQ(fast.tour, plain.tour);
  EXPECT_EQ(fast.cost, plain.cost);
  EXPECT_EQ(fast.calls, plain.calls);
  EXPECT_EQ(fast.max_depth, plain.max_depth);
  EXPECT_EQ(fast_log.events, plain_log.events);
  if (!fast.tour.empty()) ExpectSoundTour(m, n, fast);
  return fast;
}

// Small matrices of every kind: the same search as the reference, the
// exhaustive optimum up to 9 nodes, the reduction bound's up to 15.
TEST(OneTreeSearch, SmallMatricesMatchTheReferenceAndTheOptimum) {
  std::mt19937 gen(1224);
  for (const MatrixKind& kind : kMatrixKinds) {
    for (int trial = 0; trial < 400; ++trial) {
      const int n = 3 + trial % 13;
      DistanceMatrix m = DrawMatrix(gen, kind, n);
      SCOPED_TRACE(std::string(kind.name) + " n=" + std::to_string(n) + " trial " + std::to_string(trial));
      const SearchResult r = ExpectSameSearch(m, n, gen, trial);
      if (n <= 9) {
        EXPECT_EQ(r.tour.empty() ? -1 : r.cost, HeldKarpOptimum(m, n));
      } else if (!kind.negative && !r.tour.empty()) {
        SilentObserver quiet;
        EXPECT_EQ(r.cost, SolveByBranchAndBound(m, n, kInf, IdentityTour(n), quiet).cost);
      }
    }
  }
}

// Larger matrices, where most searches branch: the same search as the
// reference.
TEST(OneTreeSearch, LargerMatricesMatchTheReference) {
  std::mt19937 gen(2412);
  for (const MatrixKind& kind : kMatrixKinds) {
    for (int trial = 0; trial < 40; ++trial) {
      const int n = 16 + trial % 10;
      const DistanceMatrix m = DrawMatrix(gen, kind, n);
      SCOPED_TRACE(std::string(kind.name) + " n=" + std::to_string(n) + " trial " + std::to_string(trial));
      ExpectSameSearch(m, n, gen, trial);
    }
  }
}

// An optimal start tour that does not begin at node 1 is kept, and
// reported from node 1.
TEST(OneTreeSearch, ReportsAKeptStartFromNodeOne) {
  DistanceMatrix m = bbtsp_test::MatrixFromRows(
      {{0, 1, 9, 9, 1}, {1, 0, 1, 9, 9}, {9, 1, 0, 1, 9}, {9, 9, 1, 0, 1}, {1, 9, 9, 1, 0}});
  SilentObserver quiet;
  const SearchResult r = SolveByOneTree(m, 5, Tour{0, 3, 4, 5, 1, 2}, quiet);
  EXPECT_EQ(r.tour, (Tour{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(r.cost, 5);
}

}  // namespace
}  // namespace tsp
