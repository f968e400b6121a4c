#include "display/tour_viewer.h"

#include <cstdint>
#include <functional>

#include "common/coordinates.h"
#include "common/solutions_file.h"
#include "common/text_reader.h"
#include "common/program_exit.h"
#include "display/display_command.h"
#include "display/display_help.h"
#include "display/tour_pictures.h"
#include "platform/keys.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

// Lines in visiting order, then the closing line. Entries that name no node
// (outside 1..n, or the 0 of a tour cut short by the end of the file) are
// passed over, so nothing is drawn from outside the tables.
void DrawViewedTour(Graphics& g, const Coordinates& c, const Tour& t, int n) {
  int first = 0, previous = 0;
  for (int i = 1; i <= n; ++i) {
    const int v = static_cast<std::uint8_t>(t[i]);  // node numbers are kept in 8 bits
    if (v < 1 || v > c.n) continue;
    if (first == 0) {
      first = v;
    } else {
      g.Line(c.sx[previous], c.sy[previous], c.sx[v], c.sy[v]);
    }
    previous = v;
  }
  if (first != 0) g.Line(c.sx[previous], c.sy[previous], c.sx[first], c.sy[first]);
}

namespace {

// Reads NAME.xy and draws each tour of NAME.sol on a cleared screen;
// `drawn(k)` follows the k-th picture and says whether to go on.
void DrawEachTour(Platform& platform, const std::string& name, const std::function<bool(int k)>& drawn) {
  const Coordinates c = ReadCoordinates(platform, name + ".xy", CoordinateUser::Display, nullptr);
  TextReader solutions(name + ".sol", "solutions file");
  // With no nodes a tour reads nothing and the file would never end.
  if (c.n > 0) {
    Tour t;
    int k = 0;
    while (!solutions.AtEndSkipping()) {
      DrawFrame(platform);
      ReadTourStream(solutions, t, c.n);
      DrawViewedTour(platform.graphics(), c, t, c.n);
      if (!drawn(++k)) return;
    }
  }
}

}  // namespace

bool WaitForNextTour(Platform& platform) {
  if (!platform.KeysTyped()) {
    platform.ReadLine(0);
    return true;
  }
  for (;;) {
    const int k = platform.ReadKey();
    if (k == kKeyEnter || k == '\n') return true;
    if (k == kKeyEscape || k == 'q' || k == 'Q') return false;
  }
}

void ShowTours(Platform& platform, const std::string& name) {
  StartGraphics(platform, false);
  DrawEachTour(platform, name, [&](int) { return WaitForNextTour(platform); });
  platform.LeaveGraphics();
}

int RunDisplay(Platform& platform, const CommandLine& line, const std::string& program) {
  const auto usage = [&](int code) {
    for (const std::string& line : DisplayUsageLines(program)) platform.screen().WriteLine(line);
    return code;
  };
  const LeadingOptions* options = std::get_if<LeadingOptions>(&line.scan);
  if (options == nullptr) return usage(kExitUsage);
  const auto command = ParseDisplayCommand(*options, program);
  if (std::holds_alternative<ShowUsage>(command)) return usage(kExitUsage);
  if (const std::string* line = std::get_if<std::string>(&command)) EndWithUsageError(*line);
  const DisplayCommand& c = std::get<DisplayCommand>(command);
  if (c.output != DisplayOutput::Screen) return WriteTourPictures(platform, c);
  ShowTours(platform, c.name);
  return 0;
}

}  // namespace tsp
