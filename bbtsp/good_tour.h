#pragma once
// A good tour found quickly, as a first bound for the 1-tree search: the
// nearest-neighbour tour improved by 2-opt and or-opt moves, then kicked by
// double bridges and improved again, keeping the cheapest. Deterministic:
// the kicks come from a fixed seed.
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

// A tour of the symmetric n-node matrix (1-based, node 1 first); it may
// take forbidden edges when few others are left.
Tour GoodTour(const DistanceMatrix& m, int n);

}  // namespace tsp
