/*
 * Writes one data row per run, holding run, cost and best so far, to a temporary file and has
 * gnuplot draw the picture from it straight into the plot file. Add buffers rows and tracks the
 * cost range; FlushPending empties the buffer into the file. Draw flushes the rest first, then
 * passes the range and run count to PlotScript. The data file lives until the destructor unlinks
 * it, so Draw belongs before that.
 */
#include "workbench/experiment_plot.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "common/io_error.h"
#include "platform/gnuplot.h"

namespace tsp {
namespace {

constexpr int kHistogramBins = 40;

}  // namespace

std::optional<std::string> PlotNameFault(const std::string& name) {
  if (name.empty()) return "option --plot needs a file name";
  if (name.find_first_of("\r\n") != std::string::npos) return "option --plot needs a file name without a line end";
  return std::nullopt;
}

std::string PlotScript(const PlotRequest& r) {
  const std::int64_t span = std::max<std::int64_t>(1, r.max_cost - r.min_cost);
  // Rounded up: costs 500 to 580 give span 80 and bin 2; a single cost gives span 1 and bin 1.
  const std::int64_t bin = std::max<std::int64_t>(1, (span + kHistogramBins - 1) / kHistogramBins);
  const std::string data = GnuplotQuoted(r.data);
  std::string s;
  s += "set terminal pngcairo size " + std::to_string(kPlotWidth) + "," + std::to_string(kPlotHeight) +
       " noenhanced font ',10'\n";
  s += "set output " + GnuplotQuoted(r.png) + "\n";
  s += "set multiplot layout 2,1 title " + GnuplotQuoted(r.title) + "\n";
  s += "set grid\nset key top right\n";
  s += "set xlabel 'run'\nset ylabel 'cost'\n";
  // A range of one value would be widened by gnuplot with a warning on
  // standard error; one run or one cost gets a range of its own.
  const std::string lo = std::to_string(r.min_cost - 1), hi = std::to_string(r.max_cost + 1);
  if (r.runs <= 1) s += "set xrange [0:2]\n";
  if (r.min_cost == r.max_cost) s += "set yrange [" + lo + ":" + hi + "]\n";
  s += "plot " + data + " using 1:2 with points pt 7 ps 0.4 lc rgb '#4a7ab8' title 'final cost', \\\n";
  s += "     " + data + " using 1:3 with steps lw 2 lc rgb '#c0392b' title 'best so far'\n";
  s += "set xlabel 'final cost (local optimum)'\nset ylabel 'runs'\n";
  // Clears the ranges fixed for the upper plot, as a run range of 0 to 2 would hide the costs.
  s += "set autoscale\n";
  if (r.min_cost == r.max_cost) s += "set xrange [" + lo + ":" + std::to_string(r.max_cost + 2) + "]\n";
  s += "set style fill solid 0.6 border -1\n";
  s += "bin = " + std::to_string(bin) + ".0\n";
  s += "set boxwidth bin * 0.9\n";
  // Each row weighs 1, and smooth frequency sums the rows with equal x. Cost 503 with bin 2 lands
  // at 2 * 251 + 1 = 503, the middle of 502 to 504.
  s += "plot " + data + " using (bin * floor($2 / bin) + bin / 2):(1) smooth frequency with boxes lc rgb '#4a7ab8' "
       "title 'runs per cost'\n";
  s += "unset multiplot\nset output\n";
  return s;
}

ExperimentPlot::ExperimentPlot(std::string png) : png_(std::move(png)) {
  std::string name = TempFilePattern("plot-data");
  // mkstemp fills in the pattern in place, so name is the real file name afterwards.
  data_fd_ = mkstemp(name.data());
  if (data_fd_ < 0) throw IoError(errno == EACCES ? 5 : 3, "creating the plot data " + name);
  data_name_ = name;
}

ExperimentPlot::~ExperimentPlot() {
  if (data_fd_ >= 0) ::close(data_fd_);
  if (!data_name_.empty()) ::unlink(data_name_.c_str());
}

void ExperimentPlot::Add(std::int64_t run, std::int64_t cost) {
  if (runs_ == 0 || cost < best_) best_ = cost;
  min_ = runs_ == 0 ? cost : std::min(min_, cost);
  max_ = runs_ == 0 ? cost : std::max(max_, cost);
  ++runs_;
  pending_ += std::to_string(run) + " " + std::to_string(cost) + " " + std::to_string(best_) + "\n";
  if (pending_.size() > 1 << 16) FlushPending();
}

void ExperimentPlot::FlushPending() {
  // A failed write is kept in the flag, since Add returns nothing; Draw then reports it.
  if (!WriteWhole(data_fd_, pending_)) write_failed_ = true;
  pending_.clear();
}

std::optional<std::string> ExperimentPlot::Draw(const std::string& title) {
  FlushPending();
  if (write_failed_) return "the plot data could not be written to " + data_name_;
  return RunGnuplot(PlotScript({png_, data_name_, title, min_, max_, runs_}), "/dev/null", png_);
}

}  // namespace tsp
