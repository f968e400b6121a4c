#pragma once
// The command line of opt3 and opt2: options in front of the four names.
// Without options it is the program's old command line, unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tsp {

struct CommandLine;

struct WorkbenchCommand {
  std::vector<std::string> names;      // none (the dialog asks) or the four files
  std::optional<std::uint64_t> seed;   // --seed; the clock when absent
  bool batch = false;                  // --runs given
  std::int64_t runs = 0;
  int threads = 0;                     // --threads; 0: one per core
  std::string csv;                     // --csv, empty when absent
  std::string plot;                    // --plot, empty when absent
  bool force = false;                  // --force: --csv and --plot may replace a file
  std::optional<std::int64_t> optimum; // --optimum: the known optimum, for the plot and the gaps
  bool wait = false;                   // --wait: wait for files another run holds
};

// The command line read from its scan, or why it is refused ("option --csv
// needs --runs", "--runs 0 is not a whole number from 1 to 1000000000000").
std::variant<WorkbenchCommand, std::string> ParseWorkbenchCommand(const CommandLine& line);

// The usage of the options, after the program's usual usage text.
std::vector<std::string> OptionsUsageLines(const std::string& program);

}  // namespace tsp
