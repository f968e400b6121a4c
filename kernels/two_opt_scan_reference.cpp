// The 2-OPT scan written out plainly, loop for loop; the fast scanner is
// checked and measured against it.
#include "kernels/moves.h"
#include "kernels/tour_path_sums.h"

namespace tsp {

TwoOptMove FindBestTwoOptReference(const DistanceMatrix& m, int n, const int* next, std::int64_t& move_count) {
  const TourPathSums sums(m, n, next);
  TwoOptMove best;
  int a = 1;
  for (int i = 1; i <= n - 2; ++i) {
    const int last = i == 1 ? n - 1 : n;
    const int b = next[a];
    int c = next[b];
    for (int j = i + 2; j <= last; ++j) {
      const int d = next[c];
      ++move_count;
      // b..c runs from position i to position j - 1, counted from node 1 = 0.
      // In 64 bits: two 32-bit entries, or their difference, do not fit in 32.
      const std::int64_t gain = (std::int64_t{m(a, b)} + m(c, d)) - (std::int64_t{m(a, c)} + m(b, d)) -
                                sums.TurnCost(i, j - 1);
      if (gain > best.gain) best = TwoOptMove{a, b, c, d, gain};
      c = d;
    }
    a = b;
  }
  return best;
}

}  // namespace tsp
