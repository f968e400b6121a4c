#pragma once
// What a batch of runs tells its user besides the files: the figures of
// the local optima, the summary at the end and the progress bar meanwhile.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tsp {

// Best cost, how often it was reached, mean and spread of the final costs,
// gathered one run at a time.
struct OptimaStatistics {
  std::int64_t runs = 0;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int64_t best_count = 0;
  double mean = 0.0;
  double m2 = 0.0;  // sum of squared deviations from the mean (Welford)

  void Add(std::int64_t cost);
  // The standard deviation of the final costs (0 for a single run).
  double Spread() const;
};

struct BatchSummary {
  std::string program;
  std::int64_t runs_asked = 0;
  OptimaStatistics optima;
  double seconds = 0.0;
  std::uint64_t seed = 0;
  int threads = 1;
  std::optional<std::int64_t> optimum;  // --optimum: the gaps against it are shown
};

// The lines written to standard output at the end; an interrupted batch
// says how many of the runs asked for were made.
std::vector<std::string> SummaryLines(const BatchSummary& summary);

// One progress-bar line: runs done of all, best cost so far, runs per
// second and the time left, without a line end.
std::string ProgressLine(std::int64_t done, std::int64_t total, std::int64_t best, double seconds);

}  // namespace tsp
