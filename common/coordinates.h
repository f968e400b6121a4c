#pragma once
// The xy file, graphics start-up and the mapping of node positions to
// screen pixels, shared by the workbench and the tour viewer.
#include <cstdint>
#include <string>
#include <vector>

namespace tsp {

class Platform;
class TextWriter;

// Where the two users of the coordinate reader differ.
enum class CoordinateUser {
  Workbench,  // starts and leaves graphics itself, exclusive-or, echo, 100 nodes
  Display,    // graphics already on, normal mode, no echo, 200 nodes
};

inline constexpr int kWorkbenchCoordinateCapacity = 100;
inline constexpr int kDisplayCoordinateCapacity = 200;
// The largest range m an xy file holds: the readers keep it in 16 bits.
inline constexpr int kLargestXyRange = 32767;

struct Coordinates {
  int n = 0;                  // node count from line 1 (16-bit)
  int m = 0;                  // coordinate range from line 1 (16-bit)
  std::vector<double> x, y;   // 1-based
  std::vector<std::int16_t> sx, sy;  // ScreenPoint of each node, 1-based
  double aspect = 1.0;
  int W = 0, H = 0;
};

// Enters graphics mode and sets the aspect ratio; with exclusive_or the
// drawing mode becomes exclusive-or. On failure: the platform's message at
// the cursor, 300 Hz for 100 ms, exit code 1.
double StartGraphics(Platform& platform, bool exclusive_or);

// The screen pixel of (x, y) for range m, largest coordinates W + 5 and
// H + 5, in floating point in the documented order, halves rounded away
// from zero, low 16 bits kept.
std::int16_t ScreenColumn(double x, int m, int W);
std::int16_t ScreenRow(double y, int m, double aspect, int H);

// One list-file echo line: x in 6, y in 6 (rounded), sx in 8, sy in 6
// (both unsigned 16-bit).
std::string CoordinateEchoLine(double x, double y, std::int16_t sx, std::int16_t sy);

// The lines of an xy file as the suite writes it: n in 5 and m in 8, then
// per node x in 6, a blank and y in 6 (without the line end).
std::string XyHeadLine(std::int64_t n, std::int64_t m);
std::string XyNodeLine(std::int64_t x, std::int64_t y);

// Reads the xy file. The workbench passes its list file for the echo; the
// viewer passes nullptr. A file that ends after line 1 writes "1" and ends
// the program with 0.
Coordinates ReadCoordinates(Platform& platform, const std::string& path, CoordinateUser user, TextWriter* echo);

// Clears the graphics screen and draws the four frame lines.
void DrawFrame(Platform& platform);

}  // namespace tsp
