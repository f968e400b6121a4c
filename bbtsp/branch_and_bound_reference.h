#pragma once
// The plain branch and bound: a direct, recursive transcription of the
// search over ReduceMatrix, ChooseBranchCell and UndoReduction. Kept to
// check the fast search against (same calls, same choices, same tour) and
// to measure it by. Its recursion depth follows the search, so it is meant
// for tests and benchmarks, not for the deepest 50-node searches.
#include <cstdint>

#include "bbtsp/best_tour.h"
#include "bbtsp/search_observer.h"
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

// Same contract as SolveByBranchAndBound (branch_and_bound.h).
SearchResult SolveByBranchAndBoundReference(DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start,
                                            SearchObserver& observer);

}  // namespace tsp
