// The fast path against the plain enumeration: the same list file byte for
// byte, the same record, counter and screen, whatever the thread count.
#include "enumerat/fast_enumeration.h"

#include <gtest/gtest.h>

#include "enumeration_fixture.h"

namespace tsp::test {
namespace {

struct FastConfig {
  int threads;
  std::size_t kept_lines;  // small values force parts to run again
};

class EnumeratFastTest : public ::testing::Test {
 protected:
  // Runs the plain path and each configuration of the fast path from
  // `start` and expects identical results.
  void ExpectSameAsPlain(const Enumeration& start, const std::vector<FastConfig>& configs) {
    const EnumerationRun plain = RunEnumeration(start, dir_.File("plain.lst"), PlainPath);
    for (const FastConfig& config : configs) {
      SCOPED_TRACE(testing::Message() << "threads " << config.threads << ", kept lines " << config.kept_lines);
      FastEnumerationOptions options;
      options.threads = config.threads;
      options.kept_lines = config.kept_lines;
      int shown = 0;
      options.show = [&] { ++shown; };
      const EnumerationRun fast = RunEnumeration(start, dir_.File("fast.lst"), [&](Enumeration& e, EnumerationOutput& out) {
        EnumerateFast(e, out, options);
      });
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

  TempDir dir_;
};

const std::vector<FastConfig> kConfigs = {{1, 1 << 16}, {2, 1 << 16}, {5, 3}, {16, 1 << 16}};

TEST_F(EnumeratFastTest, SameListAsPlainOnRandomMatrices) {
  struct Range {
    const char* what;
    int lo, hi;
  };
  const Range ranges[] = {
      {"spread costs", 0, 1000},
      {"many ties", 0, 2},
      {"wrapping positive sums", 5000, 32767},
      {"any 16-bit entry", -32768, 32767},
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

TEST_F(EnumeratFastTest, NoTourBelowTheStartRecord) {
  // Only the edge leaving node 1 costs anything: every tour costs 32767,
  // none beats the start record and every one is a tie.
  std::vector<int> rows(64, 0);
  for (int j = 0; j < 8; ++j) rows[static_cast<std::size_t>(j)] = 32767;
  ExpectSameAsPlain(Unlisted(MatrixOf(8, rows), 8), {{4, 1 << 16}, {2, 7}});
}

TEST_F(EnumeratFastTest, CounterWrapsInLinesAndOnScreen) {
  Enumeration start = Unlisted(RandomMatrix(9, 0, 3, 9), 9);
  start.tour_counter = 2147483647 - 20000;
  ExpectSameAsPlain(start, {{4, 1 << 16}});
}

TEST(EnumeratFast, ToursOfEnumerate) {
  EXPECT_EQ(ToursOfEnumerate(1), 1u);
  EXPECT_EQ(ToursOfEnumerate(2), 1u);
  EXPECT_EQ(ToursOfEnumerate(5), 24u);
  EXPECT_EQ(ToursOfEnumerate(20), 121645100408832000u);
}

}  // namespace
}  // namespace tsp::test
