#pragma once
// The exact solver: a depth-first branch and bound over the cost matrix
// (row and column reduction for the bound, branching on the zero cell of
// largest penalty, the include branch before the exclude branch).
#include <cstdint>

#include "bbtsp/best_tour.h"
#include "bbtsp/search_observer.h"
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

// Finds a cheapest directed tour of the n-node matrix (2 <= n <= 50, the
// diagonal at `infinity`; cells at or above it are forbidden) starting from
// `start`, whose cost is the first bound; only a strictly cheaper tour
// replaces it. The observer hears every call, as the progress lines show
// them. The matrix is only read (the search forbids cells in a copy of its
// own); the plain reference changes it in place and restores it. Iterative,
// with its frames on the heap, so no search depth can overflow the stack.
SearchResult SolveByBranchAndBound(DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start,
                                   SearchObserver& observer);

}  // namespace tsp
