#pragma once
// What the fast 1-tree search and its plain reference share: the edge
// states, the fixed-point scale of the penalties, the subgradient step
// schedule and the first bound. Both follow these to the letter, so they
// make the same calls in the same order.
#include <cstdint>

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

// The step schedule of one call's ascent: the factor halves after
// `patience` trees in a row that did not raise the bound; a step aims at
// the best tour's cost, or at a guess when that is far off.
struct Ascent {
  int patience;
  double lambda = 2.0;
  int since_better = 0;

  void NoGain() {
    if (++since_better >= patience) {
      lambda /= 2;
      since_better = 0;
    }
  }
  void Gain() { since_better = 0; }
  // The step in 1/kScale units for a tree of `value` whose degrees are off
  // by a squared `norm` (> 0) from 2, below a best tour of `best_cost`.
  std::int64_t Step(std::int64_t value, std::int64_t best_cost, int n, std::int64_t norm) const;
};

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
