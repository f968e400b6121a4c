#pragma once
// TSPLIB's edge weights: the distance functions of the coordinate types,
// to the letter of TSPLIB's definitions, and the orders in which the
// explicit formats list the matrix.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/distance_matrix.h"

namespace tsp {

enum class EdgeWeightType { Explicit, Euc2d, Ceil2d, Att, Geo, Man2d, Max2d, Euc3d, Man3d, Max3d };

enum class EdgeWeightFormat {
  FullMatrix, UpperRow, LowerRow, UpperDiagRow, LowerDiagRow, UpperCol, LowerCol, UpperDiagCol, LowerDiagCol,
};

// The type or format of a TSPLIB keyword value ("EUC_2D"), or nothing.
std::optional<EdgeWeightType> EdgeWeightTypeNamed(std::string_view name);
std::optional<EdgeWeightFormat> EdgeWeightFormatNamed(std::string_view name);
bool IsThreeDimensional(EdgeWeightType type);

// A GEO value in TSPLIB's DDD.MM (whole degrees, minutes as the
// fraction) in degrees.
double GeoDegrees(double ddd_mm);

struct Point {
  double x = 0, y = 0, z = 0;
};

// The whole-numbered distance from a to b for a coordinate type (not
// Explicit), before any range check.
double EdgeDistance(EdgeWeightType type, const Point& a, const Point& b);

// Visits the cells (i, j), 1-based, in the order the format lists them.
void ForEachListedCell(EdgeWeightFormat format, int n, const std::function<void(int i, int j)>& visit);
// How many numbers the format lists for n nodes.
long long ListedCellCount(EdgeWeightFormat format, int n);

// The n x n matrix of the format's numbers (in file order; there must be
// ListedCellCount of them), mirrored for the triangular formats, 0 on the
// diagonal.
DistanceMatrix ExplicitMatrix(EdgeWeightFormat format, int n, const std::vector<std::int32_t>& numbers);

// The n x n matrix of a coordinate type over points[1..n], 0 on the
// diagonal; a distance beyond 32 bits throws ConversionError.
DistanceMatrix CoordinateMatrix(EdgeWeightType type, int n, const std::vector<Point>& points);

}  // namespace tsp
