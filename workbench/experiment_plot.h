#pragma once
// The picture of a batch of runs, drawn by gnuplot: the final cost of every
// run with the best-so-far line above a histogram of the local optima.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gnuplot.h"

namespace tsp {

inline constexpr int kPlotWidth = 1000;
inline constexpr int kPlotHeight = 750;

// Why `name` cannot be the plot's file name (a line end would end the
// gnuplot string), or nothing.
std::optional<std::string> PlotNameFault(const std::string& name);

struct PlotRequest {
  std::string png;        // the picture written
  std::string data;       // lines "run final-cost best-so-far"
  std::string title;      // above both parts
  std::int64_t min_cost = 0, max_cost = 0;
  std::int64_t runs = 0;
};

// The gnuplot script of the request.
std::string PlotScript(const PlotRequest& request);

// Writes the data file's rows as the runs come, then the picture.
class ExperimentPlot {
 public:
  // Creates the data file in the temporary folder; throws IoError.
  explicit ExperimentPlot(std::string png);
  ~ExperimentPlot();
  ExperimentPlot(const ExperimentPlot&) = delete;
  ExperimentPlot& operator=(const ExperimentPlot&) = delete;

  void Add(std::int64_t run, std::int64_t cost);
  // Runs gnuplot on the data so far; the reason when it failed, else nothing.
  std::optional<std::string> Draw(const std::string& title);

 private:
  std::string png_;
  std::string data_name_;
  int data_fd_ = -1;
  std::string pending_;
  std::int64_t best_ = 0, min_ = 0, max_ = 0, runs_ = 0;
  bool write_failed_ = false;
  void FlushPending();
};

}  // namespace tsp
