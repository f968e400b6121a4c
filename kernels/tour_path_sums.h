#pragma once
// What walking a stretch of the tour backwards adds to its cost, in O(1)
// per stretch: prefix sums, by position along the tour (node 1 at position
// 0), of the backward minus the forward edge costs.
#include <cstdint>
#include <vector>

#include "common/distance_matrix.h"

namespace tsp {

// turn[q] for q = 0..positions: backward minus forward cost of the path
// from position 0 to position q, the tour taken round as often as needed.
// Summed in 64 bits; a narrower T is exact only where the caller has
// bounded every prefix (the 32-bit lanes of the fast scans).
template <typename T>
void FillTurnSums(const DistanceMatrix& m, const int* next, int positions, T* turn) {
  std::int64_t sum = 0;
  turn[0] = 0;
  for (int q = 0, x = 1; q < positions; ++q) {
    const int y = next[x];
    sum += std::int64_t{m(y, x)} - m(x, y);
    turn[q + 1] = static_cast<T>(sum);
    x = y;
  }
}

class TourPathSums {
 public:
  // `next` is the 1-based successor array of an n-node tour.
  TourPathSums(const DistanceMatrix& m, int n, const int* next) {
    if (IsSymmetric(m, n)) return;
    turn_.resize(2 * static_cast<std::size_t>(n) + 1);
    FillTurnSums(m, next, 2 * n, turn_.data());
  }
  // Backward minus forward cost of the path from position `from` to
  // position `to` (from <= to <= 2n); 0 on a symmetric matrix.
  std::int64_t TurnCost(int from, int to) const { return turn_.empty() ? 0 : turn_[to] - turn_[from]; }

 private:
  std::vector<std::int64_t> turn_;  // empty when the matrix is symmetric
};

}  // namespace tsp
