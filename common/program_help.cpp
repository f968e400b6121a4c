/*
 * Builds the help, version and usage texts and turns a scanned command line into an early answer
 * or a usage error. AnswerBeforeStart deals with --help, --version and unknown options; a scan
 * that failed with a reason passes through it and is thrown by OptionsOrUsageError.
 */
#include "common/program_help.h"

#include "common/suite_version.h"

namespace tsp {

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::vector<std::string> WithCommonOptions(const std::string& program, std::vector<std::string> details) {
  for (std::string line : {"  --help     this text", "  --version  the suite's version",
                           "  --         ends the options: a name may then start with -", ""}) {
    // line is a new string made from each literal, so it can be moved from; the empty last one
    // sets a blank line before the reference.
    details.push_back(std::move(line));
  }
  details.push_back("See " + program + "(1) and tsp-suite(5).");
  return details;
}

std::string StartedName(int argc, char** argv, const std::string& fallback) {
  if (argc < 1 || argv[0] == nullptr) return fallback;
  std::string name = argv[0];
  // /usr/bin/prog gives prog; a name that ends in a slash leaves nothing, and the fallback is
  // used.
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.empty() ? fallback : name;
}

std::string UsageErrorLine(const std::string& program, const std::string& why) {
  return program + ": " + why + "; see " + program + " --help";
}

std::string VersionText(const std::string& program) { return program + " (tsp-suite) " TSP_SUITE_VERSION "\n"; }

std::string HelpText(const ProgramInfo& info) { return Lines(info.usage) + "\n" + Lines(info.details); }

std::optional<EarlyAnswer> AnswerBeforeStart(const ProgramInfo& info, const CommandLine& line) {
  // A missing value or a repeat is the program's own refusal, as before.
  const LeadingOptions* options = std::get_if<LeadingOptions>(&line.scan);
  if (options == nullptr) return std::nullopt;
  // The scan stops at the first of these, so --help before an unknown option answers with 0, and
  // after it with kExitUsage.
  if (options->help) return EarlyAnswer{0, HelpText(info), {}};
  if (options->version) return EarlyAnswer{0, VersionText(info.name), {}};
  if (!options->unknown.empty()) {
    return EarlyAnswer{kExitUsage, {},
                       info.name + ": unknown option " + options->unknown + " (a name after -- may start with -)\n" +
                           Lines(info.usage)};
  }
  return std::nullopt;
}

// The result refers into line, so line must outlive it. A scan that holds a reason throws first,
// which leaves std::get just the options to find.
const LeadingOptions& OptionsOrUsageError(const CommandLine& line, const std::string& program) {
  if (const std::string* why = std::get_if<std::string>(&line.scan)) EndWithUsageError(UsageErrorLine(program, *why));
  return std::get<LeadingOptions>(line.scan);
}

}  // namespace tsp
