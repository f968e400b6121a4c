#pragma once
// The files tspconv writes: the suite's distance-matrix and xy files, and
// TSPLIB problem and tour files for other solvers.
#include <cstdint>
#include <string>
#include <vector>

#include "common/distance_matrix.h"
#include "common/tour.h"
#include "tspconv/distances.h"

namespace tsp {

// The range real-valued positions are scaled to.
inline constexpr int kScaledRange = 1000;

// Positions as whole numbers from 0 to m, for the xy file.
struct WholePositions {
  int m = 1;
  std::vector<std::int64_t> x, y;  // 1-based
};

// Shifts points[1..n] so the smallest x and y are 0; whole-numbered
// positions whose span fits the range stay as they are, others are scaled
// (one factor for both axes, so the aspect is kept) to 0..1000 and rounded.
// Positions that are not finite, or so far apart that their span is not,
// throw ConversionError.
WholePositions ToWholePositions(const std::vector<Point>& points, int n);

// NAME line, the node count, then one row per line, CR LF. The file is
// written beside the old one and takes its place only when complete.
void WriteDistanceFile(const std::string& path, const std::string& name, const DistanceMatrix& m, int n);
// The xy file as scatter writes it.
void WriteXyFile(const std::string& path, const WholePositions& p, int n);

// A TSPLIB problem: EXPLICIT FULL_MATRIX, TYPE TSP or ATSP by symmetry,
// and DISPLAY_DATA_SECTION when there are positions.
struct TsplibExport {
  std::string name, comment;
  int n = 0;
  const DistanceMatrix* matrix = nullptr;
  const std::vector<double>* x = nullptr;  // 1-based; nullptr for none
  const std::vector<double>* y = nullptr;
};
void WriteTsplibProblem(const std::string& path, const TsplibExport& problem);
// A TSPLIB tour file: TOUR_SECTION with one node per line, then -1.
void WriteTsplibTour(const std::string& path, const std::string& name, const Tour& t, int n);

}  // namespace tsp
