#include "scatter/scatter_program.h"

#include "scatter/scatter_help.h"

#include <limits>
#include <optional>

#include "common/coordinates.h"
#include "common/file_names.h"
#include "common/program_help.h"
#include "common/leading_options.h"
#include "common/program_exit.h"
#include "common/random.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

// The suite's command-line refusal, then what was wrong, so the user can
// tell which argument to mend.
[[noreturn]] void RefuseCommandLine(Platform& platform, const std::string& why) {
  platform.screen().WriteLine("napaka v ukazni vrstici");
  platform.screen().WriteLine(why);
  platform.ReportLine("scatter: " + why);
  EndProgram(kExitRefused);
}



// An optional sign and at least one digit: a whole number, however large.
bool IsWholeNumberText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::variant<std::uint8_t, std::string> ParseNodeCount(std::string_view text) {
  const std::string shown(text);
  if (!IsWholeNumberText(text)) return "node count " + shown + " is not a whole number";
  // Kept whole: a count cut to 8 bits would write another number of nodes.
  const std::optional<std::int32_t> count = ParseInt32(text);
  if (!count || *count < 0 || *count > 255) return "node count " + shown + " outside 0..255";
  return static_cast<std::uint8_t>(*count);
}

std::variant<double, std::string> ParseRange(std::string_view text) {
  const std::optional<double> range = ParseReal(text);
  if (!range) return "range " + std::string(text) + " is not a number that fits";
  // The readers keep the range in 16 bits and divide by it.
  const double rounded = RoundHalfAway(*range);
  if (rounded < 1 || rounded > kLargestXyRange)
    return "range " + std::string(text) + " outside 1.." + FormatInt(kLargestXyRange);
  return *range;
}

int RunScatter(Platform& platform, const std::vector<std::string>& args, std::uint64_t seed) {
  if (args.size() != 3) {
    for (const std::string& line : ScatterUsageLines()) platform.screen().WriteLine(line);
    return kExitUsage;
  }
  if (const std::optional<std::string> why = NameTooLongMessage(args[0] + ".xy")) RefuseCommandLine(platform, *why);
  // The count before the range, and both before the file is created: a
  // refused argument must not empty an existing file.
  const std::variant<std::uint8_t, std::string> parsed_count = ParseNodeCount(args[1]);
  if (const std::string* why = std::get_if<std::string>(&parsed_count)) RefuseCommandLine(platform, *why);
  const std::variant<double, std::string> parsed_range = ParseRange(args[2]);
  if (const std::string* why = std::get_if<std::string>(&parsed_range)) RefuseCommandLine(platform, *why);
  const int count = std::get<std::uint8_t>(parsed_count);
  const double range = std::get<double>(parsed_range);

  TextWriter out(args[0] + ".xy", "xy file", TextWriter::Mode::Create);

  const auto rounded_range = static_cast<std::int64_t>(RoundHalfAway(range));
  out.WriteLine(XyHeadLine(count, rounded_range));
  RandomReal random(seed);
  for (int i = 1; i <= count; ++i) {
    const double x = RoundHalfAway(random.Next() * range);
    const double y = RoundHalfAway(random.Next() * range);
    out.WriteLine(XyNodeLine(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)));
  }
  out.Close();
  platform.screen().WriteLine("wrote " + args[0] + ".xy: " + FormatInt(count) + (count == 1 ? " node" : " nodes") +
                              " in 0.." + FormatInt(rounded_range));
  return 0;
}

int RunScatterCommand(Platform& platform, const CommandLine& line) {
  const LeadingOptions& options = OptionsOrUsageError(line, "scatter");
  std::uint64_t seed = RandomReal::ClockSeed();
  if (options.Has("--seed")) {
    const std::string& text = options.values.at("--seed");
    const auto given = ParseBoundedUnsigned(text, 0, std::numeric_limits<std::uint64_t>::max());
    if (!given) EndWithUsageError(UsageErrorLine("scatter", "--seed " + text + " is not a whole number from 0 to 2^64 - 1"));
    seed = *given;
  }
  return RunScatter(platform, options.positional, seed);
}

}  // namespace tsp
