#pragma once
// The fast search's packed sub-problem matrices and the vector passes over
// their rows. A sub-problem of size s is s rows of `stride` cells (s
// rounded up to whole vectors), positions 0..s-1 side by side; the lanes
// past s hold infinity, which never lowers a minimum, is never zero and
// is never lowered, so every pass runs over whole vectors unmasked. The
// passes are templates over the vector type: the search instantiates them
// once for AVX2 and once for the portable vectors (kernels/scan_lanes.h).
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "kernels/scan_lanes.h"

namespace tsp::packed {

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(std::int32_t);

inline int RoundUp(int x, int to) { return (x + to - 1) / to * to; }

template <typename V>
[[gnu::always_inline]] inline V Min(V a, V b) {
  return a < b ? a : b;
}

template <typename V>
[[gnu::always_inline]] inline std::int32_t HorizontalMin(V v) {
#if defined(__wasm_simd128__)
  // Halving by shuffles: the lane by lane loop stays scalar in the page.
  if constexpr (kLanes<V> == 4) {
    v = Min(v, __builtin_shufflevector(v, v, 2, 3, 0, 1));
    v = Min(v, __builtin_shufflevector(v, v, 1, 0, 3, 2));
    return v[0];
  }
#endif
  std::int32_t m = v[0];
  for (int k = 1; k < kLanes<V>; ++k) m = v[k] < m ? v[k] : m;
  return m;
}

// Lane k holds k.
template <typename V>
[[gnu::always_inline]] inline V LaneIndex() {
  V v;
  for (int k = 0; k < kLanes<V>; ++k) v[k] = k;
  return v;
}

// One bit per lane whose mask is set, lane 0 the lowest. SSE's mask
// instruction, which every x86-64 has, on each half of a wide vector.
template <typename V>
[[gnu::always_inline]] inline std::uint32_t MaskBits(V mask) {
#if defined(__x86_64__)
  using Half = std::int32_t __attribute__((vector_size(16)));
  std::uint32_t bits = 0;
  for (int h = 0; h < kLanes<V> / 4; ++h) {
    Half half;
    std::memcpy(&half, reinterpret_cast<const char*>(&mask) + 16 * h, sizeof half);
    bits |= static_cast<std::uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(half))) << (4 * h);
  }
  return bits;
#elif defined(__wasm_simd128__)
  // The same on each half with the page's mask instruction.
  std::uint32_t bits = 0;
  for (int h = 0; h < kLanes<V> / 4; ++h) {
    v128_t half;
    std::memcpy(&half, reinterpret_cast<const char*>(&mask) + 16 * h, sizeof half);
    bits |= static_cast<std::uint32_t>(wasm_i32x4_bitmask(half)) << (4 * h);
  }
  return bits;
#else
  std::uint32_t bits = 0;
  for (int k = 0; k < kLanes<V>; ++k) bits |= (mask[k] != 0 ? 1u : 0u) << k;
  return bits;
#endif
}

// x lowered by `by` where x is below infinity; cells at or above it stay.
// A finite cell never falls below the minimum it is lowered by, so the
// difference never wraps.
template <typename V>
[[gnu::always_inline]] inline V LowerFinite(V x, V by, V inf) {
  return x - (by & (x < inf));
}

// The sub-problem matrices of one solve, one per number of fixed edges
// (level 0 holds all n nodes, level k n - k of them). Each ends in one
// spare vector, so a row may be read one cell past its stride.
template <typename V>
class LevelMatrices {
 public:
  LevelMatrices(int n) : offset_(n), stride_(n) {
    std::size_t total = 0;
    for (int level = 0; level + 2 <= n; ++level) {
      const int s = n - level;
      stride_[level] = RoundUp(s, kLanes<V>);
      offset_[level] = total;
      total += static_cast<std::size_t>(s) * stride_[level] / kLanes<V> + 1;
    }
    cells_.assign(total, V{});
  }
  std::int32_t* Row(int level, int i) {
    return reinterpret_cast<std::int32_t*>(cells_.data() + offset_[level]) + i * stride_[level];
  }
  int Stride(int level) const { return stride_[level]; }

 private:
  std::vector<std::size_t> offset_;
  std::vector<int> stride_;
  std::vector<V> cells_;
};

// The smallest cell of a row of `vectors` vectors, infinity at most (a
// cell at or above infinity never lowers it), and col_min lowered to each
// cell.
template <typename V>
[[gnu::always_inline]] inline std::int32_t RowMinima(const std::int32_t* row, int vectors, std::int32_t inf,
                                                     V* col_min) {
  V mn = lanes::Splat<V>(inf);
  for (int b = 0; b < vectors; ++b) {
    const V x = lanes::Load<V>(row + b * kLanes<V>);
    mn = Min(mn, x);
    col_min[b] = Min(col_min[b], x);
  }
  return HorizontalMin(mn);
}

// Lowers the row's finite cells by `by`, then col_min to each cell.
template <typename V>
[[gnu::always_inline]] inline void LowerRow(std::int32_t* row, int vectors, std::int32_t by, std::int32_t inf,
                                            V* col_min) {
  const V sub = lanes::Splat<V>(by), infv = lanes::Splat<V>(inf);
  for (int b = 0; b < vectors; ++b) {
    const V x = LowerFinite(lanes::Load<V>(row + b * kLanes<V>), sub, infv);
    lanes::Store(row + b * kLanes<V>, x);
    col_min[b] = Min(col_min[b], x);
  }
}

// Lowers the row's finite cells by `by`.
template <typename V>
[[gnu::always_inline]] inline void LowerFiniteCells(std::int32_t* row, int vectors, std::int32_t by, std::int32_t inf) {
  const V sub = lanes::Splat<V>(by), infv = lanes::Splat<V>(inf);
  for (int b = 0; b < vectors; ++b) {
    lanes::Store(row + b * kLanes<V>, LowerFinite(lanes::Load<V>(row + b * kLanes<V>), sub, infv));
  }
}

// The row `src` without the cell at position `gone`, into dst: positions
// past `gone` move one to the left, the lanes from `size` on (the new
// row's size) become infinity. Reads one cell past the vectors written.
template <typename V>
[[gnu::always_inline]] inline void CopyRowWithout(const std::int32_t* src, std::int32_t* dst, int vectors, int gone,
                                                  int size, std::int32_t inf) {
  const V index = LaneIndex<V>(), infv = lanes::Splat<V>(inf);
  for (int b = 0; b < vectors; ++b) {
    const V at = index + b * kLanes<V>;
    const V kept = lanes::Load<V>(src + b * kLanes<V>);
    const V moved = lanes::Load<V>(src + b * kLanes<V> + 1);
    const V x = at >= gone ? moved : kept;
    lanes::Store(dst + b * kLanes<V>, at >= size ? infv : x);
  }
}

// A reduced row's zeros and the smallest of its other cells.
struct RowZeros {
  std::uint64_t bits;   // bit j: the cell at position j is zero
  std::int32_t least;   // infinity when every other cell is infinite
};

// Lowers the row's finite cells by col_sub (when `lower`), then finds its
// zeros and smallest non-zero cell, counts the zeros into col_zeros
// (negated: a set mask lane is -1) and lowers col_least to the non-zero
// cells.
template <typename V>
[[gnu::always_inline]] inline RowZeros CountRowZeros(std::int32_t* row, int vectors, bool lower, const V* col_sub,
                                                     std::int32_t inf, V* col_zeros, V* col_least) {
  const V infv = lanes::Splat<V>(inf);
  V least = infv;
  std::uint64_t bits = 0;
  for (int b = 0; b < vectors; ++b) {
    V x = lanes::Load<V>(row + b * kLanes<V>);
    if (lower) {
      x = LowerFinite(x, col_sub[b], infv);
      lanes::Store(row + b * kLanes<V>, x);
    }
    const V zero = x == 0;
    // A zero lane holds 0, so or-ing infinity in puts infinity in its place.
    const V other = x | (infv & zero);
    col_zeros[b] += zero;
    least = Min(least, other);
    col_least[b] = Min(col_least[b], other);
    bits |= static_cast<std::uint64_t>(MaskBits(zero)) << (b * kLanes<V>);
  }
  return RowZeros{bits, HorizontalMin(least)};
}

}  // namespace tsp::packed
