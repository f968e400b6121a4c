/*
 * Collects run costs into a temporary data file and has gnuplot draw them as a scatter of costs
 * above a histogram. Add merges equal costs within a group of runs; EndGroup turns the group into
 * text rows, and FlushPending writes them out. Draw finishes the data, builds the script from the
 * gathered minimum, maximum and run count, and copies gnuplot's temporary picture to the plot
 * file. A failed data write is remembered until Draw reports it. The destructor removes the data
 * file, so drawing must come before that.
 */
#include "workbench/batch/experiment_plot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "common/io_error.h"
#include "common/text_writer.h"
#include "platform/gnuplot.h"

namespace tsp {
namespace {

constexpr int kHistogramBins = 40;

// The drawn picture into the plot file: a device (/dev/null) is written
// directly, any other name replaced only by the whole picture.
void CopyPicture(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw IoError(IoCodeFromErrno(errno, false), "reading the drawn picture " + from);
  // Closes the picture on the throws below too, and when opening the plot file fails.
  struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } closed{in};
  struct stat st {};
  const bool device = ::stat(to.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  TextWriter out(to, "plot file", device ? TextWriter::Mode::Create : TextWriter::Mode::Replace);
  char buffer[1 << 14];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw IoError(IoCodeFromErrno(errno, false), "reading the drawn picture " + from);
    if (got == 0) break;
    out.Write(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
  out.Close();
}

}  // namespace

std::optional<std::string> PlotNameFault(const std::string& name) {
  if (name.empty()) return "option --plot needs a file name";
  if (name.find_first_of("\r\n") != std::string::npos) return "option --plot needs a file name without a line end";
  return std::nullopt;
}

std::string PlotScript(const PlotRequest& r) {
  const std::int64_t span = std::max<std::int64_t>(1, r.max_cost - r.min_cost);
  // Rounded up so that about 40 bins cover the span: costs 1000 to 1100 give span 100 and bin 3.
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
  s += "     " + data + " using 1:3 with steps lw 2 lc rgb '#c0392b' title 'best so far'";
  if (r.optimum) {
    s += ", \\\n     " + std::to_string(*r.optimum) + " with lines dt 2 lw 2 lc rgb '#2e8b57' title " +
         GnuplotQuoted("known optimum " + std::to_string(*r.optimum));
  }
  s += "\n";
  s += "set xlabel 'final cost (local optimum)'\nset ylabel 'runs'\n";
  // Drops the fixed ranges set for the upper plot, which would otherwise carry over to the
  // histogram.
  s += "set autoscale\n";
  // With a single cost the bin is 1 and its box is centred half a unit above the cost, so this
  // range leaves 1.5 units on either side.
  if (r.min_cost == r.max_cost) s += "set xrange [" + lo + ":" + std::to_string(r.max_cost + 2) + "]\n";
  s += "set style fill solid 0.6 border -1\n";
  // Above the boxes, so a tall bin never hides the legend.
  s += "set key opaque\n";
  // The .0 makes gnuplot calculate in floating point; as integers, bin / 2 would lose its half for
  // an odd bin.
  s += "bin = " + std::to_string(bin) + ".0\n";
  s += "set boxwidth bin * 0.9\n";
  // Cost 1000 with bin 3 falls at 3 * 333 + 1.5 = 1000.5. Column 4, the number of runs behind a
  // row, is the weight summed per bin, so merged rows still count in full.
  s += "plot " + data + " using (bin * floor($2 / bin) + bin / 2):4 smooth frequency with boxes lc rgb '#4a7ab8' "
       "title " + GnuplotQuoted("runs per bin of " + std::to_string(bin) + (bin == 1 ? " cost unit" : " cost units")) +
       "\n";
  s += "unset multiplot\nset output\n";
  return s;
}

// The group size is rounded up: 4000 runs give groups of 1, 10000 give groups of 3.
ExperimentPlot::ExperimentPlot(std::string png, std::int64_t runs_asked, std::optional<std::int64_t> optimum)
    : png_(std::move(png)),
      optimum_(optimum),
      group_runs_(std::max<std::int64_t>(1, (runs_asked + kPlotGroups - 1) / kPlotGroups)) {
  std::string name = TempFilePattern("plot-data");
  data_fd_ = mkstemp(name.data());
  if (data_fd_ < 0) throw IoError(errno == EACCES ? 5 : 3, "creating the plot data " + name);
  data_name_ = name;
}

ExperimentPlot::~ExperimentPlot() {
  if (data_fd_ >= 0) ::close(data_fd_);
  if (!data_name_.empty()) ::unlink(data_name_.c_str());
}

void ExperimentPlot::Add(std::int64_t run, std::int64_t cost) {
  // Runs must come in ascending order. With groups of 3, run 1 opens a group ending at 3 and run 4
  // closes it.
  if (run > group_end_) {
    EndGroup();
    group_end_ = run + group_runs_ - 1;
  }
  if (runs_ == 0 || cost < best_) best_ = cost;
  min_ = runs_ == 0 ? cost : std::min(min_, cost);
  max_ = runs_ == 0 ? cost : std::max(max_, cost);
  ++runs_;
  // A group holds few distinct costs: a plain search is cheap next to a run.
  for (GroupCost& g : group_) {
    if (g.cost == cost) {
      // A repeat keeps the first run's row. No step of the best line is lost, as a new lower best
      // is a cost not yet in the group.
      ++g.count;
      return;
    }
  }
  group_.push_back({run, cost, best_, 1});
}

void ExperimentPlot::EndGroup() {
  for (const GroupCost& g : group_) {
    pending_ += std::to_string(g.run) + " " + std::to_string(g.cost) + " " + std::to_string(g.best) + " " +
                std::to_string(g.count) + "\n";
  }
  group_.clear();
  if (pending_.size() > 1 << 16) FlushPending();
}

void ExperimentPlot::FlushPending() {
  // The rows are dropped even after a failure; the flag makes Draw give up rather than plot
  // incomplete data.
  if (!WriteWhole(data_fd_, pending_)) write_failed_ = true;
  pending_.clear();
}

void ExperimentPlot::FinishData() {
  EndGroup();
  FlushPending();
}

std::optional<std::string> ExperimentPlot::Draw(const std::string& title) {
  FinishData();
  if (write_failed_) return "the plot data could not be written to " + data_name_;
  // gnuplot says nothing of a failed write: it draws into a temporary file
  // and the program copies that, checking every write.
  std::string picture_name = TempFilePattern("plot-png");
  const int picture_fd = mkstemp(picture_name.data());
  if (picture_fd < 0) return "no temporary file for the picture";
  ::close(picture_fd);
  // Removes the temporary picture on return, and also when CopyPicture throws.
  struct Removed {
    const std::string& name;
    ~Removed() { ::unlink(name.c_str()); }
  } removed{picture_name};
  const std::optional<std::string> fault =
      RunGnuplot(PlotScript({picture_name, data_name_, title, min_, max_, runs_, optimum_}), "/dev/null", png_);
  if (!fault) CopyPicture(picture_name, png_);
  return fault;
}

}  // namespace tsp
