#include "tspconv/distances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/number_format.h"
#include "tspconv/conversion_error.h"

namespace tsp {

namespace {

constexpr std::array<std::pair<std::string_view, EdgeWeightType>, 10> kTypeNames{{
    {"EXPLICIT", EdgeWeightType::Explicit},
    {"EUC_2D", EdgeWeightType::Euc2d},
    {"CEIL_2D", EdgeWeightType::Ceil2d},
    {"ATT", EdgeWeightType::Att},
    {"GEO", EdgeWeightType::Geo},
    {"MAN_2D", EdgeWeightType::Man2d},
    {"MAX_2D", EdgeWeightType::Max2d},
    {"EUC_3D", EdgeWeightType::Euc3d},
    {"MAN_3D", EdgeWeightType::Man3d},
    {"MAX_3D", EdgeWeightType::Max3d},
}};

constexpr std::array<std::pair<std::string_view, EdgeWeightFormat>, 9> kFormatNames{{
    {"FULL_MATRIX", EdgeWeightFormat::FullMatrix},
    {"UPPER_ROW", EdgeWeightFormat::UpperRow},
    {"LOWER_ROW", EdgeWeightFormat::LowerRow},
    {"UPPER_DIAG_ROW", EdgeWeightFormat::UpperDiagRow},
    {"LOWER_DIAG_ROW", EdgeWeightFormat::LowerDiagRow},
    {"UPPER_COL", EdgeWeightFormat::UpperCol},
    {"LOWER_COL", EdgeWeightFormat::LowerCol},
    {"UPPER_DIAG_COL", EdgeWeightFormat::UpperDiagCol},
    {"LOWER_DIAG_COL", EdgeWeightFormat::LowerDiagCol},
}};

// TSPLIB's nint: (int) (x + 0.5), for the non-negative values it rounds.
double Nint(double v) { return std::floor(v + 0.5); }

// TSPLIB's conversion of DDD.MM to radians, with its own value of pi.
double GeoRadians(double v) {
  constexpr double kPi = 3.141592;
  return kPi * GeoDegrees(v) / 180.0;
}

double GeoDistance(const Point& a, const Point& b) {
  constexpr double kRrr = 6378.388;
  const double lat_a = GeoRadians(a.x), lon_a = GeoRadians(a.y);
  const double lat_b = GeoRadians(b.x), lon_b = GeoRadians(b.y);
  const double q1 = std::cos(lon_a - lon_b);
  const double q2 = std::cos(lat_a - lat_b);
  const double q3 = std::cos(lat_a + lat_b);
  // Rounding can carry the cosine a hair past 1, where acos has no value.
  const double c = std::clamp(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3), -1.0, 1.0);
  return std::trunc(kRrr * std::acos(c) + 1.0);
}

// The pseudo-Euclidean distance: the root rounded, and one more when the
// rounding went down.
double AttDistance(const Point& a, const Point& b) {
  const double xd = a.x - b.x, yd = a.y - b.y;
  const double r = std::sqrt((xd * xd + yd * yd) / 10.0);
  const double t = Nint(r);
  return t < r ? t + 1 : t;
}

}  // namespace

// The whole degrees are the value truncated.
double GeoDegrees(double ddd_mm) {
  const double deg = std::trunc(ddd_mm);
  return deg + 5.0 * (ddd_mm - deg) / 3.0;
}

std::optional<EdgeWeightType> EdgeWeightTypeNamed(std::string_view name) {
  for (const auto& [text, type] : kTypeNames)
    if (text == name) return type;
  return std::nullopt;
}

std::optional<EdgeWeightFormat> EdgeWeightFormatNamed(std::string_view name) {
  for (const auto& [text, format] : kFormatNames)
    if (text == name) return format;
  return std::nullopt;
}

bool IsThreeDimensional(EdgeWeightType type) {
  return type == EdgeWeightType::Euc3d || type == EdgeWeightType::Man3d || type == EdgeWeightType::Max3d;
}

double EdgeDistance(EdgeWeightType type, const Point& a, const Point& b) {
  const double xd = std::fabs(a.x - b.x), yd = std::fabs(a.y - b.y), zd = std::fabs(a.z - b.z);
  switch (type) {
    case EdgeWeightType::Euc2d: return Nint(std::sqrt(xd * xd + yd * yd));
    case EdgeWeightType::Ceil2d: return std::ceil(std::sqrt(xd * xd + yd * yd));
    case EdgeWeightType::Att: return AttDistance(a, b);
    case EdgeWeightType::Geo: return GeoDistance(a, b);
    case EdgeWeightType::Man2d: return Nint(xd + yd);
    case EdgeWeightType::Max2d: return std::max(Nint(xd), Nint(yd));
    case EdgeWeightType::Euc3d: return Nint(std::sqrt(xd * xd + yd * yd + zd * zd));
    case EdgeWeightType::Man3d: return Nint(xd + yd + zd);
    case EdgeWeightType::Max3d: return std::max({Nint(xd), Nint(yd), Nint(zd)});
    case EdgeWeightType::Explicit: break;
  }
  return 0;
}

void ForEachListedCell(EdgeWeightFormat format, int n, const std::function<void(int i, int j)>& visit) {
  // The column formats list column by column: (i, j) for each column j.
  const auto by_columns = [&](auto rows_of) {
    for (int j = 1; j <= n; ++j) {
      const auto [from, to] = rows_of(j);
      for (int i = from; i <= to; ++i) visit(i, j);
    }
  };
  const auto by_rows = [&](auto columns_of) {
    for (int i = 1; i <= n; ++i) {
      const auto [from, to] = columns_of(i);
      for (int j = from; j <= to; ++j) visit(i, j);
    }
  };
  using Range = std::pair<int, int>;
  switch (format) {
    case EdgeWeightFormat::FullMatrix: by_rows([&](int) { return Range{1, n}; }); break;
    case EdgeWeightFormat::UpperRow: by_rows([&](int i) { return Range{i + 1, n}; }); break;
    case EdgeWeightFormat::LowerRow: by_rows([&](int i) { return Range{1, i - 1}; }); break;
    case EdgeWeightFormat::UpperDiagRow: by_rows([&](int i) { return Range{i, n}; }); break;
    case EdgeWeightFormat::LowerDiagRow: by_rows([&](int i) { return Range{1, i}; }); break;
    case EdgeWeightFormat::UpperCol: by_columns([&](int j) { return Range{1, j - 1}; }); break;
    case EdgeWeightFormat::LowerCol: by_columns([&](int j) { return Range{j + 1, n}; }); break;
    case EdgeWeightFormat::UpperDiagCol: by_columns([&](int j) { return Range{1, j}; }); break;
    case EdgeWeightFormat::LowerDiagCol: by_columns([&](int j) { return Range{j, n}; }); break;
  }
}

long long ListedCellCount(EdgeWeightFormat format, int n) {
  const long long nn = n;
  switch (format) {
    case EdgeWeightFormat::FullMatrix: return nn * nn;
    case EdgeWeightFormat::UpperRow:
    case EdgeWeightFormat::LowerRow:
    case EdgeWeightFormat::UpperCol:
    case EdgeWeightFormat::LowerCol: return nn * (nn - 1) / 2;
    default: return nn * (nn + 1) / 2;
  }
}

DistanceMatrix ExplicitMatrix(EdgeWeightFormat format, int n, const std::vector<std::int32_t>& numbers) {
  DistanceMatrix m(n);
  const bool full = format == EdgeWeightFormat::FullMatrix;
  std::size_t k = 0;
  ForEachListedCell(format, n, [&](int i, int j) {
    const std::int32_t v = k < numbers.size() ? numbers[k] : 0;
    ++k;
    m(i, j) = v;
    if (!full) m(j, i) = v;
  });
  // Tours never use the diagonal; the asymmetric files keep a sentinel there.
  for (int i = 1; i <= n; ++i) m(i, i) = 0;
  return m;
}

DistanceMatrix CoordinateMatrix(EdgeWeightType type, int n, const std::vector<Point>& points) {
  DistanceMatrix m(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (i == j) continue;
      const double d = EdgeDistance(type, points[i], points[j]);
      if (!(d >= -2147483648.0 && d <= 2147483647.0))
        throw ConversionError("the distance from node " + FormatInt(i) + " to node " + FormatInt(j) +
                              " does not fit in 32 bits");
      m(i, j) = static_cast<std::int32_t>(d);
    }
  }
  return m;
}

}  // namespace tsp
