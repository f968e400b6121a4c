#include "bbtsp/branch_and_bound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bbtsp/branch_and_bound_reference.h"
#include "bbtsp/progress_display.h"
#include "bbtsp_test_support.h"
#include "common/text_writer.h"
#include "platform/text_screen.h"
#include "support/scratch_dir.h"

namespace tsp {
namespace {

using bbtsp_test::EventLog;
using bbtsp_test::kInf;
using bbtsp_test::MatrixFromRows;
using bbtsp_test::Solver;

// Rows 22 and 23 of the screen after every progress line, as a user would
// have seen them at that moment.
class ScreenRecorder : public SearchObserver {
 public:
  explicit ScreenRecorder(TextWriter& list) : display_(screen_, list) {}
  void OnCall(std::int64_t call, int size, std::int64_t cost) override {
    display_.OnCall(call, size, cost);
    a_lines.push_back(screen_.RowText(22));
  }
  void OnBranch(std::int64_t call, const BranchCell& cell) override {
    display_.OnBranch(call, cell);
    b_lines.push_back(screen_.RowText(23));
  }
  void OnNoZeroCell(const std::vector<std::string>& block) override { display_.OnNoZeroCell(block); }
  std::vector<std::string> a_lines, b_lines;
  TextScreen screen_;

 private:
  ProgressDisplay display_;
};

std::string LineA(int call, int size, int cost) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "              %6d size = %3d cost = %9d", call, size, cost);
  return buf;
}

std::string LineB(int call, int r, int c, int most) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "              %6d r = %3d c = %3d most = %6d", call, r, c, most);
  return buf;
}

Tour MakeTour(std::vector<int> nodes) {
  nodes.insert(nodes.begin(), 0);
  return nodes;
}

class BbtspSearch : public testing::TestWithParam<Solver> {
 protected:
  void SetUp() override {
    list_path_ = dir_.Path("search.lst");
    list_ = std::make_unique<TextWriter>(list_path_, "list file", TextWriter::Mode::Create);
  }
  Solver solve() const { return GetParam(); }
  scratch::ScratchDir dir_;
  std::string list_path_;
  std::unique_ptr<TextWriter> list_;
};

TEST_P(BbtspSearch, FourNodeWorkedExample) {
  DistanceMatrix m = bbtsp_test::FourNodeExample();
  const DistanceMatrix before = m;
  ScreenRecorder rec(*list_);
  const SearchResult r = solve()(m, 4, kInf, IdentityTour(4), rec);
  EXPECT_EQ(r.calls, 3);
  EXPECT_EQ(rec.a_lines, (std::vector<std::string>{LineA(1, 4, 0), LineA(2, 3, 14), LineA(3, 2, 14)}));
  EXPECT_EQ(rec.b_lines, (std::vector<std::string>{LineB(1, 1, 4, 4), LineB(2, 2, 2, 10)}));
  EXPECT_EQ(r.tour, MakeTour({1, 4, 3, 2}));
  EXPECT_EQ(r.cost, 14);
  EXPECT_EQ(m, before);
}

TEST_P(BbtspSearch, FiveNodeWorkedExample) {
  DistanceMatrix m = bbtsp_test::FiveNodeExample();
  const DistanceMatrix before = m;
  ScreenRecorder rec(*list_);
  const SearchResult r = solve()(m, 5, kInf, IdentityTour(5), rec);
  EXPECT_EQ(r.calls, 8);
  const int sizes[] = {5, 4, 3, 2, 5, 4, 3, 2};
  const int costs[] = {0, 43, 45, 47, 43, 46, 46, 46};
  std::vector<std::string> expected;
  for (int k = 0; k < 8; ++k) expected.push_back(LineA(k + 1, sizes[k], costs[k]));
  EXPECT_EQ(rec.a_lines, expected);
  EXPECT_EQ(r.tour, MakeTour({1, 2, 5, 3, 4}));
  EXPECT_EQ(r.cost, 46);
  EXPECT_EQ(m, before);
}

TEST_P(BbtspSearch, TwoNodesGiveTheStartTourBack) {
  DistanceMatrix m = MatrixFromRows({{0, 7}, {9, 0}});
  EventLog log;
  const SearchResult r = solve()(m, 2, kInf, MakeTour({2, 1}), log);
  EXPECT_EQ(log.events, (std::vector<std::string>{"A 1 2 0"}));
  EXPECT_EQ(r.tour, MakeTour({1, 2}));
  EXPECT_EQ(r.cost, 16);
}

TEST_P(BbtspSearch, AnOptimalStartTourComesBackRotatedInItsDirection) {
  DistanceMatrix m = bbtsp_test::FiveNodeExample();
  EventLog log;
  const SearchResult r = solve()(m, 5, kInf, MakeTour({3, 4, 1, 2, 5}), log);
  EXPECT_EQ(r.tour, MakeTour({1, 2, 5, 3, 4}));
  EXPECT_EQ(r.cost, 46);
  EXPECT_GT(r.calls, 1);
}

TEST_P(BbtspSearch, RandomMatricesReachTheHeldKarpOptimum) {
  std::mt19937 gen(2024);
  for (int round = 0; round < 120; ++round) {
    const int n = 3 + round % 10;
    const bool symmetric = round % 2 == 0;
    const std::int32_t hi = round % 3 == 0 ? 9 : 1000;  // small ranges tie often
    DistanceMatrix m = bbtsp_test::RandomMatrix(gen, n, 0, hi, symmetric);
    const DistanceMatrix before = m;
    SilentObserver quiet;
    const SearchResult r = solve()(m, n, kInf, IdentityTour(n), quiet);
    ASSERT_EQ(r.cost, bbtsp_test::HeldKarpOptimum(before, n)) << "round " << round;
    ASSERT_EQ(r.cost, TourCost(before, r.tour, n));
    ASSERT_EQ(r.tour[1], 1);
    ASSERT_EQ(m, before) << "round " << round;
  }
}

TEST_P(BbtspSearch, LargeAndForbiddenEntriesNeverWrap) {
  std::mt19937 gen(99);
  for (int round = 0; round < 60; ++round) {
    const int n = 4 + round % 8;
    // Entries up to 10^8, some cells at or above infinity (forbidden); the
    // start tour may run through forbidden cells.
    DistanceMatrix m = bbtsp_test::RandomMatrix(gen, n, 40000, 100000000, round % 2 == 0);
    for (int k = 0; k < n; ++k) {
      const int i = 1 + static_cast<int>(gen() % n);
      const int j = 1 + static_cast<int>(gen() % n);
      if (i != j) m(i, j) = k % 2 == 0 ? kInf : 2147483647;
    }
    const DistanceMatrix before = m;
    SilentObserver quiet;
    const SearchResult r = solve()(m, n, kInf, IdentityTour(n), quiet);
    const std::int64_t optimum = bbtsp_test::HeldKarpOptimum(before, n);
    if (optimum >= 0 && optimum < TourCost(before, IdentityTour(n), n)) {
      ASSERT_EQ(r.cost, optimum) << "round " << round;
    } else {
      ASSERT_EQ(r.cost, TourCost(before, IdentityTour(n), n)) << "nothing better: the start tour stays";
    }
    ASSERT_EQ(m, before);
  }
}

TEST_P(BbtspSearch, NoFiniteTourKeepsTheStartTour) {
  DistanceMatrix m = MatrixFromRows({{0, kInf, 5}, {kInf, 0, kInf}, {5, kInf, 0}});
  EventLog log;
  const SearchResult r = solve()(m, 3, kInf, IdentityTour(3), log);
  EXPECT_EQ(r.tour, MakeTour({1, 2, 3}));
  EXPECT_EQ(r.cost, std::int64_t{kInf} * 2 + 5);
  EXPECT_EQ(log.events, (std::vector<std::string>{"A 1 3 0"}));
}

TEST_P(BbtspSearch, RefusesWhatItCannotSolve) {
  DistanceMatrix m = bbtsp_test::FourNodeExample();
  SilentObserver quiet;
  EXPECT_THROW(solve()(m, 1, kInf, IdentityTour(1), quiet), std::invalid_argument);
  EXPECT_THROW(solve()(m, 4, kInf, MakeTour({1, 2, 2, 4}), quiet), std::invalid_argument);
  EXPECT_THROW(solve()(m, 4, kInf, MakeTour({1, 2, 3, 9}), quiet), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Solvers, BbtspSearch,
                         testing::Values(&SolveByBranchAndBound, &SolveByBranchAndBoundReference),
                         [](const testing::TestParamInfo<Solver>& info) {
                           return info.index == 0 ? std::string("Fast") : std::string("Reference");
                         });

// The fast search against the plain one: the same calls, sizes, costs,
// choices and diagnostic blocks in the same order, and the same tour.
struct Family {
  const char* name;
  std::int32_t lo, hi;
  bool symmetric;
  bool forbidden;  // a few cells per row at infinity or above it
  bool plane;      // points in the plane instead of random entries
};

DistanceMatrix FamilyMatrix(std::mt19937& gen, const Family& f, int n) {
  DistanceMatrix m = f.plane ? bbtsp_test::EuclideanMatrix(gen, n) : bbtsp_test::RandomMatrix(gen, n, f.lo, f.hi, f.symmetric);
  if (f.forbidden) {
    for (int i = 1; i <= n; ++i) {
      for (int k = 0; k < 2; ++k) {
        const int j = 1 + static_cast<int>(gen() % n);
        if (i != j) m(i, j) = gen() % 2 == 0 ? kInf : 2147483647;
      }
    }
  }
  return m;
}

// Runs both searches on m; the number of stuck sub-problems they met.
int ExpectSameSearch(const DistanceMatrix& m, int n, const std::string& what, std::int32_t infinity = kInf) {
  DistanceMatrix fast_m = m;
  DistanceMatrix ref_m = m;
  EventLog fast_log, ref_log;
  const SearchResult fast = SolveByBranchAndBound(fast_m, n, infinity, IdentityTour(n), fast_log);
  const SearchResult ref = SolveByBranchAndBoundReference(ref_m, n, infinity, IdentityTour(n), ref_log);
  EXPECT_EQ(fast_log.events, ref_log.events) << what;
  EXPECT_EQ(fast.tour, ref.tour) << what;
  EXPECT_EQ(fast.cost, ref.cost) << what;
  EXPECT_EQ(fast.calls, ref.calls) << what;
  EXPECT_EQ(fast.max_depth, ref.max_depth) << what;
  EXPECT_EQ(fast_m, m) << what;
  EXPECT_EQ(ref_m, m) << what;
  EXPECT_EQ(fast.cost, TourCost(m, fast.tour, n)) << what << ": the reported cost is the tour's";
  int stuck = 0;
  for (const std::string& e : fast_log.events) stuck += e.find("D") == 0 && e.find(" < r = ") != std::string::npos;
  return stuck;
}

constexpr Family kFamilies[] = {
    {"asymmetric 0..1000", 0, 1000, false, false, false},
    {"symmetric 0..1000", 0, 1000, true, false, false},
    {"asymmetric 0..9", 0, 9, false, false, false},
    {"symmetric 0..9", 0, 9, true, false, false},
    {"asymmetric 0..2", 0, 2, false, false, false},
    {"symmetric 0..2", 0, 2, true, false, false},
    {"asymmetric 0..9, forbidden cells", 0, 9, false, true, false},
    {"symmetric 0..1000, forbidden cells", 0, 1000, true, true, false},
    {"points in the plane", 0, 0, true, false, true},
    {"negative entries", -20, 30, false, false, false},
    {"large entries", 0, 50000000, false, false, false},
    // Sums far past 32 bits: bounds wrap in any narrower cost.
    {"entries near 10^9", 999000000, 1000000000, false, false, false},
    {"entries just below the forbidding limit", kInf - 1000, kInf - 1, true, false, false},
};

TEST(BbtspFastSearch, MatchesTheReferenceEventForEvent) {
  std::mt19937 gen(5);
  int stuck_blocks = 0;
  for (const Family& f : kFamilies) {
    for (int round = 0; round < 300; ++round) {
      const int n = 2 + round % 13;
      const DistanceMatrix m = FamilyMatrix(gen, f, n);
      stuck_blocks += ExpectSameSearch(m, n, std::string(f.name) + " round " + std::to_string(round));
      if (testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(stuck_blocks, 0) << "the negative entries should have led to stuck sub-problems";
}

// n times the largest entry on each side of the 16- and 32-bit limits,
// the start tour through entries of that size alone.
TEST(BbtspFastSearch, MatchesTheReferenceAtTheEdgeOfEachWidth) {
  struct Edge {
    int n;
    std::int32_t largest;
  };
  constexpr Edge kEdges[] = {{7, 4681}, {8, 4096}, {5, 13107}, {8, 8192}, {8, 2147483647 / 8}, {8, 1 << 28}};
  std::mt19937 gen(31);
  for (const Edge& e : kEdges) {
    DistanceMatrix m = bbtsp_test::RandomMatrix(gen, e.n, e.largest - 40, e.largest, false);
    for (int i = 1; i <= e.n; ++i) m(i, i % e.n + 1) = e.largest;
    ExpectSameSearch(m, e.n, std::to_string(e.n) + " nodes, largest entry " + std::to_string(e.largest));
  }
}

// When every tour takes a forbidden cell, bbtsp searches again with only
// 2^31 - 1 forbidden: entries from 1073741823 up, the widest the packed
// rows hold.
TEST(BbtspFastSearch, MatchesTheReferenceWithTheLargestEntryAsInfinity) {
  std::mt19937 gen(11);
  for (int round = 0; round < 200; ++round) {
    const int n = 2 + round % 13;
    DistanceMatrix m = bbtsp_test::RandomMatrix(gen, n, kInf, 2147483646, round % 2 == 0);
    for (int i = 1; i <= n; ++i) m(i, i) = 2147483647;
    ExpectSameSearch(m, n, "round " + std::to_string(round), 2147483647);
    if (testing::Test::HasFailure()) return;
  }
}

// Every row width the packed copies take, up to 50 nodes, on instances
// whose searches stay short: many ties, symmetric and asymmetric, and
// forbidden cells.
class BbtspFastSearchAtEverySize : public testing::TestWithParam<Family> {};

TEST_P(BbtspFastSearchAtEverySize, MatchesTheReference) {
  std::mt19937 gen(17);
  for (int n = 15; n <= 50; ++n) {
    const DistanceMatrix m = FamilyMatrix(gen, GetParam(), n);
    ExpectSameSearch(m, n, std::string(GetParam().name) + " n " + std::to_string(n));
    if (testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, BbtspFastSearchAtEverySize,
                         testing::Values(kFamilies[2], kFamilies[4], kFamilies[5], kFamilies[6]),
                         [](const testing::TestParamInfo<Family>& info) { return "family" + std::to_string(info.index); });

TEST(BbtspProgress, ShorterLinesLeaveTheOldTailVisible) {
  scratch::ScratchDir dir;
  const std::string path = dir.Path("progress.lst");
  TextWriter list(path, "list file", TextWriter::Mode::Create);
  TextScreen screen;
  ProgressDisplay display(screen, list);
  display.OnCall(1234567, 50, 123456789012);
  display.OnBranch(1234567, BranchCell{12, 3, 2147483646});
  display.OnCall(2, 3, 4);
  display.OnBranch(2, BranchCell{1, 1, 4});
  EXPECT_EQ(screen.RowText(22), LineA(2, 3, 4) + "9012");
  EXPECT_EQ(screen.RowText(23), LineB(2, 1, 1, 4) + "83646");
  EXPECT_EQ(screen.cursor_row(), 23) << "line B ends without a line end";
  EXPECT_EQ(screen.cursor_column(), 15 + static_cast<int>(LineB(2, 1, 1, 4).size()) - 14);
}

TEST(BbtspFastSearch, StuckSubProblemIsReportedAndDropped) {
  // Every row and column has a negative minimum, so the root reduction
  // subtracts nothing, no cell is zero, and the search cannot branch.
  DistanceMatrix m = MatrixFromRows({{0, 10, -1}, {-1, 0, 10}, {10, -1, 0}});
  const DistanceMatrix before = m;
  scratch::ScratchDir dir;
  const std::string path = dir.Path("stuck.lst");
  {
    TextWriter list(path, "list file", TextWriter::Mode::Create);
    ScreenRecorder rec(list);
    const SearchResult r = SolveByBranchAndBound(m, 3, kInf, IdentityTour(3), rec);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(rec.b_lines, (std::vector<std::string>{LineB(1, 0, 0, -1073741823)}));
    EXPECT_EQ(r.tour, MakeTour({1, 2, 3}));
    EXPECT_EQ(r.cost, 30);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  EXPECT_EQ(text,
            "     1 < r =   0 c =   0 most = -1073741823\r\n"
            "  1  1  1    -1    -1\r\n"
            "  2  2  2    -1    -1\r\n"
            "  3  3  3    -1    -1\r\n"
            "1073741823      10      -1\r\n"
            "      -1 1073741823      10\r\n"
            "      10      -1 1073741823\r\n");  // the cells read back as numbers
  EXPECT_EQ(m, before);
}

}  // namespace
}  // namespace tsp
