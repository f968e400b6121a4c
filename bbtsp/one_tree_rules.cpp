#include "bbtsp/one_tree_rules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "bbtsp/good_tour.h"

namespace tsp::one_tree {
namespace {

bool AvoidsForbidden(const DistanceMatrix& m, int n, const Tour& tour) {
  for (int i = 1; i <= n; ++i) {
    if (m(tour[i], tour[i % n + 1]) >= kForbidden) return false;
  }
  return true;
}

// The same cycle from node 1.
Tour FromNodeOne(const Tour& tour, int n) {
  const auto one = std::find(tour.begin() + 1, tour.begin() + n + 1, 1);
  Tour from{0};
  from.insert(from.end(), one, tour.begin() + n + 1);
  from.insert(from.end(), tour.begin() + 1, one);
  return from;
}

}  // namespace

bool Ascent::Take(std::int64_t value) {
  const std::int64_t whole = WholeBound(value);
  if (whole > bound || (whole == bound && value > best_value)) {
    bound = whole;
    best_value = value;
    since_better = 0;
    return true;
  }
  if (++since_better >= patience) {
    lambda /= 2;
    since_better = 0;
  }
  return false;
}

std::int64_t Ascent::Step(std::int64_t value, std::int64_t best_cost, int n, std::int64_t norm) const {
  const double guess = static_cast<double>(std::abs(value)) / 20 + static_cast<double>(kScale * n);
  const double target = std::min(guess, static_cast<double>(kScale * best_cost - value));
  return std::max<std::int64_t>(1, std::llround(lambda * target / static_cast<double>(norm)));
}

FirstBound FirstBoundOf(const DistanceMatrix& m, int n, const Tour& start) {
  FirstBound first;
  if (AvoidsForbidden(m, n, start)) {
    first.tour = FromNodeOne(start, n);
    first.cost = TourCost(m, start, n);
  }
  if (n >= 3) {
    const Tour good = GoodTour(m, n);
    if (AvoidsForbidden(m, n, good) && TourCost(m, good, n) < first.cost) {
      first.tour = good;
      first.cost = TourCost(m, good, n);
    }
  }
  if (!first.tour.empty()) return first;
  // No tour known: any tour costs at most n times the dearest allowed
  // entry. Above that the penalties of a problem without tours would grow
  // without end.
  std::int64_t dearest = INT32_MIN;
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      if (a != b && m(a, b) < kForbidden) dearest = std::max<std::int64_t>(dearest, m(a, b));
    }
  }
  first.none = dearest == INT32_MIN;
  first.cost = dearest * n + 1;
  return first;
}

Tour TourOfEdges(const std::vector<std::pair<int, int>>& edges, int n, int first) {
  std::vector<std::vector<int>> adj(n + 1);
  for (const auto& [u, w] : edges) {
    adj[u].push_back(w);
    adj[w].push_back(u);
  }
  Tour tour{0, 1};
  int prev = 1;
  int at = first;
  while (at != 1) {
    tour.push_back(at);
    const int next = adj[at][0] == prev ? adj[at][1] : adj[at][0];
    prev = at;
    at = next;
  }
  return tour;
}

void CheckArguments(const DistanceMatrix& m, int n, const Tour& start) {
  if (n < 2 || n > 100 || m.capacity() < n || static_cast<int>(start.size()) <= n || TourFault(start, n)) {
    throw std::invalid_argument("1-tree search: 2 <= n <= 100 and a start tour of n nodes");
  }
}

}  // namespace tsp::one_tree
