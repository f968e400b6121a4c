#pragma once
// Random problems and tours for the scan tests, and the tour-level
// arithmetic the tests check the scans against.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/distance_matrix.h"

namespace tsp::test {

// Entries drawn uniformly from lo, lo + step, ... up to hi, or only lo and
// hi (which drives gains and partial sums to their limits); the diagonal 0.
// A step makes ties among wide entries.
struct EntryRange {
  int lo, hi;
  bool symmetric;
  bool extremes = false;
  int step = 1;
};

inline DistanceMatrix RandomMatrix(int n, EntryRange range, std::mt19937& rng) {
  DistanceMatrix m(n);
  std::uniform_int_distribution<std::int64_t> steps(0, (std::int64_t{range.hi} - range.lo) / range.step);
  std::bernoulli_distribution high(0.5);
  auto entry = [&](std::mt19937& r) {
    return range.extremes ? (high(r) ? range.hi : range.lo)
                          : static_cast<int>(range.lo + range.step * steps(r));
  };
  for (int x = 1; x <= n; ++x)
    for (int y = 1; y <= n; ++y) {
      if (x == y) continue;
      if (range.symmetric && y < x)
        m(x, y) = m(y, x);
      else
        m(x, y) = entry(rng);
    }
  return m;
}

// A random visiting order of nodes 1..n.
inline std::vector<int> RandomTour(int n, std::mt19937& rng) {
  std::vector<int> tour(n);
  for (int i = 0; i < n; ++i) tour[i] = i + 1;
  std::shuffle(tour.begin(), tour.end(), rng);
  return tour;
}

// 1-based successor array (index 0 unused).
inline std::vector<int> SuccessorsOf(const std::vector<int>& tour) {
  const int n = static_cast<int>(tour.size());
  std::vector<int> next(n + 1, 0);
  for (int i = 0; i < n; ++i) next[tour[i]] = tour[(i + 1) % n];
  return next;
}

// The tour from node 1 along next.
inline std::vector<int> TourFrom(const std::vector<int>& next, int n) {
  std::vector<int> tour;
  for (int x = 1, i = 0; i < n; ++i, x = next[x]) tour.push_back(x);
  return tour;
}

inline std::int64_t TourCost(const DistanceMatrix& m, const std::vector<int>& tour) {
  std::int64_t cost = 0;
  for (std::size_t i = 0; i < tour.size(); ++i) cost += m(tour[i], tour[(i + 1) % tour.size()]);
  return cost;
}

}  // namespace tsp::test
