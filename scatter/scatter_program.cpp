#include "scatter/scatter_program.h"

#include "common/program_exit.h"
#include "common/random.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

[[noreturn]] void RefuseCommandLine(Platform& platform) {
  platform.screen().WriteLine("napaka v ukazni vrstici");
  EndProgram(0);
}

}  // namespace

std::optional<std::uint8_t> ParseNodeCount(std::string_view text) {
  const std::optional<std::int32_t> count = ParseInt32(text);
  if (!count) return std::nullopt;
  return static_cast<std::uint8_t>(*count);
}

std::optional<double> ParseRange(std::string_view text) {
  const std::optional<double> range = ParseReal(text);
  if (!range) return std::nullopt;
  const double rounded = RoundHalfAway(*range);
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return range;
}

int RunScatter(Platform& platform, const std::vector<std::string>& args, std::uint64_t seed) {
  if (args.size() != 3) {
    TextScreen& screen = platform.screen();
    screen.WriteLine("USE:  scatter file #nodes range");
    screen.WriteLine();
    screen.WriteLine("  example:  scatter test 10 1000");
    return 0;
  }
  // The file is created first, so a refused count or range leaves it empty.
  TextWriter out(args[0] + ".xy", "xy file", TextWriter::Mode::Create);
  const std::optional<std::uint8_t> count = ParseNodeCount(args[1]);
  if (!count) RefuseCommandLine(platform);
  const std::optional<double> range = ParseRange(args[2]);
  if (!range) RefuseCommandLine(platform);

  std::string line;
  AppendInt(line, *count, 5);
  AppendInt(line, static_cast<std::int64_t>(RoundHalfAway(*range)), 8);
  out.WriteLine(line);
  RandomReal random(seed);
  for (int i = 1; i <= *count; ++i) {
    const double x = RoundHalfAway(random.Next() * *range);
    const double y = RoundHalfAway(random.Next() * *range);
    line.clear();
    AppendInt(line, static_cast<std::int64_t>(x), 6);
    line.push_back(' ');
    AppendInt(line, static_cast<std::int64_t>(y), 6);
    out.WriteLine(line);
  }
  out.Close();
  return 0;
}

}  // namespace tsp
