/*
 * Gathers the final costs of a batch one at a time and turns the figures into text: the closing
 * summary and a progress line. OptimaStatistics keeps running totals instead of the costs, so its
 * memory does not grow with the runs. SummaryLines and ProgressLine build their text from their
 * arguments alone and share the rate calculation.
 */
#include "workbench/batch/batch_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tsp {
namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

double RunsPerSecond(std::int64_t runs, double seconds) {
  // Zero elapsed time gives rate 0, not a division by zero; ProgressLine then omits the time left.
  return seconds > 0.0 ? static_cast<double>(runs) / seconds : 0.0;
}

}  // namespace

void OptimaStatistics::Add(std::int64_t cost) {
  ++runs;
  if (cost < best) {
    best = cost;
    // A new best restarts the count at 0, and the test below then counts this run as the first.
    best_count = 0;
  }
  if (cost == best) ++best_count;
  const double x = static_cast<double>(cost);
  // Delta is taken against the old mean, the second factor of m2 against the new one, so the order
  // matters. Costs 10 and 14 give delta 4, mean 12, m2 8 and spread 2.83.
  const double delta = x - mean;
  mean += delta / static_cast<double>(runs);
  m2 += delta * (x - mean);
}

double OptimaStatistics::Spread() const { return runs > 1 ? std::sqrt(m2 / static_cast<double>(runs - 1)) : 0.0; }

std::vector<std::string> SummaryLines(const BatchSummary& s) {
  const OptimaStatistics& o = s.optima;
  std::vector<std::string> lines;
  std::string head = s.program + ": " + std::to_string(o.runs) + " runs";
  if (o.runs < s.runs_asked) head += " of " + std::to_string(s.runs_asked) + " (stopped)";
  head += " in " + Fixed(s.seconds, 2) + " s on " + std::to_string(s.threads) +
          (s.threads == 1 ? " thread, " : " threads, ") + Fixed(RunsPerSecond(o.runs, s.seconds), 1) +
          " runs per second";
  lines.push_back(head);
  lines.push_back("best cost " + std::to_string(o.best) + ", reached by " + std::to_string(o.best_count) + " of " +
                  std::to_string(o.runs) + " runs");
  lines.push_back("local optima: mean " + Fixed(o.mean, 2) + ", spread (standard deviation) " + Fixed(o.Spread(), 2));
  if (s.optimum) {
    const double optimum = static_cast<double>(*s.optimum);
    auto gap = [&](double cost) { return Fixed(100.0 * (cost - optimum) / optimum, 2) + " %"; };
    lines.push_back("gap to the optimum " + std::to_string(*s.optimum) + ": best " +
                    gap(static_cast<double>(o.best)) + ", mean " + gap(o.mean));
  }
  lines.push_back("seed " + std::to_string(s.seed));
  return lines;
}

std::string ProgressLine(std::int64_t done, std::int64_t total, std::int64_t best, double seconds) {
  constexpr int kBarWidth = 24;
  const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  // Half of the runs done fills 12 of 24 places; the clamp keeps both append counts from going
  // negative.
  const int filled = std::clamp(static_cast<int>(part * kBarWidth), 0, kBarWidth);
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(done) + "/" + std::to_string(total);
  if (done > 0) line += "  best " + std::to_string(best);
  const double rate = RunsPerSecond(done, seconds);
  line += "  " + Fixed(rate, 1) + " runs/s";
  if (rate > 0.0) line += "  " + Fixed(static_cast<double>(total - done) / rate, 0) + " s left";
  return line;
}

}  // namespace tsp
