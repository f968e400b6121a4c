#pragma once
// The picture of a batch of runs, drawn by gnuplot: the final cost of every
// run with the best-so-far line above a histogram of the local optima.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gnuplot.h"

namespace tsp {

inline constexpr int kPlotWidth = 1000;
inline constexpr int kPlotHeight = 750;
// Groups of runs across the picture: more than its pixels.
inline constexpr std::int64_t kPlotGroups = 4000;

// Why `name` cannot be the plot's file name (a line end would end the
// gnuplot string), or nothing.
std::optional<std::string> PlotNameFault(const std::string& name);

struct PlotRequest {
  std::string png;        // the picture written
  std::string data;       // lines "run final-cost best-so-far runs"
  std::string title;      // above both parts
  std::int64_t min_cost = 0, max_cost = 0;
  std::int64_t runs = 0;
  std::optional<std::int64_t> optimum;  // drawn as a line when known
};

// The gnuplot script of the request.
std::string PlotScript(const PlotRequest& request);

// Writes the data file's rows as the runs come, then the picture. Runs are
// taken in groups narrower than a pixel of the picture (one run each up to
// kPlotGroups runs): each final cost of a group is one row, at the first
// run that reached it, with the number of runs that did. So the data, and
// gnuplot's memory, stay bounded by the costs met, not the runs made.
class ExperimentPlot {
 public:
  // Creates the data file in the temporary folder; throws IoError.
  ExperimentPlot(std::string png, std::int64_t runs_asked, std::optional<std::int64_t> optimum);
  ~ExperimentPlot();
  ExperimentPlot(const ExperimentPlot&) = delete;
  ExperimentPlot& operator=(const ExperimentPlot&) = delete;

  void Add(std::int64_t run, std::int64_t cost);
  // Puts every row so far into the data file (Draw does it first).
  void FinishData();
  const std::string& data_name() const { return data_name_; }
  // Runs gnuplot on the data so far into a temporary picture; the reason
  // when it failed, else nothing. Then copies the picture to the plot
  // file: a failed write there throws IoError.
  std::optional<std::string> Draw(const std::string& title);

 private:
  struct GroupCost {
    std::int64_t run, cost, best, count;
  };
  std::string png_;
  std::optional<std::int64_t> optimum_;
  std::int64_t group_runs_;
  std::string data_name_;
  int data_fd_ = -1;
  std::string pending_;
  std::vector<GroupCost> group_;  // the current group's costs, in the order met
  std::int64_t group_end_ = 0;    // the last run of the current group
  std::int64_t best_ = 0, min_ = 0, max_ = 0, runs_ = 0;
  bool write_failed_ = false;
  void EndGroup();
  void FlushPending();
};

}  // namespace tsp
