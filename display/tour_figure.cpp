#include "display/tour_figure.h"

#include <algorithm>
#include <cstdio>

#include "platform/gnuplot.h"

namespace tsp {

namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

struct Bounds {
  double x0, x1, y0, y1;
};

// Widens [lo, hi] about its middle to at least `extent`.
void Widen(double& lo, double& hi, double extent) {
  const double grow = std::max(0.0, extent - (hi - lo)) / 2;
  lo -= grow;
  hi += grow;
}

// The nodes' box widened on every side by the same margin, so that no dot
// sits on the frame and both axes keep one scale. Nodes on one line (or a
// single node) still get a box a reader can see, a third of the longer
// side (or of the coordinate range) at least.
Bounds FigureBounds(const Coordinates& c) {
  Bounds b{c.x[1], c.x[1], c.y[1], c.y[1]};
  for (int i = 2; i <= c.n; ++i) {
    b.x0 = std::min(b.x0, c.x[i]);
    b.x1 = std::max(b.x1, c.x[i]);
    b.y0 = std::min(b.y0, c.y[i]);
    b.y1 = std::max(b.y1, c.y[i]);
  }
  double span = std::max(b.x1 - b.x0, b.y1 - b.y0);
  if (span <= 0) span = std::max(1, c.m);
  Widen(b.x0, b.x1, span / 3);
  Widen(b.y0, b.y1, span / 3);
  const double margin = span * 0.06;
  return {b.x0 - margin, b.x1 + margin, b.y0 - margin, b.y1 + margin};
}

// Canvas pixels around the plotted box: the title above, the tics below
// and beside it.
constexpr int kRoomAcross = 130, kRoomDown = 150, kSmallestSide = 320;

std::string CanvasSize(const Bounds& b) {
  const double ratio = (b.y1 - b.y0) / (b.x1 - b.x0);
  int width = kFigureLongSide, height = kFigureLongSide;
  if (ratio <= 1) {
    height = std::max(kSmallestSide, static_cast<int>((width - kRoomAcross) * ratio) + kRoomDown);
  } else {
    width = std::max(kSmallestSide, static_cast<int>((height - kRoomDown) / ratio) + kRoomAcross);
  }
  return std::to_string(width) + "," + std::to_string(height);
}

}  // namespace

std::string FigureScript(const FigureRequest& r) {
  const Coordinates& c = r.nodes;
  const Bounds b = FigureBounds(c);
  const std::string size = CanvasSize(b);
  std::string s;
  if (r.svg) {
    s += "set terminal svg size " + size + " noenhanced font 'sans,13' background rgb 'white'\n";
  } else {
    s += "set terminal pngcairo size " + size + " noenhanced font 'sans,11'\n";
  }
  s += "set title " + GnuplotQuoted(r.heading) + " . \"\\n\" . " + GnuplotQuoted(r.caption) + "\n";
  s += "unset key\nset size ratio -1\n";
  s += "set xrange [" + Number(b.x0) + ":" + Number(b.x1) + "]\n";
  s += "set yrange [" + Number(b.y0) + ":" + Number(b.y1) + "]\n";
  s += "set tics out nomirror\n";
  s += "$tour << EOD\n";
  for (int i = 1; i <= c.n; ++i) s += Number(c.x[r.tour[i]]) + " " + Number(c.y[r.tour[i]]) + "\n";
  s += Number(c.x[r.tour[1]]) + " " + Number(c.y[r.tour[1]]) + "\nEOD\n";
  s += "$nodes << EOD\n";
  for (int i = 1; i <= c.n; ++i) s += Number(c.x[i]) + " " + Number(c.y[i]) + " " + std::to_string(i) + "\n";
  s += "EOD\n";
  s += "plot $tour using 1:2 with lines lw 1.5 lc rgb '#4a7ab8', \\\n";
  s += "     $nodes using 1:2 with points pt 7 ps " + std::string(r.svg ? "0.6" : "1.0") + " lc rgb '#c0392b'";
  if (r.labels) s += ", \\\n     $nodes using 1:2:(stringcolumn(3)) with labels offset char 0.6,0.6 font ',9'";
  s += "\n";
  return s;
}

}  // namespace tsp
