// The 3-OPT scan written out plainly, loop for loop; the fast scanner is
// checked and measured against it.
#include <algorithm>

#include "kernels/moves.h"
#include "kernels/tour_path_sums.h"

namespace tsp {
namespace {

// Both reconnection gains of the candidate's six nodes; the better one is
// kept, reconnection 0 on a tie. `p3_turn` is what walking f..a backwards
// adds to reconnection 0 (0 on a symmetric matrix). 64 bits: three 32-bit
// entries, or their difference, do not fit in 32.
void EvaluateTriple(const DistanceMatrix& m, ThreeOptMove& candidate, std::int64_t p3_turn,
                    std::int64_t& move_count) {
  move_count += 2;
  const int a = candidate.a, b = candidate.b, c = candidate.c, d = candidate.d, e = candidate.e, f = candidate.f;
  auto cost = [&m](int x, int y) { return std::int64_t{m(x, y)}; };
  const std::int64_t removed = cost(a, b) + cost(c, d) + cost(e, f);
  const std::int64_t g0 = removed - (cost(e, b) + cost(c, a) + cost(f, d)) - p3_turn;
  const std::int64_t g1 = removed - (cost(e, b) + cost(a, d) + cost(c, f));
  // The larger of 0, g0 and g1; g1 only when strictly larger. (With no
  // gain the kind is never read.)
  const std::int64_t gain0 = std::max<std::int64_t>(g0, 0);
  candidate.gain = std::max(gain0, g1);
  candidate.kind = static_cast<int>(g1 > gain0);
}

}  // namespace

ThreeOptMove FindBestThreeOptReference(const DistanceMatrix& m, int n, const int* next, std::int64_t& move_count) {
  const TourPathSums sums(m, n, next);
  ThreeOptMove best;
  int a = 1;
  for (int i = 1; i <= n; ++i) {
    int b = next[a];
    int c = b;
    for (int j = 2; j <= n - 3; ++j) {
      int d = next[c];
      int e = next[d];
      for (int k = j + 2; k <= n - 1; ++k) {
        int f = next[e];
        ThreeOptMove candidate{a, b, c, d, e, f};
        // P3 runs from f (k steps after a) to a (n steps after a).
        EvaluateTriple(m, candidate, sums.TurnCost(i - 1 + k, i - 1 + n), move_count);
        if (candidate.gain > best.gain) best = candidate;
        e = f;
      }
      c = d;
    }
    a = b;
  }
  return best;
}

}  // namespace tsp
