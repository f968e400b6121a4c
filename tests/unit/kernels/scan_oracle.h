#pragma once
// Independent scans for the tests: every move of the neighbourhood is
// carried out on a copy of the tour and the real costs compared, in the
// scan order (start at node 1, then j, then k), the first strictly largest
// gain kept and reconnection 0 preferred within a triple.
#include <algorithm>
#include <vector>

#include "kernels/moves.h"
#include "tests/unit/kernels/random_instances.h"

namespace tsp::test {

// Node x steps after position p, tour taken cyclically.
inline int At(const std::vector<int>& tour, int p, int x) {
  return tour[(p + x) % tour.size()];
}

// Nodes at steps first..last after p, in order.
inline std::vector<int> Stretch(const std::vector<int>& tour, int p, int first, int last) {
  std::vector<int> out;
  for (int x = first; x <= last; ++x) out.push_back(At(tour, p, x));
  return out;
}

// The tour after the 3-OPT move that starts at position p with j and k.
inline std::vector<int> ThreeOptTour(const std::vector<int>& tour, int p, int j, int k, int kind) {
  const int n = static_cast<int>(tour.size());
  std::vector<int> p1 = Stretch(tour, p, 1, j - 1), p2 = Stretch(tour, p, j, k - 1), p3 = Stretch(tour, p, k, n);
  std::vector<int> out;
  if (kind == 0) {
    out = p1;
    out.insert(out.end(), p3.rbegin(), p3.rend());
    out.insert(out.end(), p2.begin(), p2.end());
  } else {
    out = p2;
    out.insert(out.end(), p1.begin(), p1.end());
    out.insert(out.end(), p3.begin(), p3.end());
  }
  return out;
}

// The tour after the 2-OPT move that reverses positions p+1..q.
inline std::vector<int> TwoOptTour(const std::vector<int>& tour, int p, int q) {
  std::vector<int> out = tour;
  std::reverse(out.begin() + p + 1, out.begin() + q + 1);
  return out;
}

inline ThreeOptMove BruteForceThreeOpt(const DistanceMatrix& m, const std::vector<int>& tour) {
  const int n = static_cast<int>(tour.size());
  const std::int64_t old_cost = TourCost(m, tour);
  ThreeOptMove best;
  for (int p = 0; p < n; ++p)
    for (int j = 2; j <= n - 3; ++j)
      for (int k = j + 2; k <= n - 1; ++k) {
        ThreeOptMove candidate{At(tour, p, 0), At(tour, p, 1), At(tour, p, j - 1),
                               At(tour, p, j), At(tour, p, k - 1), At(tour, p, k), 0, 0};
        for (int kind : {0, 1}) {
          const std::int64_t gain = old_cost - TourCost(m, ThreeOptTour(tour, p, j, k, kind));
          if (gain > candidate.gain) candidate.gain = gain, candidate.kind = kind;
        }
        if (candidate.gain > best.gain) best = candidate;
      }
  return best;
}

inline TwoOptMove BruteForceTwoOpt(const DistanceMatrix& m, const std::vector<int>& tour) {
  const int n = static_cast<int>(tour.size());
  const std::int64_t old_cost = TourCost(m, tour);
  TwoOptMove best;
  for (int p = 0; p <= n - 3; ++p)
    for (int q = p + 2; q <= (p == 0 ? n - 2 : n - 1); ++q) {
      const std::int64_t gain = old_cost - TourCost(m, TwoOptTour(tour, p, q));
      if (gain > best.gain)
        best = TwoOptMove{At(tour, p, 0), At(tour, p, 1), At(tour, q, 0), At(tour, q, 1), gain};
    }
  return best;
}

// Position of node v in the tour.
inline int PositionOf(const std::vector<int>& tour, int v) {
  return static_cast<int>(std::find(tour.begin(), tour.end(), v) - tour.begin());
}

// The tours after a move found by a scan.
inline std::vector<int> AfterMove(const std::vector<int>& tour, const ThreeOptMove& move) {
  const int n = static_cast<int>(tour.size());
  const int p = PositionOf(tour, move.a);
  const int j = (PositionOf(tour, move.d) - p + n) % n, k = (PositionOf(tour, move.f) - p + n) % n;
  return ThreeOptTour(tour, p, j, k, move.kind);
}
inline std::vector<int> AfterMove(const std::vector<int>& tour, const TwoOptMove& move) {
  return TwoOptTour(tour, PositionOf(tour, move.a), PositionOf(tour, move.c));
}

}  // namespace tsp::test
