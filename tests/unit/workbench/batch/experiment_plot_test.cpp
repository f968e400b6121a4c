#include "workbench/batch/experiment_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace tsp {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A million runs must not mean a million rows for gnuplot: each group of
// runs gives each of its costs once, with the runs that reached it, so the
// histogram still counts every run and the best-so-far line still steps
// at the run that found each new best.
TEST(ExperimentPlot, GroupsRunsButCountsEveryRunAndEveryNewBest) {
  constexpr std::int64_t kRuns = 100000;
  ExperimentPlot plot("unused.png", kRuns, std::nullopt);
  std::mt19937 gen(3);
  std::map<std::int64_t, std::int64_t> runs_per_cost;
  std::map<std::int64_t, std::int64_t> new_best_at;  // run -> cost
  std::int64_t best = INT64_MAX;
  for (std::int64_t run = 1; run <= kRuns; ++run) {
    const std::int64_t cost = 400 + static_cast<std::int64_t>(gen() % 8) - run / 4000;
    ++runs_per_cost[cost];
    if (cost < best) new_best_at[run] = best = cost;
    plot.Add(run, cost);
  }
  plot.FinishData();
  std::ifstream data(plot.data_name());
  std::map<std::int64_t, std::int64_t> counted;
  std::int64_t rows = 0, last_run = 0, last_best = INT64_MAX;
  std::int64_t run, cost, best_so_far, count;
  while (data >> run >> cost >> best_so_far >> count) {
    ++rows;
    EXPECT_GE(run, last_run);
    EXPECT_LE(best_so_far, last_best);
    if (best_so_far < last_best) {
      EXPECT_EQ(new_best_at.at(run), best_so_far) << "run " << run;
    }
    last_run = run;
    last_best = best_so_far;
    counted[cost] += count;
  }
  EXPECT_EQ(counted, runs_per_cost);
  EXPECT_EQ(last_best, best);
  // At most 9 costs in a group (8, and the drift by one): rows by groups, not by runs.
  EXPECT_LE(rows, kPlotGroups * 9);
}

TEST(ExperimentPlot, TheScriptDrawsAKnownOptimumAndNamesTheBinWidth) {
  const PlotRequest without{"p.png", "d", "t", 400, 1200, 100, std::nullopt};
  const std::string plain = PlotScript(without);
  EXPECT_THAT(plain, HasSubstr("title 'runs per bin of 20 cost units'"));
  EXPECT_THAT(plain, Not(HasSubstr("known optimum")));

  PlotRequest with = without;
  with.optimum = 426;
  const std::string drawn = PlotScript(with);
  EXPECT_THAT(drawn, HasSubstr("426 with lines dt 2 lw 2 lc rgb '#2e8b57' title 'known optimum 426'"))
      << drawn;
  EXPECT_THAT(PlotScript({"p.png", "d", "t", 426, 440, 100, std::nullopt}), HasSubstr("'runs per bin of 1 cost unit'"));
}

}  // namespace
}  // namespace tsp
