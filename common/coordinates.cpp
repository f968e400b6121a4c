/*
 * Reads the nodes of an xy file and maps them to screen pixels. ReadCoordinates takes count and
 * range from the first line, refuses what the tables or the mapping cannot take, and settles
 * aspect ratio and drawing size before the first node, because ScreenColumn and ScreenRow need
 * them as each node is read. DrawFrame uses the same five-pixel margin, so its left and bottom
 * lines lie where x = 0 and y = 0 are mapped.
 */
#include "common/coordinates.h"

#include <cmath>

#include "common/program_exit.h"
#include "common/start_up.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

// A rounded value as a 32-bit integer: wrapped modulo 2^32, so a point far
// outside the square cannot overflow the conversion.
std::int32_t WrapToInt32(double rounded) {
  // fmod of an infinity or a NaN is NaN, and converting that to an integer is undefined, so such
  // values become 0.
  if (!std::isfinite(rounded)) return 0;
  double wrapped = std::fmod(rounded, 4294967296.0);
  // fmod keeps the sign of its argument: -1 becomes 4294967295 here, which the two casts turn back
  // into -1.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

double AspectOf(const Graphics& graphics) {
  std::uint16_t horizontal = 0, vertical = 0;
  graphics.AspectRatio(horizontal, vertical);
  return static_cast<double>(horizontal) / static_cast<double>(vertical);
}

// A coordinate rounded to a whole number; a small negative one shows as 0,
// not as "-0".
std::string WholeCoordinate(double v, int width) { return FormatFixed(RoundHalfAway(v) + 0.0, width, 0); }

}  // namespace

double StartGraphics(Platform& platform, bool exclusive_or) {
  Graphics& graphics = platform.graphics();
  const int result = platform.StartGraphics();
  if (result != 0) {
    platform.screen().Write(graphics.ErrorMessage(result));
    platform.Sound(300);
    platform.Pause(100);
    platform.NoSound();
    EndProgram(1);
  }
  if (exclusive_or) graphics.SetWriteMode(DrawMode::ExclusiveOr);
  return AspectOf(graphics);
}

// x = 0 falls on column 5 and x = m on W + 5; with m = 100 and W = 634, x = 50 gives 0.5 * 634 + 5
// = 322.
std::int16_t ScreenColumn(double x, int m, int W) {
  const double column = RoundHalfAway((x / m) * W + 5);
  return static_cast<std::int16_t>(WrapToInt32(column));
}

std::int16_t ScreenRow(double y, int m, double aspect, int H) {
  const double lift = RoundHalfAway(((y / m) * aspect) * H);
  // Rows grow downwards, so the lift is taken from H: y = 50, m = 100, aspect 0.8 and H = 400 give
  // 400 - 160 = 240. Unsigned arithmetic lets an extreme lift wrap where a signed subtraction
  // could overflow.
  const std::uint32_t row = static_cast<std::uint32_t>(H) - static_cast<std::uint32_t>(WrapToInt32(lift));
  return static_cast<std::int16_t>(row);
}

std::string CoordinateEchoLine(double x, double y, std::int16_t sx, std::int16_t sy) {
  std::string line = WholeCoordinate(x, 6);
  // A y that fills its field stays apart from x, as AppendField does.
  const std::string y_text = WholeCoordinate(y, 6);
  if (y_text.front() != ' ' && line.back() >= '0' && line.back() <= '9') line += ' ';
  line += y_text;
  // Negative pixels are echoed unsigned: -1 is written as 65535.
  AppendField(line, static_cast<std::uint16_t>(sx), 8);
  AppendField(line, static_cast<std::uint16_t>(sy), 6);
  return line;
}

std::string XyHeadLine(std::int64_t n, std::int64_t m) {
  std::string line;
  AppendInt(line, n, 5);
  AppendField(line, m, 8);
  return line;
}

std::string XyNodeLine(std::int64_t x, std::int64_t y) {
  std::string line;
  AppendInt(line, x, 6);
  line.push_back(' ');
  AppendInt(line, y, 6);
  return line;
}

Coordinates ReadCoordinates(Platform& platform, const std::string& path, CoordinateUser user, TextWriter* echo) {
  const bool workbench = user == CoordinateUser::Workbench;
  const int capacity = workbench ? kWorkbenchCoordinateCapacity : kDisplayCoordinateCapacity;
  Graphics& graphics = platform.graphics();
  TextReader in(path, "xy file");
  Coordinates c;
  c.n = static_cast<std::int16_t>(in.ReadInt());
  c.m = static_cast<std::int16_t>(in.ReadInt());
  in.SkipLine();
  if (in.AtEnd()) {
    // The "1" must be readable, so the viewer leaves graphics first.
    if (graphics.active()) platform.LeaveGraphics();
    platform.screen().Write("1");
    platform.ReportLine("The xy file " + path + " ends after its first line");
    EndProgram(kExitRefused);
  }
  // Beyond the tables, or a range that the mapping would divide by.
  if (c.n > capacity || (c.n > 0 && c.m == 0)) {
    if (graphics.active()) platform.LeaveGraphics();
    Refuse(platform, c.n > capacity ? "Too many nodes in " + path + "; at most " + FormatInt(capacity)
                                                 : "Coordinate range 0 in " + path);
  }
  if (workbench) {
    c.aspect = StartGraphics(platform, true);
    platform.LeaveGraphics();
  } else {
    c.aspect = AspectOf(graphics);
  }
  // ScreenColumn adds the 5 again, so x = m reaches MaxX: 639 gives W = 634.
  c.W = static_cast<std::int16_t>(graphics.MaxX() - 5);
  c.H = static_cast<std::int16_t>(graphics.MaxY() - 5);

  // Index 0 stays unused, and the tables get full capacity whatever n is, with zeros past the last
  // node.
  const std::size_t size = static_cast<std::size_t>(capacity) + 1;
  c.x.assign(size, 0.0);
  c.y.assign(size, 0.0);
  c.sx.assign(size, 0);
  c.sy.assign(size, 0);
  for (int v = 1; v <= c.n; ++v) {
    c.x[v] = in.ReadReal();
    c.y[v] = in.ReadReal();
    in.SkipLine();
    c.sx[v] = ScreenColumn(c.x[v], c.m, c.W);
    c.sy[v] = ScreenRow(c.y[v], c.m, c.aspect, c.H);
    if (echo != nullptr) echo->WriteLine(CoordinateEchoLine(c.x[v], c.y[v], c.sx[v], c.sy[v]));
  }
  return c;
}

void DrawFrame(Platform& platform) {
  Graphics& g = platform.graphics();
  const int max_x = g.MaxX();
  const int max_y = g.MaxY();
  g.Clear();
  g.Line(5, max_y - 5, max_x, max_y - 5);
  g.Line(5, max_y - 5, 5, 5);
  g.Line(5, 5, max_x, 5);
  g.Line(max_x, max_y - 5, max_x, 5);
}

}  // namespace tsp
