/*
 * Turns node positions into whole numbers and writes matrices, positions and tours as text files.
 * ToWholePositions prepares the coordinates and range that WriteXyFile puts out, so it runs first,
 * with the same n. The TSPLIB writers take their data as it is, without that scaling. Each writer
 * opens a TextWriter in Replace mode, writes its lines in file order and calls Close last. Nodes
 * count from 1 throughout.
 */
#include "tspconv/writers.h"

#include <cmath>
#include <limits>

#include "common/coordinates.h"
#include "common/text_writer.h"
#include "platform/number_format.h"
#include "tspconv/conversion_error.h"

namespace tsp {

namespace {

// A position as TSPLIB text: whole numbers bare, others with six decimals.
std::string PositionText(double v) {
  // The bound keeps the cast within 64 bits; larger whole values take the six-decimal form below.
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return FormatInt(static_cast<std::int64_t>(v));
  return FormatFixed(v, 0, 6);
}

}  // namespace

WholePositions ToWholePositions(const std::vector<Point>& points, int n) {
  WholePositions p;
  p.x.assign(static_cast<std::size_t>(n) + 1, 0);
  p.y.assign(static_cast<std::size_t>(n) + 1, 0);
  // With no nodes the minima and maxima would stay infinite and the span check below would throw.
  if (n < 1) return p;
  double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
  double max_x = -min_x, max_y = -min_x;
  bool whole = true;
  for (int v = 1; v <= n; ++v) {
    // Checked before the comparisons, since std::min and std::max would pass over a NaN here
    // unnoticed.
    if (!std::isfinite(points[v].x) || !std::isfinite(points[v].y))
      throw ConversionError("node " + FormatInt(v) + " has no finite position");
    min_x = std::min(min_x, points[v].x);
    max_x = std::max(max_x, points[v].x);
    min_y = std::min(min_y, points[v].y);
    max_y = std::max(max_y, points[v].y);
    // One fractional coordinate is enough to have all nodes scaled.
    whole = whole && points[v].x == std::trunc(points[v].x) && points[v].y == std::trunc(points[v].y);
  }
  const double span = std::max(max_x - min_x, max_y - min_y);
  // Beyond a double the scale would be 0 and every position undefined.
  if (!std::isfinite(span))
    throw ConversionError("the positions lie too far apart for any scale to bring them into 0.." +
                          FormatInt(kScaledRange));
  const bool keep = whole && span <= kLargestXyRange;
  // Fractional positions with x from 2.5 to 6.5 and y from 0 to 1 have span 4, so scale 250: x
  // ends at 1000, y at 250. A span of 0 must not reach the division.
  const double scale = keep || span == 0 ? 1.0 : kScaledRange / span;
  for (int v = 1; v <= n; ++v) {
    p.x[v] = static_cast<std::int64_t>(RoundHalfAway((points[v].x - min_x) * scale));
    p.y[v] = static_cast<std::int64_t>(RoundHalfAway((points[v].y - min_y) * scale));
  }
  // The range is at least 1: the screen mapping divides by it.
  p.m = std::max(1, static_cast<int>(keep ? span : span == 0 ? 1 : kScaledRange));
  return p;
}

void WriteDistanceFile(const std::string& path, const std::string& name, const DistanceMatrix& m, int n) {
  TextWriter out(path, "data file", TextWriter::Mode::Replace);
  out.WriteLine(name);
  out.WriteLine(FormatInt(n));
  std::string line;
  for (int i = 1; i <= n; ++i) {
    line.clear();
    for (int j = 1; j <= n; ++j) AppendField(line, m(i, j), 0);
    out.WriteLine(line);
  }
  out.Close();
}

void WriteXyFile(const std::string& path, const WholePositions& p, int n) {
  TextWriter out(path, "xy file", TextWriter::Mode::Replace);
  out.WriteLine(XyHeadLine(n, p.m));
  for (int v = 1; v <= n; ++v) out.WriteLine(XyNodeLine(p.x[v], p.y[v]));
  out.Close();
}

void WriteTsplibProblem(const std::string& path, const TsplibExport& problem) {
  const DistanceMatrix& m = *problem.matrix;
  const int n = problem.n;
  // One axis alone counts as no positions.
  const bool positions = problem.x != nullptr && problem.y != nullptr;
  TextWriter out(path, "TSPLIB file", TextWriter::Mode::Replace);
  out.WriteLine("NAME: " + problem.name);
  out.WriteLine(std::string("TYPE: ") + (IsSymmetric(m, n) ? "TSP" : "ATSP"));
  if (!problem.comment.empty()) out.WriteLine("COMMENT: " + problem.comment);
  // Has to precede the data sections: ReadTsplib refuses a section before DIMENSION.
  out.WriteLine("DIMENSION: " + FormatInt(n));
  out.WriteLine("EDGE_WEIGHT_TYPE: EXPLICIT");
  out.WriteLine("EDGE_WEIGHT_FORMAT: FULL_MATRIX");
  if (positions) out.WriteLine("DISPLAY_DATA_TYPE: TWOD_DISPLAY");
  out.WriteLine("EDGE_WEIGHT_SECTION");
  std::string line;
  for (int i = 1; i <= n; ++i) {
    line.clear();
    // Both triangles and the diagonal are written, so an asymmetric matrix keeps its two
    // directions.
    for (int j = 1; j <= n; ++j) AppendField(line, m(i, j), 0);
    out.WriteLine(line);
  }
  if (positions) {
    out.WriteLine("DISPLAY_DATA_SECTION");
    for (int v = 1; v <= n; ++v)
      out.WriteLine(FormatInt(v) + " " + PositionText((*problem.x)[v]) + " " + PositionText((*problem.y)[v]));
  }
  out.WriteLine("EOF");
  out.Close();
}

// Reads t[1] to t[n]; the return to the first node is not written as an entry.
void WriteTsplibTour(const std::string& path, const std::string& name, const Tour& t, int n) {
  TextWriter out(path, "tour file", TextWriter::Mode::Replace);
  out.WriteLine("NAME: " + name);
  out.WriteLine("TYPE: TOUR");
  out.WriteLine("DIMENSION: " + FormatInt(n));
  out.WriteLine("TOUR_SECTION");
  for (int i = 1; i <= n; ++i) out.WriteLine(FormatInt(t[i]));
  out.WriteLine("-1");
  out.WriteLine("EOF");
  out.Close();
}

}  // namespace tsp
