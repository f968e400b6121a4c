#pragma once
// Where a batch's runs go besides the list and solutions files: the
// figures of the summary, the CSV file, the plot and the progress bar.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "common/text_writer.h"
#include "workbench/batch/batch_loop.h"
#include "workbench/batch/batch_report.h"
#include "workbench/batch/experiment_plot.h"

namespace tsp {

class BatchOutputs {
 public:
  // Creates the CSV file (with its header) and the plot's data when named;
  // the progress bar is drawn when standard error is a terminal. Throws
  // IoError.
  BatchOutputs(const std::string& csv, const std::string& plot, std::int64_t runs, std::optional<std::int64_t> optimum);

  // The listener that feeds them, for BatchLoop.
  BatchListener Listener();

  // After the runs: the CSV file closed, the progress bar erased. Returns
  // the figures so far.
  const OptimaStatistics& Finish();
  double Seconds() const;
  // Draws the plot when one is asked for; the reason when it failed.
  std::optional<std::string> DrawPlot(const std::string& title);

 private:
  void Log(const RunRecord& r);
  void Progress(std::int64_t done, std::int64_t best);

  std::unique_ptr<TextWriter> csv_;
  std::unique_ptr<ExperimentPlot> plot_;
  OptimaStatistics optima_;
  std::int64_t runs_;
  bool progress_bar_;
  bool bar_shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tsp
