// The plain enumeration: order of tours, whole costs, counter and record
// on row 24, per-tour, record and tie lines.
#include "enumerat/enumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "enumeration_fixture.h"

namespace tsp::test {
namespace {

struct ListedTour {
  std::vector<int> nodes;
  std::int64_t cost;
};

// The per-tour lines: counter (8), " > ", nodes (3 each), cost (8).
std::vector<ListedTour> PerTourLines(const std::string& list, int n) {
  std::vector<ListedTour> tours;
  for (const std::string& line : scratch::CrLfLines(list)) {
    if (line.size() < 11 || line.compare(8, 3, " > ") != 0) continue;
    ListedTour t;
    for (int i = 0; i < n; ++i) t.nodes.push_back(std::stoi(line.substr(11 + 3 * i, 3)));
    t.cost = std::stoll(line.substr(11 + 3 * n));
    tours.push_back(t);
  }
  return tours;
}

using RecordLine = std::pair<std::int64_t, std::int64_t>;

// The record and tie lines: counter (8), cost (6).
std::vector<RecordLine> RecordLines(const std::string& list) {
  std::vector<RecordLine> lines;
  for (const std::string& line : scratch::CrLfLines(list)) {
    if (line.find('>') == std::string::npos) lines.push_back({std::stoll(line.substr(0, 8)), std::stoll(line.substr(8))});
  }
  return lines;
}

std::vector<int> RecordTour(const Enumeration& e) { return {e.record_tour.begin() + 1, e.record_tour.begin() + 1 + e.n}; }

class EnumeratPlainTest : public ::testing::Test {
 protected:
  EnumerationRun Plain(const DistanceMatrix& m, int n) { return Plain(StartEnumeration(m, n)); }
  EnumerationRun Plain(const Enumeration& start) { return RunEnumeration(start, dir_.Path("t.lst"), PlainPath); }
  scratch::ScratchDir dir_;
};

TEST_F(EnumeratPlainTest, ThreeNodeExampleLineByLine) {
  const EnumerationRun run = Plain(MatrixOf(3, {0, 1, 2, 3, 0, 4, 5, 6, 0}), 3);
  EXPECT_EQ(run.list,
            "       1 >   1  2  3      10\r\n"
            "       1    10\r\n"
            "       2 >   1  3  2      11\r\n");
  EXPECT_EQ(RecordTour(run.state), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.state.record_cost, 10);
  EXPECT_EQ(run.state.tour_counter, 2);
  EXPECT_EQ(run.screen.RowText(24), "                2    10");
  // Enumerate hands p back as it received it.
  EXPECT_EQ(run.state.p, StartEnumeration(DistanceMatrix(kEnumeratMaxNodes), 3).p);
}

TEST_F(EnumeratPlainTest, FourNodesInExchangeOrder) {
  const EnumerationRun run = Plain(RandomMatrix(4, 0, 50, 4), 4);
  std::vector<std::vector<int>> order;
  for (const ListedTour& t : PerTourLines(run.list, 4)) order.push_back(t.nodes);
  EXPECT_EQ(order, (std::vector<std::vector<int>>{
                       {1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 3, 2}, {1, 3, 4, 2}, {1, 2, 4, 3}, {1, 4, 2, 3}}));
}

TEST_F(EnumeratPlainTest, OneAndTwoNodesCostTheirOnlyTour) {
  struct Case {
    int n;
    std::vector<int> rows;
    int cost;
    std::vector<int> tour;
  };
  const Case cases[] = {
      {1, {7}, 7, {1}},               // the diagonal entry d[1, 1]
      {2, {9, 4, 30, 9}, 34, {1, 2}},  // d[2, 1] + d[1, 2]
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const EnumerationRun run = Plain(MatrixOf(c.n, c.rows), c.n);
    EXPECT_EQ(run.state.tour_counter, 1);
    EXPECT_EQ(run.state.record_cost, c.cost);
    EXPECT_EQ(RecordTour(run.state), c.tour);
    EXPECT_EQ(RecordLines(run.list), (std::vector<RecordLine>{{1, c.cost}}));
  }
}

TEST_F(EnumeratPlainTest, EightNodesListOnlyRecordsAndTies) {
  const EnumerationRun run = Plain(RandomMatrix(8, 0, 3, 8), 8);
  EXPECT_EQ(run.state.tour_counter, 5040);
  const std::vector<std::string> lines = scratch::CrLfLines(run.list);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(RecordLines(run.list).size(), lines.size());
}

TEST_F(EnumeratPlainTest, TheFirstTourIsTheFirstRecord) {
  // Only the edge leaving node 1 costs anything: both tours cost 32767,
  // which no start value may hide; the first one is the record.
  const EnumerationRun run = Plain(MatrixOf(3, {0, 32767, 32767, 0, 0, 0, 0, 0, 0}), 3);
  EXPECT_EQ(run.state.record_cost, 32767);
  EXPECT_EQ(RecordTour(run.state), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(RecordLines(run.list), (std::vector<RecordLine>{{1, 32767}, {2, 32767}}));
  EXPECT_EQ(run.screen.RowText(24), "                2 32767");
}

TEST_F(EnumeratPlainTest, CostsAreWholeAndNumbersStayApart) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* what;
    std::vector<int> rows;
    std::vector<int> tour;
    std::string list;
  };
  const Case cases[] = {
      {"1 2 3 costs 40000, beyond 16 bits: 1 3 2 at 3 wins",
       {0, 20000, 1, 1, 0, 20000, 0, 1, 0},
       {1, 3, 2},
       "       1 >   1  2  3   40000\r\n"
       "       1 40000\r\n"
       "       2 >   1  3  2       3\r\n"
       "       2     3\r\n"},
      {"costs beyond 32 bits fill their fields",
       {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax},
       {1, 2, 3},
       "       1 >   1  2  3 6442450941\r\n"
       "       1 6442450941\r\n"
       "       2 >   1  3  2 6442450941\r\n"
       "       2 6442450941\r\n"},
      {"the most negative entries",
       {0, kMin, kMin, kMin, 0, kMin, kMin, kMin, 0},
       {1, 2, 3},
       "       1 >   1  2  3 -6442450944\r\n"
       "       1 -6442450944\r\n"
       "       2 >   1  3  2 -6442450944\r\n"
       "       2 -6442450944\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EnumerationRun run = Plain(MatrixOf(3, c.rows), 3);
    EXPECT_EQ(run.list, c.list);
    EXPECT_EQ(RecordTour(run.state), c.tour);
  }
}

TEST(EnumeratRecordLine, CounterAndCostStayApart) {
  struct Case {
    std::int64_t counter, cost;
    const char* line;
  };
  const Case cases[] = {
      {1, 10, "       1    10"},  // both fit their fields
      {1, 120000, "       1 120000"},  // the cost fills its 6
      {1, -32768, "       1 -32768"},
      {123456789, 5, "123456789     5"},  // the counter widens, the cost has room
      {6227020800, -42949672960, "6227020800 -42949672960"},
  };
  scratch::ScratchDir dir;
  const std::string path = dir.Path("lines.lst");
  {
    TextWriter list(path, "list file", TextWriter::Mode::Create);
    for (const Case& c : cases) WriteRecordLine(list, c.counter, c.cost);
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.line);
  EXPECT_EQ(scratch::CrLfLines(scratch::ReadFile(path)), expected);
}

// The cost of t, summed independently of the enumeration.
std::int64_t CostOf(const DistanceMatrix& m, const std::vector<int>& t) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < t.size(); ++i) sum += m(t[i], t[(i + 1) % t.size()]);
  return sum;
}

TEST_F(EnumeratPlainTest, RecordIsTheFirstOptimalTourOfBruteForce) {
  struct Range {
    int lo, hi;
  };
  const Range ranges[] = {{0, 1000}, {0, 2}, {-32768, 32767}, {-(1 << 30), 1 << 30}};
  for (int n = 3; n <= 9; ++n) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " entries " << r.lo << ".." << r.hi);
      const DistanceMatrix m = RandomMatrix(n, r.lo, r.hi, static_cast<std::uint32_t>(n * 1000 + r.hi));
      // Every order of 2..n after node 1, by the standard library.
      std::vector<int> t(static_cast<std::size_t>(n));
      std::iota(t.begin(), t.end(), 1);
      std::int64_t best = std::numeric_limits<std::int64_t>::max();
      int optimal_tours = 0;
      do {
        const std::int64_t c = CostOf(m, t);
        if (c < best) {
          best = c;
          optimal_tours = 0;
        }
        if (c == best) ++optimal_tours;
      } while (std::next_permutation(t.begin() + 1, t.end()));

      Enumeration start = StartEnumeration(m, n);
      start.per_tour_listing = true;  // to see the generation order
      const EnumerationRun run = Plain(start);
      EXPECT_EQ(run.state.record_cost, best);
      EXPECT_EQ(CostOf(m, RecordTour(run.state)), best);
      const std::vector<ListedTour> listed = PerTourLines(run.list, n);
      auto first = std::find_if(listed.begin(), listed.end(), [&](const ListedTour& l) { return l.cost == best; });
      ASSERT_NE(first, listed.end());
      EXPECT_EQ(first->nodes, RecordTour(run.state));
      int lines_at_best = 0;
      for (const auto& [counter, cost] : RecordLines(run.list)) lines_at_best += cost == best;
      EXPECT_EQ(lines_at_best, optimal_tours);
    }
  }
}

}  // namespace
}  // namespace tsp::test
