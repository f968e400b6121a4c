/*
 * Feeds each logged run of a batch to the summary statistics, an optional CSV file and an optional
 * plot, and redraws one progress line on a terminal. The listener from Listener() carries the runs
 * in through Log and the progress counts through Progress. Finish belongs after the last run,
 * since it closes the CSV file; DrawPlot then draws from the runs the plot has gathered.
 */
#include "workbench/batch/batch_outputs.h"

#include <unistd.h>

#include "platform/fd_io.h"

namespace tsp {

BatchOutputs::BatchOutputs(const std::string& csv, const std::string& plot, std::int64_t runs,
                           std::optional<std::int64_t> optimum)
    : runs_(runs), progress_bar_(isatty(STDERR_FILENO) != 0) {
  if (!csv.empty()) {
    csv_ = std::make_unique<TextWriter>(csv, "csv file", TextWriter::Mode::Create);
    csv_->WriteLine("run,start,start_cost,final_cost,applied_moves,scans");
  }
  if (!plot.empty()) plot_ = std::make_unique<ExperimentPlot>(plot, runs, optimum);
}

BatchListener BatchOutputs::Listener() {
  // Both functions hold this object's address, so it must stay in place and outlive the listener.
  return BatchListener{[this](const RunRecord& r) { Log(r); },
                       [this](std::int64_t done, std::int64_t best) { Progress(done, best); }};
}

void BatchOutputs::Log(const RunRecord& r) {
  const Descent& d = r.descent;
  optima_.Add(d.cost);
  if (csv_) {
    csv_->WriteLine(std::to_string(r.run) + "," + StartKindName(r.start) + "," + std::to_string(d.start_cost) + "," +
                    std::to_string(d.cost) + "," + std::to_string(d.applied) + "," + std::to_string(d.scans));
  }
  if (plot_) plot_->Add(r.run, d.cost);
}

void BatchOutputs::Progress(std::int64_t done, std::int64_t best) {
  if (!progress_bar_) return;
  // Appended, not "\r" + ...: GCC 12 warns falsely (-Wrestrict) on that form.
  std::string line = "\r";
  line += ProgressLine(done, runs_, best, Seconds());
  line += "\x1b[K";
  WriteAll(STDERR_FILENO, line.data(), line.size());
  bar_shown_ = true;
}

double BatchOutputs::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

const OptimaStatistics& BatchOutputs::Finish() {
  if (csv_) csv_->Close();
  // Without a drawn bar no escape codes are sent, so redirected standard error stays free of them.
  if (bar_shown_) {
    const std::string erase = "\r\x1b[K";
    WriteAll(STDERR_FILENO, erase.data(), erase.size());
    bar_shown_ = false;
  }
  return optima_;
}

std::optional<std::string> BatchOutputs::DrawPlot(const std::string& title) {
  if (!plot_) return std::nullopt;
  return plot_->Draw(title);
}

}  // namespace tsp
