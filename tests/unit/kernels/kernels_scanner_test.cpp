// The fast scanners against the plain scans: same move, gain and count on
// random problems of every kind the scanners treat differently, on every
// code path, one scan at a time and along whole descents.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "tests/unit/kernels/scan_oracle.h"

namespace tsp::test {
namespace {

constexpr int kWide = 1 << 30;
// The widest symmetric entries centred on 0 that 32-bit lanes take (12h < 2^31).
constexpr int kLimit32 = ((1 << 30) - 1) / 6;

const EntryRange kRanges[] = {
    {0, 1000, true},       {0, 1000, false},     // the usual problems
    {0, 9, true},          {0, 9, false},        // ties everywhere
    {0, 10922, true},      {-5461, 5461, true},  // widest spread for 16-bit lanes
    {0, 10923, true},                            // one too wide
    {0, 10922, true, true}, {0, 10923, true, true},  // sums at the 16-bit limits
    {0, 20000, true, true}, {-32768, 32767, false, true},
    {32700, 32767, true},  {-32768, -32700, true},  // narrow spread far from 0
    {-32768, 32767, true}, {-32768, 32767, false},  // sums leave 16 bits
    {30000, 32767, false},
    {-70000, 70000, true}, {-70000, 70000, false},  // beyond 16 bits
    // Past 16 bits but spread over at most 65535: the 32-bit lanes, the
    // matrix less its base.
    {40000, 105535, true},  {40000, 105535, false}, {40000, 105535, true, true},
    {1, 45348, true},       {-kWide, 65535 - kWide, false, true},
    {0, 65536, true},       {0, 65536, false, true},  // one too wide for them
    // Wider spreads: 32-bit entries, in 32-bit lanes while every sum fits.
    {0, 1000000, true},     {0, 1000000, false},  // real units
    {0, 1000000, true, true}, {0, 1000000, false, true},
    {0, 1000000000, true, false, 100000000}, {0, 1000000000, false, false, 100000000},  // wide ties
    {-kLimit32, kLimit32, true, true}, {-kLimit32 - 1, kLimit32 + 1, true, true},  // the last for 32-bit lanes
    // Entries up to 2^30 and every 32-bit entry: sums of three leave 32
    // bits, the 64-bit lanes.
    {0, kWide, true},       {0, kWide, false},
    {-kWide, kWide, true},  {-kWide, kWide, false},
    {-kWide, kWide, true, true}, {-kWide, kWide, false, true},
    {0, INT32_MAX, true},   {0, INT32_MAX, false},
    {INT32_MIN, INT32_MAX, true}, {INT32_MIN, INT32_MAX, false},
    {INT32_MIN, INT32_MAX, true, true}, {INT32_MIN, INT32_MAX, false, true},
    {INT32_MIN, INT32_MAX, true, false, 1 << 28}, {INT32_MIN, INT32_MAX, false, false, 1 << 28},
};

const ScanPath kPaths[] = {ScanPath::kFastest, ScanPath::kAvx512Bw, ScanPath::kAvx2, ScanPath::kPortable};

std::string Describe(int n, const EntryRange& range, ScanPath path) {
  return testing::PrintToString(n) + " nodes, entries " + std::to_string(range.lo) + (range.extremes ? " or " : "..") +
         std::to_string(range.hi) + (range.step > 1 ? " by " + std::to_string(range.step) : "") +
         (range.symmetric ? " symmetric" : " asymmetric") +
         (path == ScanPath::kPortable   ? ", portable"
          : path == ScanPath::kAvx2     ? ", AVX2"
          : path == ScanPath::kAvx512Bw ? ", AVX-512BW"
                                        : "");
}

// Sizes 1..40, then a few up to 100, then `also`.
std::vector<int> Sizes(std::mt19937& rng, const std::vector<int>& also) {
  std::vector<int> sizes;
  for (int n = 1; n <= 40; ++n) sizes.push_back(n);
  for (int i = 0; i < 3; ++i) sizes.push_back(std::uniform_int_distribution<int>(41, 99)(rng));
  sizes.push_back(100);
  sizes.insert(sizes.end(), also.begin(), also.end());
  return sizes;
}

template <typename Scanner, typename Reference>
void ExpectSameScans(Reference reference, std::uint32_t seed, const std::vector<int>& also = {}) {
  std::mt19937 rng(seed);
  for (const EntryRange& range : kRanges)
    for (int n : Sizes(rng, also)) {
      const DistanceMatrix m = RandomMatrix(n, range, rng);
      for (int round = 0; round < (n <= 40 ? 3 : 1); ++round) {
        const std::vector<int> next = SuccessorsOf(RandomTour(n, rng));
        std::int64_t reference_count = 5;
        const auto expected = reference(m, n, next.data(), reference_count);
        for (ScanPath path : kPaths) {
          Scanner scanner(m, n, path);
          std::int64_t count = 5;
          ASSERT_EQ(scanner.FindBestMove(next.data(), count), expected) << Describe(n, range, path);
          ASSERT_EQ(count, reference_count) << Describe(n, range, path);
        }
      }
    }
}

TEST(KernelsScanner, ThreeOptScansMatchTheReference) {
  ExpectSameScans<ThreeOptScanner>(FindBestThreeOptReference, 11);
}

TEST(KernelsScanner, TwoOptScansMatchTheReference) {
  // Where the 2-OPT scanner's rows take two vectors, four, or the table.
  ExpectSameScans<TwoOptScanner>(FindBestTwoOptReference, 12, {64, 65, 128, 129});
}

// A scanner of each path through a whole descent, so every scan sees a
// new tour.
struct Descent {
  EntryRange range;
  int n;
};
const Descent kDescents[] = {
    {{0, 1000, true}, 9}, {{0, 1000, true}, 48}, {{0, 1000, true}, 100},
    {{0, 9, true}, 48},   {{0, 1000, false}, 48}, {{-32768, 32767, true}, 48},
    {{40000, 105535, true}, 48}, {{40000, 105535, false}, 30},  // the 32-bit lanes past 16 bits
    {{0, 1000000, true}, 100}, {{0, 1000000, false}, 48},  // 32-bit entries and lanes
    {{0, 1000000000, true, false, 100000000}, 60},
    {{-kWide, kWide, true}, 40}, {{0, kWide, false}, 30}, {{-kWide, kWide, false, true}, 24},  // 64-bit lanes
    {{0, INT32_MAX, true}, 100}, {{INT32_MIN, INT32_MAX, false}, 48},
};
// Where the 2-OPT scanner's rows take two vectors, four, or the table.
const Descent kTwoOptLimits[] = {
    {{0, 1000, true}, 64},       {{0, 1000, true}, 65},       {{0, 1000, true}, 128}, {{0, 1000, true}, 129},
    {{0, 1000000, true}, 128},   {{0, 1000000, true}, 129},
};

template <typename Scanner, typename Reference>
void ExpectSameDescents(Reference reference, std::uint32_t seed, std::span<const Descent> descents = kDescents) {
  std::mt19937 rng(seed);
  for (const Descent& descent : descents) {
    const int n = descent.n;
    const DistanceMatrix m = RandomMatrix(n, descent.range, rng);
    // The fastest path, the AVX-512 one without byte permutes, and the portable one.
    const ScanPath paths[] = {ScanPath::kFastest, ScanPath::kAvx512Bw, ScanPath::kPortable};
    std::vector<std::unique_ptr<Scanner>> scanners;
    for (ScanPath path : paths) scanners.push_back(std::make_unique<Scanner>(m, n, path));
    std::vector<int> tour = RandomTour(n, rng);
    std::int64_t reference_count = 0, counts[std::size(paths)] = {};
    for (int scan = 0;; ++scan) {
      const std::vector<int> next = SuccessorsOf(tour);
      const auto expected = reference(m, n, next.data(), reference_count);
      for (std::size_t i = 0; i < std::size(paths); ++i) {
        ASSERT_EQ(scanners[i]->FindBestMove(next.data(), counts[i]), expected)
            << Describe(n, descent.range, paths[i]) << ", scan " << scan;
        if constexpr (std::is_same_v<Scanner, TwoOptScanner>) {
          ASSERT_TRUE(KeepsFreshState(*scanners[i])) << Describe(n, descent.range, paths[i]) << ", scan " << scan;
        }
      }
      if (expected.gain == 0) break;
      tour = AfterMove(TourFrom(next, n), expected);
    }
    for (std::size_t i = 0; i < std::size(paths); ++i)
      EXPECT_EQ(counts[i], reference_count) << Describe(n, descent.range, paths[i]);
  }
}

TEST(KernelsScanner, ThreeOptDescentsMatchTheReference) {
  ExpectSameDescents<ThreeOptScanner>(FindBestThreeOptReference, 21);
}

TEST(KernelsScanner, TwoOptDescentsMatchTheReference) {
  ExpectSameDescents<TwoOptScanner>(FindBestTwoOptReference, 22);
  ExpectSameDescents<TwoOptScanner>(FindBestTwoOptReference, 24, kTwoOptLimits);
}

// The 2-OPT scanner keeps the last tour's layout and updates it when the
// next tour reverses a path of it. One scanner of each path through a
// descent on each of thousands of small random problems of every entry
// range above, then through tours it did not choose: a path reversed that
// holds node 1 or is the whole tour but one node, the same tour again, a
// new tour, two reversals at once. Every move must be the reference's and
// what the scanner keeps must equal what a new scanner builds.
TEST(KernelsScanner, TwoOptScannerFollowsEveryTourItIsGiven) {
  std::mt19937 rng(23);
  for (const EntryRange& range : kRanges)
    for (int round = 0; round < 40; ++round) {
      const int n = round < 36 ? std::uniform_int_distribution<int>(4, 24)(rng)
                               : std::uniform_int_distribution<int>(25, 70)(rng);
      const DistanceMatrix m = RandomMatrix(n, range, rng);
      TwoOptScanner fastest(m, n, ScanPath::kFastest), portable(m, n, ScanPath::kPortable);
      std::vector<int> tour = RandomTour(n, rng);
      std::int64_t reference_count = 0, fastest_count = 0, portable_count = 0;
      auto expect_same = [&](const std::vector<int>& next, const std::string& what) {
        const TwoOptMove expected = FindBestTwoOptReference(m, n, next.data(), reference_count);
        EXPECT_EQ(fastest.FindBestMove(next.data(), fastest_count), expected) << Describe(n, range, ScanPath::kFastest) << what;
        EXPECT_EQ(portable.FindBestMove(next.data(), portable_count), expected) << Describe(n, range, ScanPath::kPortable) << what;
        EXPECT_TRUE(KeepsFreshState(fastest)) << Describe(n, range, ScanPath::kFastest) << what;
        EXPECT_TRUE(KeepsFreshState(portable)) << Describe(n, range, ScanPath::kPortable) << what;
        return expected;
      };
      for (int scan = 0;; ++scan) {
        const std::vector<int> next = SuccessorsOf(tour);
        const TwoOptMove expected = expect_same(next, ", descent scan " + std::to_string(scan));
        if (testing::Test::HasFailure()) return;
        if (expected.gain == 0) break;
        tour = AfterMove(TourFrom(next, n), expected);
      }
      std::uniform_int_distribution<int> position(0, n - 1);
      for (int change = 0; change < 12; ++change) {
        tour = TourFrom(SuccessorsOf(tour), n);  // from node 1
        const int kind = change % 6;
        if (kind == 0) {  // a path anywhere, node 1 in it or not
          int i = position(rng), j = position(rng);
          if (i > j) std::swap(i, j);
          std::reverse(tour.begin() + i, tour.begin() + j + 1);
        } else if (kind == 1) {  // all but node 1 (the tour the other way round), or all but the last node
          const bool first_kept = change < 6;
          std::reverse(tour.begin() + (first_kept ? 1 : 0), tour.end() - (first_kept ? 0 : 1));
        } else if (kind == 2) {  // two paths
          for (int twice = 0; twice < 2; ++twice) {
            int i = position(rng), j = position(rng);
            if (i > j) std::swap(i, j);
            std::reverse(tour.begin() + i, tour.begin() + j + 1);
          }
        } else if (kind == 3) {
          tour = RandomTour(n, rng);
        } else if (kind == 4) {  // a path of two, the smallest a 2-OPT move reverses
          const int i = std::uniform_int_distribution<int>(1, n - 2)(rng);
          std::swap(tour[i], tour[i + 1]);
        }  // kind 5: the same tour again
        expect_same(SuccessorsOf(tour), ", change " + std::to_string(change));
        if (testing::Test::HasFailure()) return;
      }
      EXPECT_EQ(fastest_count, reference_count);
      EXPECT_EQ(portable_count, reference_count);
    }
}

// A symmetric matrix too wide for 16-bit lanes is scanned on its entries
// less their low bits, and the pairs whose coarse gains come near the best
// one are checked exactly. Entries of two or four values, each with its
// low bits all 0 or all 1, push every coarse gain to the edge of its
// rounding and make many near ties, so the best pair often has a coarse
// gain short of the best coarse gain; one entry fixes how many bits are
// dropped.
TEST(KernelsScanner, TwoOptCoarseScansMatchTheReference) {
  std::mt19937 rng(41);
  for (int bits : {1, 4, 12, 17})
    for (int round = 0; round < 150; ++round) {
      const int n = std::uniform_int_distribution<int>(5, 40)(rng);
      const int unit = 1 << bits;
      const EntryRange range{0, round % 2 == 0 ? 1 : 3, true};
      DistanceMatrix m = RandomMatrix(n, range, rng);
      std::bernoulli_distribution ones(0.5);
      for (int x = 1; x <= n; ++x)
        for (int y = x + 1; y <= n; ++y) m(x, y) = m(y, x) = m(x, y) * unit + (ones(rng) ? unit - 1 : 0);
      m(1, 2) = m(2, 1) = 10922 * unit + unit - 1;  // the widest spread that drops `bits` bits
      TwoOptScanner fastest(m, n, ScanPath::kFastest), portable(m, n, ScanPath::kPortable);
      std::vector<int> tour = RandomTour(n, rng);
      for (int scan = 0;; ++scan) {
        const std::vector<int> next = SuccessorsOf(tour);
        std::int64_t count = 0;
        const TwoOptMove expected = FindBestTwoOptReference(m, n, next.data(), count);
        const std::string what = std::to_string(n) + " nodes, " + std::to_string(bits) + " bits, scan " +
                                 std::to_string(scan);
        ASSERT_EQ(fastest.FindBestMove(next.data(), count), expected) << what;
        ASSERT_EQ(portable.FindBestMove(next.data(), count), expected) << what << ", portable";
        if (expected.gain == 0) break;
        tour = AfterMove(TourFrom(next, n), expected);
      }
    }
}

// Every edge of the tour 1, 2, ..., n cheap forwards and dear backwards,
// so the turn sums grow by the whole spread at each step: the largest
// turn sums the 32-bit lanes meet (entries just inside their bound), and
// past it, where the 64-bit lanes take over; at three times the bound the
// turn sums themselves leave 32 bits.
TEST(KernelsScanner, OneWayToursMatchTheReference) {
  std::mt19937 rng(31);
  for (int n : {20, 100})
    for (auto [times, more] : {std::pair{1, 0}, {1, 1}, {3, 0}}) {
      // 12h + (4n + 32) * 2h < 2^31 for entries -h..h with turns of 2h.
      const int limit = static_cast<int>(((std::int64_t{1} << 31) - 1) / (12 + 2 * (4 * n + 32)));
      const int h = times * limit + more;
      DistanceMatrix m = RandomMatrix(n, {-h, h, false, true}, rng);
      for (int x = 1; x <= n; ++x) {
        const int y = x % n + 1;
        m(x, y) = -h;
        m(y, x) = h;
      }
      std::vector<int> tour = RandomTour(n, rng), forward(n);
      for (int i = 0; i < n; ++i) forward[i] = i + 1;
      for (const std::vector<int>& order :
           {forward, std::vector<int>(forward.rbegin(), forward.rend()), tour}) {
        const std::vector<int> next = SuccessorsOf(order);
        std::int64_t expected_count = 0;
        const ThreeOptMove three = FindBestThreeOptReference(m, n, next.data(), expected_count);
        const TwoOptMove two = FindBestTwoOptReference(m, n, next.data(), expected_count);
        for (ScanPath path : kPaths) {
          std::int64_t count = 0;
          ThreeOptScanner three_scanner(m, n, path);
          TwoOptScanner two_scanner(m, n, path);
          const EntryRange range{-h, h, false, true};
          EXPECT_EQ(three_scanner.FindBestMove(next.data(), count), three) << Describe(n, range, path);
          EXPECT_EQ(two_scanner.FindBestMove(next.data(), count), two) << Describe(n, range, path);
          EXPECT_EQ(count, expected_count) << Describe(n, range, path);
        }
      }
    }
}

}  // namespace
}  // namespace tsp::test
