#pragma once
// The problem and the tour as the fast scans read them: the matrix packed
// by 0-based node (less a base), the node at each position of the tour (node 1
// at position 0, round the tour as often as a scan reads), and tables whose
// row d holds the costs between the positions q and q + d, so the costs
// that consecutive start positions need lie side by side.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/distance_matrix.h"
#include "kernels/moves.h"
#include "kernels/scan_lanes.h"

namespace tsp {

// The n x n entries less a common base. Every move removes as many edges
// as it adds, and a turn sum pairs each backward cost with a forward one,
// so the base cancels from every gain: the scans read these entries and
// find the matrix's own gains. Entries that are 16-bit values keep them
// (base 0); others spread over at most 65535 are centred on the 16-bit
// range, wider ones on 0, which any spread of 32-bit entries fits in 32 bits.
struct PackedMatrix {
  PackedMatrix(const DistanceMatrix& m, int n) : n(n), cost(static_cast<std::size_t>(n) * n, 0) {
    std::int64_t low = n > 1 ? m(1, 2) : 0, high = low;
    for (int x = 1; x <= n; ++x)
      for (int y = 1; y <= n; ++y) {
        if (x == y) continue;  // no scan reads the diagonal
        const std::int64_t turned = std::int64_t{m(y, x)} - m(x, y);
        largest_turn = std::max(largest_turn, turned < 0 ? -turned : turned);
        low = std::min<std::int64_t>(low, m(x, y));
        high = std::max<std::int64_t>(high, m(x, y));
      }
    symmetric = largest_turn == 0;
    sixteen_bit = high - low <= 65535;
    const std::int64_t base = low >= -32768 && high <= 32767 ? 0
                              : sixteen_bit                  ? low + 32768
                                                             : low + (high - low + 1) / 2;
    lo = static_cast<std::int32_t>(low - base);
    hi = static_cast<std::int32_t>(high - base);
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        if (x != y) cost[static_cast<std::size_t>(x) * n + y] = static_cast<std::int32_t>(m(x + 1, y + 1) - base);
  }
  std::int32_t operator()(int x, int y) const { return cost[static_cast<std::size_t>(x) * n + y]; }
  // The largest magnitude of an entry less the base.
  std::int64_t Largest() const { return std::max(-std::int64_t{lo}, std::int64_t{hi}); }

  int n;
  bool sixteen_bit = true;  // the entries, less the base, are 16-bit values
  bool symmetric = true;
  std::int32_t lo = 0, hi = 0;     // smallest and largest entry off the diagonal, less the base
  std::int64_t largest_turn = 0;  // largest |M(y, x) - M(x, y)|
  std::vector<std::int32_t> cost;
};

// Which lanes give exact gains: 16 bits on symmetric entries of a narrow
// spread, 32 bits while every sum stays inside them, else 64.
enum class LaneWidth { k16, k32, k64 };

inline LaneWidth ExactLanes(const PackedMatrix& packed, int n) {
  if (packed.sixteen_bit && packed.symmetric && packed.hi - packed.lo <= lanes::kNarrowSpread) return LaneWidth::k16;
  if (lanes::SumsFitInt32(packed.Largest(), packed.largest_turn, n)) return LaneWidth::k32;
  return LaneWidth::k64;
}

// f applied to the one of a scanner's three sets of lanes that the width
// picks.
template <typename Narrow, typename Wide, typename Widest, typename F>
decltype(auto) ForLanes(LaneWidth width, Narrow& narrow, Wide& wide, Widest& widest, F f) {
  if (width == LaneWidth::k16) return f(narrow);
  if (width == LaneWidth::k32) return f(wide);
  return f(widest);
}

// What both fast scanners keep of their problem.
struct ScanProblem {
  ScanProblem(const DistanceMatrix& matrix, int nodes, ScanPath path)
      : m(matrix),
        n(nodes),
        packed(matrix, nodes),
        lanes(ExactLanes(packed, nodes)),
        avx2(path != ScanPath::kPortable && lanes::CpuHasAvx2()),
        avx512((path == ScanPath::kFastest || path == ScanPath::kAvx512Bw) && lanes::CpuHasAvx512()) {}

  const DistanceMatrix& m;
  int n;
  PackedMatrix packed;
  LaneWidth lanes;
  bool avx2;    // run the AVX2 kernels
  bool avx512;  // and the AVX-512 ones of the 32- and 64-bit lanes
};

// node[q]: the 0-based node at position q, for q < positions (>= n); past
// n the positions repeat. For q < n also calls visit(q, node at q, node at
// q + 1), work that runs while the walk waits on its loads. The walk goes
// both ways round from node 1 at once, forwards along next and backwards
// along `before` (next inverted by independent stores), so it waits half as
// long.
template <typename Visit>
void LayOutTour(const int* next, int n, int positions, int* node, std::vector<int>& before, Visit visit) {
  before.resize(n + 1);
  int* const back = before.data();
  // Four loads ahead of their stores: the compiler keeps a load after any
  // store before it, which may alias next.
  int x = 1;
  for (; x + 3 <= n; x += 4) {
    const int y0 = next[x], y1 = next[x + 1], y2 = next[x + 2], y3 = next[x + 3];
    back[y0] = x, back[y1] = x + 1, back[y2] = x + 2, back[y3] = x + 3;
  }
  for (; x <= n; ++x) back[next[x]] = x;
  int ahead = 1, behind = back[1];  // the nodes at positions q and r
  int q = 0, r = n - 1;
  for (; q < r; ++q, --r) {
    node[q] = ahead - 1;
    node[r] = behind - 1;
    visit(q, ahead - 1, next[ahead] - 1);
    visit(r, behind - 1, next[behind] - 1);
    ahead = next[ahead];
    behind = back[behind];
  }
  if (q == r) {
    node[q] = ahead - 1;
    visit(q, ahead - 1, next[ahead] - 1);
  }
  for (int p = n; p < positions; ++p) node[p] = node[p - n];
}

inline void LayOutTour(const int* next, int n, int positions, std::vector<int>& node, std::vector<int>& before) {
  node.resize(positions);
  LayOutTour(next, n, positions, node.data(), before, [](int, int, int) {});
}

// Rows 1..rows of `stride` columns: forward[d][q] = M(node q, node q+d) and
// backward[d][q] = M(node q+d, node q), less `offset`; backward is left
// alone on a symmetric matrix, where it equals forward. Columns from n on
// repeat the first n.
template <typename L>
void FillDistanceRows(const PackedMatrix& pm, const std::vector<int>& node, int rows, int stride,
                      std::int32_t offset, L* forward, L* backward) {
  const int n = pm.n;
  const int half = std::min(rows, n / 2);
  L* const back = pm.symmetric ? forward : backward;
  for (int d = 1; d <= half; ++d) {
    L* fw = forward + static_cast<std::ptrdiff_t>(d) * stride;
    for (int q = 0; q < n; ++q) fw[q] = static_cast<L>(pm(node[q], node[q + d]) - offset);
    if (pm.symmetric) continue;
    L* bw = backward + static_cast<std::ptrdiff_t>(d) * stride;
    for (int q = 0; q < n; ++q) bw[q] = static_cast<L>(pm(node[q + d], node[q]) - offset);
  }
  // The cost from q to q + d is the cost back from (q + d) + (n - d) to q + d.
  auto turn_row = [&](L* dst, const L* src, int d) {
    std::memcpy(dst, src + d, sizeof(L) * (n - d));
    std::memcpy(dst + n - d, src, sizeof(L) * d);
  };
  for (int d = half + 1; d <= rows; ++d) {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(d) * stride;
    const std::ptrdiff_t mirror = static_cast<std::ptrdiff_t>(n - d) * stride;
    turn_row(forward + row, back + mirror, d);
    if (!pm.symmetric) turn_row(backward + row, forward + mirror, d);
  }
  for (L* table : {forward, pm.symmetric ? nullptr : backward}) {
    if (table == nullptr) continue;
    for (int d = 1; d <= rows; ++d) {
      L* r = table + static_cast<std::ptrdiff_t>(d) * stride;
      for (int q = n; q < stride; q += n) std::memcpy(r + q, r, sizeof(L) * std::min(n, stride - q));
    }
  }
}

}  // namespace tsp
