#pragma once
// What the fast 1-tree search and its plain reference share: the edge
// states, the fixed-point scale of the penalties, the subgradient step
// schedule and the first bound. Both follow these to the letter, so they
// make the same calls in the same order.
#include <cstdint>
#include <utility>
#include <vector>

#include "common/distance_matrix.h"
#include "common/tour.h"

namespace tsp::one_tree {

enum class Edge : std::int8_t { kFree, kIn, kOut };

inline constexpr std::int64_t kNoBound = INT64_MAX;
// Entries at or above this forbid the edge: no tour takes it.
inline constexpr std::int32_t kForbidden = 1073741823;

// How long a call's ascent runs: at most `steps` trees, the step factor
// halved after `patience` trees in a row that did not raise the bound.
// The root's ascent is long and patient: on clustered points the penalties
// must grow far before the bound comes near the optimum. A child starts
// from its parent's penalties and needs only a short one.
struct Schedule {
  int steps;
  int patience;
};
inline constexpr Schedule kRootAscent{3000, 100};
inline constexpr Schedule kChildAscent{50, 5};
// Penalties are whole multiples of 1/kScale of a cost unit: fine enough for
// small costs, and every bound stays an exact whole number.
inline constexpr std::int64_t kScale = 64;

// The cost of a tour is whole, so a bound in 1/kScale units rounds up.
inline std::int64_t WholeBound(std::int64_t value) { return value / kScale + (value % kScale > 0 ? 1 : 0); }

// One call's ascent: the best bound so far and the step schedule. The
// factor halves after `patience` trees in a row that did not raise the
// bound; a step aims at the best tour's cost, or at a guess when that is
// far off.
struct Ascent {
  int patience;
  std::int64_t bound = -kNoBound;  // the best whole bound so far
  std::int64_t best_value = 0;     // the value of the tree that gave it
  double lambda = 2.0;
  int since_better = 0;

  // Takes the next tree's value: true when it gives the best bound so far
  // (a higher whole bound, or the same from a higher value).
  bool Take(std::int64_t value);
  // The step in 1/kScale units for a tree of `value` whose degrees are off
  // by a squared `norm` (> 0) from 2, below a best tour of `best_cost`.
  std::int64_t Step(std::int64_t value, std::int64_t best_cost, int n, std::int64_t norm) const;
  // Moves each penalty by the step times its node's degree less 2; false
  // when every degree is 2 (the tree is a tour).
  template <typename Degrees, typename Penalties>
  bool Move(const Degrees& degree, int n, std::int64_t value, std::int64_t best_cost, Penalties& pi) const {
    std::int64_t norm = 0;
    for (int v = 1; v <= n; ++v) norm += std::int64_t{degree[v] - 2} * (degree[v] - 2);
    if (norm == 0) return false;
    const std::int64_t size = Step(value, best_cost, n, norm);
    for (int v = 1; v <= n; ++v) pi[v] += size * (degree[v] - 2);
    return true;
  }
};

// Whether fixing (a, b) in closes a cycle of fewer than n edges in;
// `in(x, y)` says whether the edge (x, y) is fixed in.
template <typename FixedIn>
bool ClosesShortCycle(int a, int b, int n, FixedIn in) {
  int prev = a;
  int at = b;
  int edges = 1;
  while (true) {
    int next = 0;
    for (int w = 1; w <= n && next == 0; ++w) {
      if (w != prev && w != at && in(at, w)) next = w;
    }
    if (next == 0) return false;
    ++edges;
    if (next == a) return edges < n;
    prev = at;
    at = next;
  }
}

// The tour that n edges of degrees all 2 make, from node 1 towards `first`.
Tour TourOfEdges(const std::vector<std::pair<int, int>>& edges, int n, int first);

// The first bound of a search: the start tour when it avoids the forbidden
// edges, a good tour of its own when that is strictly cheaper; without
// either, an empty tour and a cost above every tour's. `none` is set when
// no edge at all is allowed.
struct FirstBound {
  Tour tour;  // node 1 first
  std::int64_t cost = kNoBound;
  bool none = false;
};
FirstBound FirstBoundOf(const DistanceMatrix& m, int n, const Tour& start);

// Throws std::invalid_argument unless 2 <= n <= 100, the matrix holds n
// nodes and the start tour n of them.
void CheckArguments(const DistanceMatrix& m, int n, const Tour& start);

}  // namespace tsp::one_tree
