#pragma once
// The plain 1-tree search: a direct transcription of the algorithm of
// SolveByOneTree, each 1-tree built afresh by Prim's method on the edge
// states, each edge of the root's elimination tried by building the 1-tree
// that holds it. Kept to check the fast search against (same calls, same
// bounds, same tour) and to measure it by. Its recursion depth follows
// the search, so it is meant for tests and benchmarks, not for the
// deepest 100-node searches.
#include "bbtsp/best_tour.h"
#include "bbtsp/search_observer.h"
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

// Same contract as SolveByOneTree (one_tree_search.h).
SearchResult SolveByOneTreeReference(const DistanceMatrix& m, int n, const Tour& start, SearchObserver& observer);

}  // namespace tsp
