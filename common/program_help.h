#pragma once
// --help and --version of every program, and the refusal of an option the
// program does not know: answered from the command line alone, before the
// screen is touched or a file opened.
#include <optional>
#include <string>
#include <vector>

#include "common/leading_options.h"
#include "common/program_exit.h"

namespace tsp {

struct ProgramInfo {
  std::string name;                  // "opt3"
  OptionSet options;                 // what the program's own parser knows
  std::vector<std::string> usage;    // the usage text exactly as the program prints it
  std::vector<std::string> details;  // what it does, its files, keys and options
};

// `details` followed by the options every program takes (--help,
// --version, --) and the pointer to the program's manual pages.
std::vector<std::string> WithCommonOptions(const std::string& program, std::vector<std::string> details);

// The name a program was started by (the last part of argv[0]), for its
// usage and help: an installed viewer is tsp-display. `fallback` when
// argv[0] is missing or empty.
std::string StartedName(int argc, char** argv, const std::string& fallback);

// The one line of a refused option: "opt3: --runs 0 is not a whole number
// from 1 to 1000000000000; see opt3 --help".
std::string UsageErrorLine(const std::string& program, const std::string& why);

// "opt3 (tsp-suite) 1.0.0".
std::string VersionText(const std::string& program);

// The usage, an empty line, then the details; every line ends in "\n".
std::string HelpText(const ProgramInfo& info);

struct EarlyAnswer {
  int code = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// The answer to --help, --version or an unknown option among the options
// of the command line; nothing when the program is to run.
std::optional<EarlyAnswer> AnswerBeforeStart(const ProgramInfo& info, const CommandLine& line);

// The scanned options; options the scan refused end the program with
// `program`'s usage error line.
const LeadingOptions& OptionsOrUsageError(const CommandLine& line, const std::string& program);

}  // namespace tsp
