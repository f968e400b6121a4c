#pragma once
// The second exact solver, for symmetric matrices: a depth-first branch and
// bound on edges (the exclude branch before the include branch) whose bound
// is the 1-tree with node penalties improved by subgradient steps. The
// first bound is the start tour or a good tour of the search's own; edges
// that cannot lie on a cheaper tour by the root's bound are fixed out for
// the whole search.
#include <cstdint>

#include "bbtsp/best_tour.h"
#include "bbtsp/one_tree_rules.h"
#include "bbtsp/search_observer.h"
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

inline constexpr int kOneTreeMaxNodes = 100;

// Finds a cheapest tour of the symmetric n-node matrix (2 <= n <= 100) that
// avoids forbidden edges, starting from `start` (a permutation of 1..n in
// start[1..n]) whose cost is the first bound when it avoids them; only a
// strictly cheaper tour replaces it. The tour returned begins with node 1.
// The observer hears every call with its size (the nodes with fewer than
// two edges fixed in) and its bound. When no tour avoids the forbidden
// edges the result's tour is empty.
SearchResult SolveByOneTree(const DistanceMatrix& m, int n, const Tour& start, SearchObserver& observer);

}  // namespace tsp
