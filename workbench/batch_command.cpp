/*
 * Turns scanned command-line options into a WorkbenchCommand, or into the text of the first fault
 * met. The scan holds either its own refusal, passed on unchanged, or the options with their
 * values and the positional names. Numbers go through one bounded parser, and options that belong
 * to a batch are refused unless --runs came with them. Options not given leave the command's
 * defaults in place.
 */
#include "workbench/batch_command.h"

#include <limits>

#include "common/leading_options.h"
#include "workbench/batch/experiment_plot.h"
#include "workbench/workbench_help.h"

namespace tsp {
namespace {

// The upper bounds fit the signed types the values are cast to below: 64 bits for runs and
// optimum, int for threads.
constexpr std::uint64_t kMaxRuns = 1000000000000;
constexpr std::uint64_t kMaxThreads = 1024;
// A tour of 100 nodes at the largest 32-bit entries.
constexpr std::uint64_t kMaxOptimum = 100ULL * 2147483647ULL;

}  // namespace

std::variant<WorkbenchCommand, std::string> ParseWorkbenchCommand(const CommandLine& line) {
  if (const std::string* why = std::get_if<std::string>(&line.scan)) return *why;
  const LeadingOptions& o = std::get<LeadingOptions>(line.scan);
  WorkbenchCommand c;
  c.names = o.positional;
  // Gives the value or the refusal text. Callers check Has first, as the lookup needs the option's
  // value to be present.
  auto number = [&](const char* name, std::uint64_t min, std::uint64_t max) -> std::variant<std::uint64_t, std::string> {
    const std::string& text = o.values.at(name);
    if (auto v = ParseBoundedUnsigned(text, min, max)) return *v;
    return std::string(name) + " " + text + " is not a whole number from " + std::to_string(min) + " to " +
           std::to_string(max);
  };
  if (o.Has("--seed")) {
    const auto v = number("--seed", 0, std::numeric_limits<std::uint64_t>::max());
    if (const std::string* why = std::get_if<std::string>(&v)) return *why;
    c.seed = std::get<std::uint64_t>(v);
  }
  if (o.Has("--runs")) {
    const auto v = number("--runs", 1, kMaxRuns);
    if (const std::string* why = std::get_if<std::string>(&v)) return *why;
    c.batch = true;
    c.runs = static_cast<std::int64_t>(std::get<std::uint64_t>(v));
  }
  // This must follow the --runs step, which sets batch. --seed and --wait are absent from the
  // list, so they are accepted without a batch.
  for (const char* batch_only : {"--threads", "--csv", "--plot", "--force", "--optimum"}) {
    if (o.Has(batch_only) && !c.batch) return std::string("option ") + batch_only + " needs --runs";
  }
  if (o.Has("--threads")) {
    const auto v = number("--threads", 1, kMaxThreads);
    if (const std::string* why = std::get_if<std::string>(&v)) return *why;
    c.threads = static_cast<int>(std::get<std::uint64_t>(v));
  }
  if (o.Has("--csv")) {
    c.csv = o.values.at("--csv");
    if (c.csv.empty()) return "option --csv needs a file name";
  }
  if (o.Has("--plot")) {
    c.plot = o.values.at("--plot");
    if (auto fault = PlotNameFault(c.plot)) return *fault;
  }
  if (o.Has("--optimum")) {
    const auto v = number("--optimum", 1, kMaxOptimum);
    if (const std::string* why = std::get_if<std::string>(&v)) return *why;
    c.optimum = static_cast<std::int64_t>(std::get<std::uint64_t>(v));
  }
  c.force = o.Has("--force");
  c.wait = o.Has("--wait");
  return c;
}

std::vector<std::string> OptionsUsageLines(const std::string& program) {
  return {"      " + program + " [--wait] --seed S [listfile solfile datafile xyfile]",
          "      " + program + " --runs N [--seed S] [--threads K] [--csv FILE] [--plot FILE.png]",
          "           [--optimum C] [--force] [--wait] listfile solfile datafile xyfile"};
}

}  // namespace tsp
