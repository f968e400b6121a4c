// The fast path against the plain enumeration: the same list file byte for
// byte, the same record, counter and screen, whatever the thread count and
// whatever width its sums take.
#include "enumerat/fast_enumeration.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "common/tour.h"
#include "enumeration_fixture.h"
#include "held_karp.h"

namespace tsp::test {
namespace {

struct FastConfig {
  int threads;
  std::size_t kept_lines;  // small values force parts to run again
  std::uint64_t one_thread_part_tours = 3628800;  // small values cut finer
};

class EnumeratFastTest : public ::testing::Test {
 protected:
  // Runs the plain path and each configuration of the fast path from
  // `start` and expects identical results.
  // Row 24 holds text before the run, as it does in the program.
  void ExpectSameAsPlain(const Enumeration& start, const std::vector<FastConfig>& configs) {
    const std::string row24 = "Press any key and then some digits: 0123456789 0123456789 0123456789";
    const EnumerationRun plain = RunEnumeration(start, dir_.Path("plain.lst"), PlainPath, row24);
    for (const FastConfig& config : configs) {
      SCOPED_TRACE(testing::Message() << "threads " << config.threads << ", kept lines " << config.kept_lines);
      FastEnumerationOptions options;
      options.threads = config.threads;
      options.kept_lines = config.kept_lines;
      options.one_thread_part_tours = config.one_thread_part_tours;
      int shown = 0;
      options.show = [&] { ++shown; };
      const EnumerationRun fast = RunEnumeration(
          start, dir_.Path("fast.lst"), [&](Enumeration& e, EnumerationOutput& out) { EnumerateFast(e, out, options); },
          row24);
      EXPECT_EQ(fast.list, plain.list);
      EXPECT_EQ(fast.state.record_cost, plain.state.record_cost);
      EXPECT_EQ(fast.state.record_tour, plain.state.record_tour);
      EXPECT_EQ(fast.state.tour_counter, plain.state.tour_counter);
      EXPECT_EQ(fast.state.p, plain.state.p);
      EXPECT_EQ(fast.screen.PlainText(), plain.screen.PlainText());
      EXPECT_EQ(fast.screen.cursor_column(), plain.screen.cursor_column());
      EXPECT_GT(shown, 0);
    }
  }

  static Enumeration Unlisted(const DistanceMatrix& m, int n) {
    Enumeration e = StartEnumeration(m, n);
    e.per_tour_listing = false;
    return e;
  }

  scratch::ScratchDir dir_;
};

// One thread works on the calling thread, merging each part at once; with
// 3 kept lines its parts run again as the workers' do; with parts of at
// most 2 or 6 tours its tree is cut as deep as it goes.
const std::vector<FastConfig> kConfigs = {{1, 1 << 16}, {1, 3},          {1, 1 << 16, 2}, {1, 3, 6},
                                          {2, 1 << 16}, {5, 3},          {16, 1 << 16}};

TEST_F(EnumeratFastTest, SameListAsPlainOnRandomMatrices) {
  struct Range {
    const char* what;
    int lo, hi;
  };
  const Range ranges[] = {
      {"spread costs", 0, 1000},
      {"many ties", 0, 2},
      {"sums beyond 16 bits", 5000, 32767},
      {"any 16-bit entry", -32768, 32767},
      {"entries up to 2^30", 0, 1 << 30},
      {"entries of either sign up to 2^30", -(1 << 30), 1 << 30},
  };
  for (int n = 5; n <= 10; ++n) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << "n=" << n << ", " << r.what);
      const DistanceMatrix m = RandomMatrix(n, r.lo, r.hi, static_cast<std::uint32_t>(17 * n + r.hi));
      ExpectSameAsPlain(Unlisted(m, n), kConfigs);
    }
  }
}

TEST_F(EnumeratFastTest, EveryTourATieRunsPartsAgain) {
  // All 5040 tours cost 0: every tour gets a line, far more than kept.
  ExpectSameAsPlain(Unlisted(RandomMatrix(8, 0, 0, 1), 8), {{3, 50}, {1, 1 << 16}});
}

TEST_F(EnumeratFastTest, SumsAtTheEdgeOfEachWidth) {
  // n times the largest |entry| on each side of the 16- and 32-bit limits;
  // the first tour runs through entries of that size alone, so it costs the
  // whole bound and a sum of the narrower width wraps on it.
  struct Edge {
    int n;
    std::int32_t largest;
  };
  constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr Edge kEdges[] = {
      {7, 4681},                   // 32767
      {8, 4096},                   // 32768
      {5, 13107},                  // 65535
      {8, 8192},                   // 65536
      {8, kInt32Max / 8},          // 2^31 - 8, the nearest to 2^31 - 1 (a prime)
      {8, 1 << 28},                // 2^31
  };
  for (const Edge& edge : kEdges) {
    for (const int sign : {1, -1}) {
      SCOPED_TRACE(testing::Message() << edge.n << " nodes, largest entry " << sign * edge.largest);
      DistanceMatrix m = RandomMatrix(edge.n, edge.largest - 40, edge.largest, static_cast<std::uint32_t>(edge.largest));
      for (int i = 1; i <= edge.n; ++i) m(i, i % edge.n + 1) = edge.largest;
      for (int i = 1; i <= edge.n; ++i) {
        for (int j = 1; j <= edge.n; ++j) m(i, j) *= sign;
      }
      ExpectSameAsPlain(Unlisted(m, edge.n), {{3, 1 << 16}});
    }
  }
}

TEST_F(EnumeratFastTest, TheWidthSeesTheLargestEntryInAnyRowAndColumn) {
  // Eight entries near 4000 fit 16 bits; one of 4800 on the first tour
  // takes its cost to 32800, past them, wherever that entry stands.
  constexpr int n = 8;
  struct Cell {
    int i, j;
  };
  constexpr Cell kCells[] = {{1, 2}, {n - 1, n}, {n, 1}};
  for (const Cell& cell : kCells) {
    SCOPED_TRACE(testing::Message() << "entry 4800 at " << cell.i << ", " << cell.j);
    DistanceMatrix m = RandomMatrix(n, 3960, 4000, 8);
    for (int i = 1; i <= n; ++i) m(i, i % n + 1) = 4000;
    m(cell.i, cell.j) = 4800;
    ExpectSameAsPlain(Unlisted(m, n), {{3, 1 << 16}});
  }
}

TEST_F(EnumeratFastTest, EveryTourCostsTheOldStartRecord) {
  // Only the edge leaving node 1 costs anything: every tour costs 32767,
  // the first one is the record and every one is a tie.
  std::vector<int> rows(64, 0);
  for (int j = 0; j < 8; ++j) rows[static_cast<std::size_t>(j)] = 32767;
  ExpectSameAsPlain(Unlisted(MatrixOf(8, rows), 8), {{4, 1 << 16}, {2, 7}});
}

TEST_F(EnumeratFastTest, CounterGrowsPastEightDigitsInLinesAndOnScreen) {
  struct Case {
    const char* what;
    std::int64_t start;
    int lo, hi;
  };
  const Case cases[] = {
      {"9 digits, many ties", 100000000 - 20000, 0, 3},
      {"9 digits, a 5-digit record that must move", 100000000 - 20000, 12000, 13000},
      {"10 digits, past 2^31 where it wrapped", 2147483647 - 20000, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enumeration start = Unlisted(RandomMatrix(9, c.lo, c.hi, 9), 9);
    start.tour_counter = c.start;
    ExpectSameAsPlain(start, {{4, 1 << 16}, {2, 5}});
  }
}

TEST(EnumeratFast, CounterRunsPastThirtyTwoBits) {
  // 12! tours of 13 nodes from a counter just below 2^32, as 13! tours of
  // 14 nodes would take it there (14 nodes take too long under the
  // sanitizers).
  const DistanceMatrix m = EuclideanMatrix(13, 8000, 13);
  Enumeration e = StartEnumeration(m, 13);
  const std::int64_t start = (std::int64_t{1} << 32) - 1000;
  e.tour_counter = start;
  TextScreen screen;
  scratch::ScratchDir dir;
  TextWriter list(dir.Path("t.lst"), "list file", TextWriter::Mode::Create);
  EnumerationOutput out{screen, list};
  EnumerateFast(e, out);
  EXPECT_EQ(e.tour_counter, start + 479001600);
  EXPECT_EQ(e.record_cost, HeldKarpOptimum(m, 13));
  EXPECT_EQ(TourCost(m, Tour(e.record_tour.begin(), e.record_tour.end()), 13), e.record_cost);
  // Row 24 reads as the count, then the record cost.
  std::istringstream row(screen.RowText(kCounterRow));
  std::int64_t count = 0, cost = 0;
  std::string more;
  row >> count >> cost >> more;
  EXPECT_EQ(count, e.tour_counter);
  EXPECT_EQ(cost, e.record_cost);
  EXPECT_EQ(more, "");
}

TEST(EnumeratFast, ToursOfEnumerate) {
  EXPECT_EQ(ToursOfEnumerate(1), 1u);
  EXPECT_EQ(ToursOfEnumerate(2), 1u);
  EXPECT_EQ(ToursOfEnumerate(5), 24u);
  EXPECT_EQ(ToursOfEnumerate(14), 6227020800u);
  EXPECT_EQ(ToursOfEnumerate(20), 121645100408832000u);
}

}  // namespace
}  // namespace tsp::test
