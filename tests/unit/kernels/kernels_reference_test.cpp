// The plain scans against hand-checked cases and against the brute-force
// scans that carry out every move on a copy of the tour.
#include <gtest/gtest.h>

#include "tests/unit/kernels/scan_oracle.h"

namespace tsp::test {
namespace {

// The evaluations one scan of a random tour adds.
template <typename Scan>
std::int64_t CountOf(Scan scan, int n) {
  std::mt19937 rng(n);
  const DistanceMatrix m = RandomMatrix(n, {0, 9, true}, rng);
  const std::vector<int> next = SuccessorsOf(RandomTour(n, rng));
  std::int64_t count = 0;
  scan(m, n, next.data(), count);
  return count;
}

TEST(KernelsReference, EvaluationsPerScan) {
  struct Case {
    int n;
    std::int64_t three_opt, two_opt;
  };
  const Case cases[] = {
      {1, 0, 0}, {2, 0, 0}, {3, 0, 0},       // too small for any move
      {4, 0, 2},                             // 2-OPT: 1-2 with 3-4, 2-3 with 4-1
      {5, 10, 5},                            // 3-OPT: j = 2, k = 4 for each start
      {6, 36, 9}, {17, 17 * 14 * 13, 17 * 14 / 2}, {100, 100 * 97 * 96, 100 * 97 / 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountOf(FindBestThreeOptReference, c.n), c.three_opt) << "n = " << c.n;
    EXPECT_EQ(CountOf(FindBestTwoOptReference, c.n), c.two_opt) << "n = " << c.n;
  }
}

TEST(KernelsReference, ScansAddToTheCount) {
  std::mt19937 rng(1);
  const DistanceMatrix m = RandomMatrix(8, {0, 9, true}, rng);
  const std::vector<int> next = SuccessorsOf(RandomTour(8, rng));
  std::int64_t count = 1000;
  FindBestThreeOptReference(m, 8, next.data(), count);
  FindBestTwoOptReference(m, 8, next.data(), count);
  EXPECT_EQ(count, 1000 + 8 * 5 * 4 + 8 * 5 / 2);
}

// Edges 2-3 and 4-5 cost 50, all else 10: the first triple of the scan
// (a = 1, b = c = 2, d = 3, e = 4, f = 5) gains 80 in both reconnections,
// and no triple gains more.
TEST(KernelsReference, ThreeOptTieWithinATripleTakesReconnectionZero) {
  DistanceMatrix m(5);
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 5; ++y) m(x, y) = x == y ? 0 : 10;
  m(2, 3) = m(3, 2) = m(4, 5) = m(5, 4) = 50;
  const std::vector<int> next = SuccessorsOf({1, 2, 3, 4, 5});
  std::int64_t count = 0;
  EXPECT_EQ(FindBestThreeOptReference(m, 5, next.data(), count), (ThreeOptMove{1, 2, 2, 3, 4, 5, 80, 0}));
}

// Edges 1-2, 2-3 and 5-6 cost 30, all else 10: the pairs (1-2, 5-6) and
// (2-3, 5-6) both gain 40; the first met wins.
TEST(KernelsReference, TwoOptEqualGainsTakeTheFirstPair) {
  DistanceMatrix m(6);
  for (int x = 1; x <= 6; ++x)
    for (int y = 1; y <= 6; ++y) m(x, y) = x == y ? 0 : 10;
  m(1, 2) = m(2, 1) = m(2, 3) = m(3, 2) = m(5, 6) = m(6, 5) = 30;
  const std::vector<int> next = SuccessorsOf({1, 2, 3, 4, 5, 6});
  std::int64_t count = 0;
  EXPECT_EQ(FindBestTwoOptReference(m, 6, next.data(), count), (TwoOptMove{1, 2, 5, 6, 40}));
}

TEST(KernelsReference, NoGainReturnsAnEmptyMove) {
  DistanceMatrix m(7);
  for (int x = 1; x <= 7; ++x)
    for (int y = 1; y <= 7; ++y) m(x, y) = x == y ? 0 : 5;
  const std::vector<int> next = SuccessorsOf({1, 3, 5, 7, 2, 4, 6});
  std::int64_t count = 0;
  EXPECT_EQ(FindBestThreeOptReference(m, 7, next.data(), count), ThreeOptMove{});
  EXPECT_EQ(FindBestTwoOptReference(m, 7, next.data(), count), TwoOptMove{});
}

// Same move as carrying every move out, so the gains are the real cost
// changes, asymmetric matrices and entries near the 16-bit and the 32-bit
// limits included, and the scan order and tie rules are those of the loops.
TEST(KernelsReference, MatchesMovesCarriedOut) {
  const EntryRange ranges[] = {
      {0, 9, true},          {0, 9, false},          // ties everywhere
      {0, 1000, true},       {0, 1000, false},       //
      {-32768, 32767, true}, {-32768, 32767, false}, // sums leave 16 bits
      {-(1 << 30), 1 << 30, true}, {-(1 << 30), 1 << 30, false},  // sums leave 32 bits
      {-(1 << 30), 1 << 30, true, true}, {-(1 << 30), 1 << 30, false, true},
      {INT32_MIN, INT32_MAX, true, true}, {INT32_MIN, INT32_MAX, false, true},  // every 32-bit entry
  };
  std::mt19937 rng(7);
  for (const EntryRange& range : ranges)
    for (int n = 3; n <= 11; ++n)
      for (int round = 0; round < 12; ++round) {
        const DistanceMatrix m = RandomMatrix(n, range, rng);
        const std::vector<int> next = SuccessorsOf(RandomTour(n, rng));
        const std::vector<int> tour = TourFrom(next, n);
        std::int64_t count = 0;
        SCOPED_TRACE(testing::Message() << "n = " << n << ", entries " << range.lo << ".." << range.hi
                                        << (range.symmetric ? " symmetric" : " asymmetric"));
        EXPECT_EQ(FindBestThreeOptReference(m, n, next.data(), count), BruteForceThreeOpt(m, tour));
        EXPECT_EQ(FindBestTwoOptReference(m, n, next.data(), count), BruteForceTwoOpt(m, tour));
      }
}

}  // namespace
}  // namespace tsp::test
