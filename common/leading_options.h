#pragma once
// Options in front of a program's positional arguments. Only names a
// program knows are options; "--" ends them, so a name that starts with
// "-" can still be given after it. A command line without options means
// what it always meant.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tsp {

// The options one program knows. --help and --version are known to all.
struct OptionSet {
  std::vector<std::string_view> with_value;  // "--seed S"
  std::vector<std::string_view> flags;       // "--force", no value
  bool anywhere = false;                     // options may also follow names
};

struct LeadingOptions {
  std::map<std::string, std::string> values;  // "--seed" -> "12"; a flag -> ""
  std::vector<std::string> positional;
  bool help = false;     // --help: the scan stopped there
  bool version = false;  // --version: the scan stopped there
  std::string unknown;   // the first option nobody knows; the scan stopped there

  bool Has(const std::string& name) const { return values.count(name) != 0; }
};

// Takes the known options, each with the argument after it as its value
// when it takes one. Refused, with the reason: an option without a value,
// an option given twice.
std::variant<LeadingOptions, std::string> ParseLeadingOptions(const std::vector<std::string>& args,
                                                              const OptionSet& known);

// The same for options that all take a value.
std::variant<LeadingOptions, std::string> ParseLeadingOptions(const std::vector<std::string>& args,
                                                              const std::vector<std::string_view>& known);

// A program's command line, scanned once by the program's OptionSet and
// handed to its body.
struct CommandLine {
  std::vector<std::string> args;                   // after the program's name, as given
  std::variant<LeadingOptions, std::string> scan;  // the options and names, or why the options are refused
};

CommandLine ScanCommandLine(std::vector<std::string> args, const OptionSet& known);

// A whole number written in decimal digits only (no sign, no blanks) from
// `min` to `max`; nothing otherwise.
std::optional<std::uint64_t> ParseBoundedUnsigned(std::string_view text, std::uint64_t min, std::uint64_t max);

}  // namespace tsp
