#pragma once
// A tour: node numbers in visiting order, 1-based (element 0 unused); the
// tour closes from the last entry back to the first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/distance_matrix.h"

namespace tsp {

using Tour = std::vector<int>;

// The tour 1, 2, ..., n.
Tour IdentityTour(int n);

// Cost along the cycle, the closing edge first, in 64 bits.
std::int64_t TourCost(const DistanceMatrix& m, const Tour& t, int n);

// Why t[1..n] is not a permutation of 1..n, or nothing when it is.
std::optional<std::string> TourFault(const Tour& t, int n);

}  // namespace tsp
