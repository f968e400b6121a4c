// Tour runs on random instances, checked from the outside: the final tour
// admits no improving move of the step's neighbourhood (by brute force over
// whole tours), the reported cost is the tour's real cost, and the move
// count is scans x the per-scan count.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/tour.h"
#include "platform/number_format.h"
#include "platform/test_backend.h"
#include "tests/unit/workbench/workbench_test_support.h"
#include "workbench/frame/tour_run.h"
#include "workbench/frame/workbench_state.h"
#include "workbench/variant.h"

namespace tsp {
namespace {

using Seq = std::vector<int>;

std::int64_t CycleCost(const DistanceMatrix& m, const Seq& s) {
  std::int64_t c = 0;
  for (std::size_t i = 0; i < s.size(); ++i) c += m(s[i], s[(i + 1) % s.size()]);
  return c;
}

// The cheapest tour one move of the step can reach from t (which starts at
// node 1), costed whole, so reversed paths count as walked.
std::int64_t BestThreeOptNeighbour(const DistanceMatrix& m, const Seq& t) {
  const int n = static_cast<int>(t.size());
  auto path = [&](int from, int count) {
    Seq p;
    for (int i = 0; i < count; ++i) p.push_back(t[(from + i) % n]);
    return p;
  };
  std::int64_t best = CycleCost(m, t);
  for (int p = 0; p < n; ++p)  // a = t[p]; either reconnection of each triple
    for (int j = 2; j <= n - 3; ++j)
      for (int k = j + 2; k <= n - 1; ++k) {
        Seq p1 = path(p + 1, j - 1), p2 = path(p + j, k - j), p3 = path(p + k, n - k + 1);
        Seq kind1 = p2;
        kind1.insert(kind1.end(), p1.begin(), p1.end());
        kind1.insert(kind1.end(), p3.begin(), p3.end());
        std::reverse(p3.begin(), p3.end());
        Seq kind0 = p1;
        kind0.insert(kind0.end(), p3.begin(), p3.end());
        kind0.insert(kind0.end(), p2.begin(), p2.end());
        best = std::min({best, CycleCost(m, kind0), CycleCost(m, kind1)});
      }
  return best;
}

// 2-OPT reverses a stretch b..c that does not hold node 1 (t[0]), between
// two edges that share no node.
std::int64_t BestTwoOptNeighbour(const DistanceMatrix& m, const Seq& t) {
  const int n = static_cast<int>(t.size());
  std::int64_t best = CycleCost(m, t);
  for (int i = 0; i + 2 < n; ++i)
    for (int j = i + 2; j <= (i == 0 ? n - 2 : n - 1); ++j) {
      Seq s = t;
      std::reverse(s.begin() + i + 1, s.begin() + j + 1);
      best = std::min(best, CycleCost(m, s));
    }
  return best;
}

// Counts the scans of the real step it wraps.
class CountingStep final : public ImprovementStep {
 public:
  CountingStep(std::unique_ptr<ImprovementStep> inner, std::int64_t& scans) : inner_(std::move(inner)), scans_(scans) {}
  std::int64_t FindBestMove(const int* next, std::int64_t& move_count) override {
    ++scans_;
    return inner_->FindBestMove(next, move_count);
  }
  void ApplyMove(int* next, TourPicture* picture) override { inner_->ApplyMove(next, picture); }

 private:
  std::unique_ptr<ImprovementStep> inner_;
  std::int64_t& scans_;
};

// Random-start runs on one problem, in the text display.
struct Runs {
  Runs(const WorkbenchVariant& v, DistanceMatrix m, int n, std::uint64_t seed) : state(v, seed) {
    state.problem.matrix = std::move(m);
    state.problem.n = n;
    state.n = n;
    state.list = std::make_unique<TextWriter>(dir.Path("runs.lst"), "list file", TextWriter::Mode::Create);
    state.solutions_out = std::make_unique<TextWriter>(dir.Path("runs.sol"), "solutions file", TextWriter::Mode::Create);
    state.random_start = true;
    state.tour = IdentityTour(kWorkbenchNodes);
    state.step = std::make_unique<CountingStep>(v.make_step(state.problem.matrix, n), scans);
  }
  std::int64_t Next() {
    scans = 0;
    ++state.run_counter;
    return TourRun(tp.platform(), state);
  }
  Seq FinalTour() const { return Seq(state.tour.begin() + 1, state.tour.begin() + 1 + state.n); }

  scratch::ScratchDir dir;
  TestPlatform tp;
  std::int64_t scans = 0;
  WorkbenchState state;
};

std::int64_t PerScan(bool three_opt, int n) {
  if (three_opt) return n >= 5 ? static_cast<std::int64_t>(n) * (n - 3) * (n - 4) : 0;
  return n >= 4 ? static_cast<std::int64_t>(n) * (n - 3) / 2 : 0;
}

struct Instance {
  int n;
  bool symmetric;
  int lo, hi;  // entry range
};

const std::vector<Instance> kInstances = {
    {4, true, 1, 99},        // too small for 3-OPT, two pairs for 2-OPT
    {5, true, 1, 99},        // the smallest 3-OPT neighbourhood
    {8, true, 1, 999},
    {13, true, 1, 999},
    {13, true, -32768, 32767},  // whole 16-bit range: 32-bit gains stay exact
    {21, true, 0, 9},        // many ties
    {6, false, 1, 99},
    {12, false, 1, 999},
    {17, false, -32768, 32767},
    {30, true, 40000, 105535},           // past 16 bits, spread within: the 32-bit lanes
    {13, true, -(1 << 30), 1 << 30},     // sums and costs leave 32 bits
    {12, false, 0, 1 << 30},
    {17, false, -(1 << 30), 1 << 30},
};

void CheckRuns(const WorkbenchVariant& variant, bool three_opt) {
  std::uint64_t seed = 11;
  for (const Instance& in : kInstances) {
    for (int rep = 0; rep < 3; ++rep, ++seed) {
      SCOPED_TRACE(testing::Message() << "n " << in.n << (in.symmetric ? " symmetric" : " asymmetric") << " ["
                                      << in.lo << ", " << in.hi << "] seed " << seed);
      Runs runs(variant, RandomMatrix(in.n, in.symmetric, seed, in.lo, in.hi), in.n, seed);
      std::int64_t total = 0;
      for (int r = 0; r < 8; ++r) {
        const std::int64_t cost = runs.Next();
        Seq t = runs.FinalTour();
        ASSERT_EQ(t.front(), 1);
        ASSERT_FALSE(TourFault(runs.state.tour, in.n).has_value());
        const DistanceMatrix& m = runs.state.problem.matrix;
        EXPECT_EQ(cost, CycleCost(m, t));
        EXPECT_EQ(three_opt ? BestThreeOptNeighbour(m, t) : BestTwoOptNeighbour(m, t), CycleCost(m, t)) << "an improving move is left";
        EXPECT_EQ(runs.state.move_count, runs.scans * PerScan(three_opt, in.n));
        if (three_opt) {
          EXPECT_EQ(runs.state.applied_moves, runs.scans - 1);
          EXPECT_EQ(runs.tp.screen().RowText(20), "         " + FormatInt(runs.scans - 1, 6));
        }
        total += runs.state.move_count;
        EXPECT_EQ(runs.state.total_move_count, total);
      }
    }
  }
}

TEST(WorkbenchLocalOptimum, ThreeOptRunsEndInLocalOptimaWithTheirRealCost) { CheckRuns(Opt3Variant(), true); }

TEST(WorkbenchLocalOptimum, TwoOptRunsEndInLocalOptimaWithTheirRealCost) {
  CheckRuns(Opt2Variant(), false);
}

}  // namespace
}  // namespace tsp
