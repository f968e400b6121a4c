#pragma once
// A tour as a figure for a report, drawn by gnuplot: the nodes as dots,
// the tour as lines, one scale for both axes, a title naming the problem,
// the tour and its cost.
#include <string>

#include "common/coordinates.h"
#include "common/tour.h"

namespace tsp {

// The longer side of a figure in pixels; the shorter follows the nodes'
// box, so a wide problem gives a wide picture.
inline constexpr int kFigureLongSide = 800;

struct FigureRequest {
  const Coordinates& nodes;  // positions 1..n
  const Tour& tour;          // t[1..n], a permutation
  std::string heading;       // the problem's name
  std::string caption;       // "tour 3 of 21, cost 426"
  bool svg = false;          // SVG instead of PNG
  bool labels = false;       // node numbers beside the dots
};

// The gnuplot script that writes the figure to its standard output.
std::string FigureScript(const FigureRequest& request);

}  // namespace tsp
