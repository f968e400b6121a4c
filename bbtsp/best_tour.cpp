#include "bbtsp/best_tour.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tsp {

bool TakesForbiddenCell(const DistanceMatrix& m, int n, std::int32_t infinity, const Tour& tour) {
  for (int k = 1; k <= n; ++k) {
    if (m(tour[k], tour[k == n ? 1 : k + 1]) >= infinity) return true;
  }
  return false;
}

BestTour BestTourFromStart(const DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start) {
  if (n < 2 || n > kBbtspMaxNodes || m.capacity() < n) {
    throw std::invalid_argument("branch and bound needs 2 to 50 nodes, not " + std::to_string(n));
  }
  if (start.size() < static_cast<std::size_t>(n) + 1) throw std::invalid_argument("start tour: fewer than n nodes");
  if (auto fault = TourFault(start, n)) throw std::invalid_argument("start tour: " + *fault);
  BestTour best;
  best.cost = TakesForbiddenCell(m, n, infinity, start) ? INT64_MAX : TourCost(m, start, n);
  best.next[start[n]] = static_cast<std::uint8_t>(start[1]);
  for (int k = 1; k < n; ++k) best.next[start[k]] = static_cast<std::uint8_t>(start[k + 1]);
  return best;
}

void RecordLeaf(BestTour& best, const NodeVector& working, int n, const SubProblem& sp, bool first_pair_closes,
                std::int64_t cost) {
  for (int k = 1; k <= n; ++k) best.next[k] = working[k];
  if (first_pair_closes) {
    best.next[sp.rows[1]] = sp.cols[2];
    best.next[sp.rows[2]] = sp.cols[1];
  } else {
    best.next[sp.rows[1]] = sp.cols[1];
    best.next[sp.rows[2]] = sp.cols[2];
  }
  best.cost = cost;
}

SearchResult FinishSolve(const DistanceMatrix& m, int n, const BestTour& best, std::int64_t calls, int max_depth) {
  SearchResult result;
  result.tour.assign(static_cast<std::size_t>(n) + 1, 0);
  int v = 1;
  for (int k = 1; k <= n; ++k) {
    result.tour[k] = v;
    v = best.next[v];
  }
  // With costs that are not negative this is best.cost; with negative ones
  // the bound is no longer the tour's cost, and the report must not lie.
  result.cost = TourCost(m, result.tour, n);
  result.calls = calls;
  result.max_depth = max_depth;
  return result;
}

}  // namespace tsp
