#pragma once
// The best tour known during a solve and what a solve gives back; shared by
// the fast search and the plain reference.
#include <cstdint>

#include "bbtsp/sub_problem.h"
#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp {

struct SearchResult {
  Tour tour;                // the best tour found, beginning with node 1
  std::int64_t cost = 0;    // its cost
  std::int64_t calls = 0;   // the call counter: every sub-problem visited
  int max_depth = 0;        // the deepest nesting of calls (1 for the root)
};

// The best tour as a successor array (next[v] follows v) and its cost.
struct BestTour {
  NodeVector next{};
  std::int64_t cost = 0;
};

// The start tour as the first best tour; its cost is the first bound,
// unless it takes a cell at or above `infinity`: then any tour found
// replaces it, however dear. Throws std::invalid_argument unless
// 2 <= n <= 50 and the tour is a permutation of 1..n.
BestTour BestTourFromStart(const DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start);

// Whether the tour takes a cell at or above `infinity`.
bool TakesForbiddenCell(const DistanceMatrix& m, int n, std::int32_t infinity, const Tour& tour);

// A leaf of two open rows: the fixed edges of `working` plus the pairing of
// the two rows with the two columns that is not closing (the closing one is
// rows[1] with cols[1] when `first_pair_closes`) become the best tour.
void RecordLeaf(BestTour& best, const NodeVector& working, int n, const SubProblem& sp, bool first_pair_closes,
                std::int64_t cost);

// The tour from node 1 along best.next and its cost, recounted on the
// matrix as it stands after the solve.
SearchResult FinishSolve(const DistanceMatrix& m, int n, const BestTour& best, std::int64_t calls, int max_depth);

}  // namespace tsp
