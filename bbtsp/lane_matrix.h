#pragma once
// The search's own copy of the cost matrix, laid out for vector work: each
// row is 13 blocks of 4 lanes (columns 0..51, aligned), and the kernels that
// scan one row of a sub-problem run over whole blocks. Columns outside the
// sub-problem are masked, never gathered. Generic vectors: the compiler
// maps them to the machine's vector unit (two SSE2 halves on a plain
// x86-64 build).
#include <cstdint>
#include <vector>

#include "bbtsp/sub_problem.h"
#include "common/distance_matrix.h"

namespace tsp {

using Lanes = std::int32_t __attribute__((vector_size(16)));
using UnsignedLanes = std::uint32_t __attribute__((vector_size(16)));

inline constexpr int kLaneCount = 4;
inline constexpr int kRowBlocks = (kBbtspMaxNodes + kLaneCount) / kLaneCount;

// Rows and columns 0..50 of a matrix, every other lane 0.
class LaneMatrix {
 public:
  LaneMatrix(const DistanceMatrix& m, int n) : blocks_(static_cast<std::size_t>(n + 1) * kRowBlocks, Lanes{}) {
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) Set(i, j, m(i, j));
    }
  }
  std::int32_t Get(int i, int j) const { return blocks_[i * kRowBlocks + j / kLaneCount][j % kLaneCount]; }
  void Set(int i, int j, std::int32_t v) { blocks_[i * kRowBlocks + j / kLaneCount][j % kLaneCount] = v; }
  const Lanes* Row(int i) const { return &blocks_[static_cast<std::size_t>(i) * kRowBlocks]; }

 private:
  std::vector<Lanes> blocks_;
};

// Per-column values of a sub-problem, by column node, in the same layout.
struct LaneRow {
  Lanes block[kRowBlocks];
  std::int32_t Get(int j) const { return block[j / kLaneCount][j % kLaneCount]; }
  void Set(int j, std::int32_t v) { block[j / kLaneCount][j % kLaneCount] = v; }
};

inline Lanes Splat(std::int32_t v) { return Lanes{} + v; }
// a where the mask lane is all ones, b where it is zero.
inline Lanes Select(Lanes mask, Lanes a, Lanes b) { return (a & mask) | (b & ~mask); }
inline Lanes Min(Lanes a, Lanes b) { return Select(a < b, a, b); }
inline Lanes Max(Lanes a, Lanes b) { return Select(a > b, a, b); }
// x - pot - col_pot with wrap-around: lanes that take no part may hold
// anything; for the lanes that do the difference never wraps.
inline Lanes Reduced(Lanes x, std::int32_t pot, Lanes col_pot) {
  return reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(x) - static_cast<std::uint32_t>(pot) -
                                 reinterpret_cast<UnsignedLanes>(col_pot));
}
inline std::int32_t HorizontalMin(Lanes v) {
  std::int32_t m = v[0];
  for (int k = 1; k < kLaneCount; ++k) m = v[k] < m ? v[k] : m;
  return m;
}
inline std::int32_t HorizontalMax(Lanes v) {
  std::int32_t m = v[0];
  for (int k = 1; k < kLaneCount; ++k) m = v[k] > m ? v[k] : m;
  return m;
}

// One row of a sub-problem: its blocks b0..b1, the mask of the cells that
// take part (row[j] < limit[j]: the sub-problem's columns have infinity as
// limit, the others a value below every entry) and the potentials.
struct RowScan {
  const Lanes* row;
  const LaneRow& limit;
  const LaneRow& col_pot;
  int b0, b1;
  std::int32_t pot;
  std::int32_t inf;
};

// The smallest reduced cell; infinity when no cell takes part.
inline std::int32_t RowMinimum(const RowScan& r) {
  Lanes mn = Splat(r.inf);
  for (int b = r.b0; b <= r.b1; ++b) {
    const Lanes y = Reduced(r.row[b], r.pot, r.col_pot.block[b]);
    mn = Min(mn, Select(r.row[b] < r.limit.block[b], y, Splat(r.inf)));
  }
  return HorizontalMin(mn);
}

// Lowers col_min to each reduced cell.
inline void LowerColumnMinima(const RowScan& r, LaneRow& col_min) {
  for (int b = r.b0; b <= r.b1; ++b) {
    const Lanes y = Reduced(r.row[b], r.pot, r.col_pot.block[b]);
    col_min.block[b] = Min(col_min.block[b], Select(r.row[b] < r.limit.block[b], y, Splat(r.inf)));
  }
}

// Counts the zero cells (returned, and added to col_zeros) and lowers
// least and col_least to the non-zero ones.
inline std::int32_t CountZeros(const RowScan& r, std::int32_t& least, LaneRow& col_zeros, LaneRow& col_least) {
  Lanes zeros{};
  Lanes mn = Splat(r.inf);
  for (int b = r.b0; b <= r.b1; ++b) {
    const Lanes y = Reduced(r.row[b], r.pot, r.col_pot.block[b]);
    const Lanes in = r.row[b] < r.limit.block[b];
    const Lanes zero = in & (y == 0);
    const Lanes other = Select(in & ~zero, y, Splat(r.inf));
    zeros -= zero;
    col_zeros.block[b] -= zero;
    mn = Min(mn, other);
    col_least.block[b] = Min(col_least.block[b], other);
  }
  least = HorizontalMin(mn);
  std::int32_t count = 0;
  for (int k = 0; k < kLaneCount; ++k) count += zeros[k];
  return count;
}

// The largest col_part over the zero cells; INT32_MIN when there is none.
inline std::int32_t LargestZeroPart(const RowScan& r, const LaneRow& col_part) {
  Lanes best = Splat(INT32_MIN);
  for (int b = r.b0; b <= r.b1; ++b) {
    const Lanes y = Reduced(r.row[b], r.pot, r.col_pot.block[b]);
    const Lanes zero = (r.row[b] < r.limit.block[b]) & (y == 0);
    best = Max(best, Select(zero, col_part.block[b], Splat(INT32_MIN)));
  }
  return HorizontalMax(best);
}

// The first column node of a zero cell whose col_part is `part`.
inline int FirstZeroWithPart(const RowScan& r, const LaneRow& col_part, std::int32_t part) {
  for (int b = r.b0; b <= r.b1; ++b) {
    const Lanes y = Reduced(r.row[b], r.pot, r.col_pot.block[b]);
    const Lanes hit = (r.row[b] < r.limit.block[b]) & (y == 0) & (col_part.block[b] == part);
    for (int k = 0; k < kLaneCount; ++k) {
      if (hit[k] != 0) return b * kLaneCount + k;
    }
  }
  return 0;
}

}  // namespace tsp
