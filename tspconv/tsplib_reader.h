#pragma once
// A TSPLIB file (problem or tour) as read: the keywords of its header
// and the numbers of its data sections.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tspconv/distances.h"

namespace tsp {

// Largest node count converted: a full matrix of it is a few megabytes.
inline constexpr int kTspconvMaxNodes = 1000;

struct TsplibFile {
  std::string name, comment, type;  // type upper-case: TSP, ATSP, TOUR
  int dimension = 0;
  EdgeWeightType edge_weight_type = EdgeWeightType::Explicit;
  bool edge_weight_type_given = false;  // the file names it
  std::optional<EdgeWeightFormat> edge_weight_format;
  std::vector<Point> coords;        // NODE_COORD_SECTION, 1-based; empty when absent
  std::vector<Point> display;       // DISPLAY_DATA_SECTION, 1-based; empty when absent
  std::vector<std::int32_t> weights;  // EDGE_WEIGHT_SECTION in file order
  std::vector<int> tour;            // the first tour of TOUR_SECTION, without the -1
};

// Reads a TSPLIB file. Anything it cannot take throws ConversionError
// naming the file and the line: an unknown keyword, a value that is not
// one of TSPLIB's, a section shorter than it must be (with how many
// numbers it found), a section before DIMENSION or a second one of its
// kind, a DIMENSION above kTspconvMaxNodes, GEO positions off the globe.
TsplibFile ReadTsplib(const std::string& path);

// The matrix the problem defines, from its EDGE_WEIGHT_SECTION or its
// coordinates; throws ConversionError naming `path` when it has neither,
// or when a distance does not fit in 32 bits.
DistanceMatrix TsplibMatrix(const TsplibFile& f, const std::string& path);

}  // namespace tsp
