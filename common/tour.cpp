#include "common/tour.h"

namespace tsp {

Tour IdentityTour(int n) {
  Tour t(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0);
  for (int i = 1; i <= n; ++i) t[i] = i;
  return t;
}

std::int64_t TourCost(const DistanceMatrix& m, const Tour& t, int n) {
  if (n <= 0) return 0;
  std::int64_t cost = m(t[n], t[1]);
  for (int i = 1; i < n; ++i) cost += m(t[i], t[i + 1]);
  return cost;
}

std::optional<std::string> TourFault(const Tour& t, int n) {
  if (n <= 0) return std::nullopt;
  if (t.size() < static_cast<std::size_t>(n) + 1) {
    return "tour holds " + std::to_string(t.empty() ? 0 : t.size() - 1) + " of " + std::to_string(n) + " nodes";
  }
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  for (int i = 1; i <= n; ++i) {
    const int v = t[i];
    if (v < 1 || v > n) return "node " + std::to_string(v) + " outside 1.." + std::to_string(n);
    if (seen[v]) return "node " + std::to_string(v) + " repeated";
    seen[v] = true;
  }
  return std::nullopt;
}

}  // namespace tsp
