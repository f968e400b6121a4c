// The fast 2-OPT scan: the reference's move, gain and count, found by
// vector code along each row of pairs.
//
// With a at position p and c at position q (b and d after them),
//   gain = head(p) + tail(q) - M(a, c) - M(b, d),
// head(p) = M(a, b) plus the turn sum up to b and tail(q) = M(c, d) less the
// turn sum up to c. A table with a row per node x and a column per position
// q holds M(x, node at q), so the M(a, c) and M(b, d) of a row of pairs are
// two contiguous runs. The table is the transpose of the matrix's columns
// taken in tour order, built in blocks of 8 nodes by 16 positions (no
// gathers, which are slow). Each lane keeps its best gain and the first
// row p that reached it; the first row with the largest gain of the scan is
// then rescanned in plain code for the first q that reaches it.
//
// The table is built whole for a new tour; when the next tour is the last
// one with a path reversed (a descent's best move), only that run of each
// row is reversed. With 16-bit lanes on at most 128 nodes and a CPU with
// AVX-512BW there is no table: the matrix's rows are held in vectors and
// word permutes pick a row's entries for 32 positions at once (see
// HeldEntries), or, with AVX-512VBMI on more than 64 nodes, byte permutes
// pick them for 64 from the rows held as bytes (see PlaneCosts), so a new
// tour costs only its layout.
//
// The table holds 16-bit entries (less the base) when they fit, else 32-bit
// ones; the lanes are as wide as ExactLanes says, the entries widened to
// them as they are loaded. A symmetric matrix too wide for 16-bit lanes
// takes them all the same, coarsely (see the scanner below).
#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "kernels/moves.h"
#include "kernels/scan_lanes.h"
#include "kernels/tour_layout.h"
#include "kernels/tour_path_sums.h"

namespace tsp {
namespace {

// The tail past the last pair of a row: no gain, and far enough from the
// limits of its lanes that adding a few costs and turn sums stays inside.
// With 16-bit lanes -(lanes::kNarrowSpread + 1); see lanes::SumsFitInt32
// for 32-bit lanes.
template <typename L>
constexpr L kNoPair = sizeof(L) == 2   ? static_cast<L>(-(lanes::kNarrowSpread + 1))
                      : sizeof(L) == 4 ? static_cast<L>(-(1 << 29))
                                       : static_cast<L>(-(std::int64_t{1} << 62));

// The table is built 8 nodes by 16 positions at a time (two blocks of 8
// for 32-bit entries), the positions rounded up to 8.
constexpr int kNodeBlock = 8, kPositionBlock = 16, kPositionStep = 8;

int RoundUp(int x, int to) { return (x + to - 1) / to * to; }

// The position table: cell (x, q) = M(x, node at q) (less the offset),
// entries of type E.
template <typename E>
struct PositionTable {
  int rows;             // nodes, rounded up to whole blocks
  int columns;          // positions, rounded up to whole blocks
  const int* node;      // 0-based node at each position
  const E* columns_of;  // row y = column y of the matrix, `rows` long
  E* cells;
};

// The matrix columns of positions q0 on.
template <typename E>
[[gnu::always_inline]] inline void ColumnsAt(const PositionTable<E>& t, int q0, int width, const E** column) {
  for (int i = 0; i < width; ++i) column[i] = t.columns_of + static_cast<std::ptrdiff_t>(t.node[q0 + i]) * t.rows;
}

#if defined(__x86_64__) || defined(__i386__)
// 8 positions by 8 nodes at a time in 128-bit registers (every x86-64 CPU
// has these): three rounds of unpacking leave each node's 8 positions in
// one register.
[[gnu::always_inline]] inline void TransposeEights(const PositionTable<std::int16_t>& t, int q0,
                                                   const std::int16_t* const* column) {
  const int rows = t.rows, columns = t.columns;  // local: the stores may alias anything
  std::int16_t* const cells = t.cells;
  for (int x0 = 0; x0 < rows; x0 += kNodeBlock) {
    __m128i r[8], a[8];
    for (int i = 0; i < 8; ++i) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column[i] + x0));
    for (int i = 0; i < 8; i += 2) {
      a[i] = _mm_unpacklo_epi16(r[i], r[i + 1]);
      a[i + 1] = _mm_unpackhi_epi16(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
      r[i] = _mm_unpacklo_epi32(a[i], a[i + 2]);
      r[i + 1] = _mm_unpackhi_epi32(a[i], a[i + 2]);
      r[i + 2] = _mm_unpacklo_epi32(a[i + 1], a[i + 3]);
      r[i + 3] = _mm_unpackhi_epi32(a[i + 1], a[i + 3]);
    }
    for (int k = 0; k < 4; ++k) {
      a[2 * k] = _mm_unpacklo_epi64(r[k], r[4 + k]);
      a[2 * k + 1] = _mm_unpackhi_epi64(r[k], r[4 + k]);
    }
    for (int c = 0; c < 8; ++c)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + static_cast<std::ptrdiff_t>(x0 + c) * columns + q0), a[c]);
  }
}

// 4 positions by 4 nodes of 32-bit entries at a time: two rounds of
// unpacking.
[[gnu::always_inline]] inline void TransposeFours(const PositionTable<std::int32_t>& t, int q0,
                                                  const std::int32_t* const* column) {
  const int rows = t.rows, columns = t.columns;  // local: the stores may alias anything
  std::int32_t* const cells = t.cells;
  for (int x0 = 0; x0 < rows; x0 += 4) {
    __m128i r[4], a[4];
    for (int i = 0; i < 4; ++i) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column[i] + x0));
    a[0] = _mm_unpacklo_epi32(r[0], r[1]);
    a[1] = _mm_unpackhi_epi32(r[0], r[1]);
    a[2] = _mm_unpacklo_epi32(r[2], r[3]);
    a[3] = _mm_unpackhi_epi32(r[2], r[3]);
    r[0] = _mm_unpacklo_epi64(a[0], a[2]);
    r[1] = _mm_unpackhi_epi64(a[0], a[2]);
    r[2] = _mm_unpacklo_epi64(a[1], a[3]);
    r[3] = _mm_unpackhi_epi64(a[1], a[3]);
    for (int c = 0; c < 4; ++c)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + static_cast<std::ptrdiff_t>(x0 + c) * columns + q0), r[c]);
  }
}

// 8 positions by 8 nodes of 32-bit entries at a time: two rounds of
// unpacking within the 128-bit halves, then the halves exchanged.
[[gnu::always_inline]] TSP_TARGET_AVX2 inline void TransposeEightsWide(const PositionTable<std::int32_t>& t, int q0,
                                                                       const std::int32_t* const* column) {
  const int rows = t.rows, columns = t.columns;  // local: the stores may alias anything
  std::int32_t* const cells = t.cells;
  for (int x0 = 0; x0 < rows; x0 += kNodeBlock) {
    __m256i r[8], a[8];
    for (int i = 0; i < 8; ++i) r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column[i] + x0));
    for (int i = 0; i < 8; i += 2) {
      a[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
      a[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
      r[i] = _mm256_unpacklo_epi64(a[i], a[i + 2]);
      r[i + 1] = _mm256_unpackhi_epi64(a[i], a[i + 2]);
      r[i + 2] = _mm256_unpacklo_epi64(a[i + 1], a[i + 3]);
      r[i + 3] = _mm256_unpackhi_epi64(a[i + 1], a[i + 3]);
    }
    // r[c] holds nodes c and c + 4 of positions 0..3, r[4 + c] of 4..7.
    for (int c = 0; c < 4; ++c) {
      a[c] = _mm256_permute2x128_si256(r[c], r[4 + c], 0x20);
      a[4 + c] = _mm256_permute2x128_si256(r[c], r[4 + c], 0x31);
    }
    for (int c = 0; c < 8; ++c)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + static_cast<std::ptrdiff_t>(x0 + c) * columns + q0), a[c]);
  }
}
#endif

// Columns q0 up to q0 + 15 (or the last column) of the table.
template <typename E>
void TransposePortable(const PositionTable<E>& t, int q0) {
  const int width = std::min(kPositionBlock, t.columns - q0);
  const E* column[kPositionBlock];
  ColumnsAt(t, q0, width, column);
#if defined(__x86_64__) || defined(__i386__)
  if constexpr (sizeof(E) == 2)
    for (int i = 0; i < width; i += kPositionStep) TransposeEights(t, q0 + i, column + i);
  else
    for (int i = 0; i < width; i += 4) TransposeFours(t, q0 + i, column + i);
#else
  for (int i = 0; i < width; ++i)
    for (int x = 0; x < t.rows; ++x) t.cells[static_cast<std::ptrdiff_t>(x) * t.columns + q0 + i] = column[i][x];
#endif
}

// 16 positions by 8 nodes at a time: positions i and i + 8 share a
// register, and the same three rounds of unpacking, within the 128-bit
// halves, leave each node's 16 positions in one register, stored at once.
TSP_TARGET_AVX2 void TransposeAvx2(const PositionTable<std::int16_t>& t, int q0) {
#if defined(__x86_64__) || defined(__i386__)
  const int width = std::min(kPositionBlock, t.columns - q0);
  const std::int16_t* column[kPositionBlock];
  ColumnsAt(t, q0, width, column);
  if (width < kPositionBlock) return TransposeEights(t, q0, column);
  const int rows = t.rows, columns = t.columns;  // local: the stores may alias anything
  std::int16_t* const cells = t.cells;
  auto load = [](const std::int16_t* p) __attribute__((always_inline)) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  for (int x0 = 0; x0 < rows; x0 += kNodeBlock) {
    __m256i r[8], a[8];
    for (int i = 0; i < 8; ++i)
      r[i] = _mm256_inserti128_si256(_mm256_castsi128_si256(load(column[i] + x0)), load(column[8 + i] + x0), 1);
    for (int i = 0; i < 8; i += 2) {
      a[i] = _mm256_unpacklo_epi16(r[i], r[i + 1]);
      a[i + 1] = _mm256_unpackhi_epi16(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
      r[i] = _mm256_unpacklo_epi32(a[i], a[i + 2]);
      r[i + 1] = _mm256_unpackhi_epi32(a[i], a[i + 2]);
      r[i + 2] = _mm256_unpacklo_epi32(a[i + 1], a[i + 3]);
      r[i + 3] = _mm256_unpackhi_epi32(a[i + 1], a[i + 3]);
    }
    for (int k = 0; k < 4; ++k) {
      a[2 * k] = _mm256_unpacklo_epi64(r[k], r[4 + k]);
      a[2 * k + 1] = _mm256_unpackhi_epi64(r[k], r[4 + k]);
    }
    for (int c = 0; c < 8; ++c)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + static_cast<std::ptrdiff_t>(x0 + c) * columns + q0), a[c]);
  }
#else
  TransposePortable(t, q0);
#endif
}

TSP_TARGET_AVX2 void TransposeAvx2(const PositionTable<std::int32_t>& t, int q0) {
#if defined(__x86_64__) || defined(__i386__)
  const int width = std::min(kPositionBlock, t.columns - q0);
  const std::int32_t* column[kPositionBlock];
  ColumnsAt(t, q0, width, column);
  for (int i = 0; i < width; i += kPositionStep) TransposeEightsWide(t, q0 + i, column + i);
#else
  TransposePortable(t, q0);
#endif
}

// Where a coarse scan keeps row p's lanes: row 0 alone, then the rows two
// at a time, as the kernel takes them (one store and one check for two).
constexpr int PairOfRows(int p) { return (p + 1) / 2; }

// What one scan hands its kernel; lanes of type L.
template <typename L, typename E>
struct RowScan {
  int n;
  const int* node;  // 0-based node at each position
  const E* table;   // the position table
  int columns;
  const L* head;        // head(p); tail itself on a symmetric matrix
  const L* tail;        // tail(q), the no-pair value from q = n on
  const L* first_tail;  // row 0's, the no-pair value from q = n - 1 on
  L* best;              // the best gain, 0 if none
  L* best_row;          // and the first row that reaches it (exact scans)
  // Coarse scans: the lanes of row 0, then of rows 1 and 2, 3 and 4 and so
  // on, the larger of the two in each lane (without the pair of a row's own
  // edge), a vector each; see PairOfRows.
  L* rows_kept;
  // Held rows (see HeldEntries): row x of the matrix at x * kHeldStride, and
  // the node at each position as a 16-bit index, round the tour to n + 64.
  const std::int16_t* held;
  const std::int16_t* positions;
  // Byte planes (see PlaneCosts), and the node at each position as a byte.
  const char* planes;
  const char* bytes;
};

// The entry at p in every lane, broadcast from a whole vector's load (the
// entries after it are read too), which GCC takes in one instruction.
template <typename V, typename L>
[[gnu::always_inline]] inline V SplatFrom(const L* p) {
  return lanes::LaneZeroEverywhere(lanes::Load<V>(p), std::make_index_sequence<sizeof(V) / sizeof(L)>{});
}

// Row of the position table for the node at position p.
template <typename L, typename E>
[[gnu::always_inline]] inline const E* RowAt(const RowScan<L, E>& s, int p) {
  return s.table + static_cast<std::ptrdiff_t>(s.node[p]) * s.columns;
}

// A row of a matrix of at most 128 nodes in 16-bit entries, held in kHeld
// 64-byte vectors of 32 entries, from which AVX-512BW's word permutes pick
// the entries of 32 nodes at once: the position table's row for any
// order of the nodes, without the table. A tour's first scan then costs
// no transposition, and a reversal no table to keep. GCC's builtins, for
// the reason given at lanes::LoadEntries; other compilers build the table.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define TSP_HELD_ROWS 1
#else
#define TSP_HELD_ROWS 0
#endif
constexpr int kHeldStride = 128;
using HeldVector = lanes::Vector<std::int16_t, 64>;

// Lane l: the entry of node index[l] in the row at `row`. The row's
// vectors are loaded here, where the compiler keeps them in registers
// across a loop (a copy held in a closure went to the stack).
template <int kHeld>
[[gnu::always_inline]] inline HeldVector HeldEntries(const std::int16_t* row, HeldVector index) {
#if TSP_HELD_ROWS
  auto chunk = [row](int i) __attribute__((always_inline)) { return lanes::Load<HeldVector>(row + 32 * i); };
  const HeldVector low = __builtin_ia32_vpermt2varhi512_mask(index, chunk(0), chunk(1), ~0u);
  if constexpr (kHeld == 2) return low;
  const HeldVector high = __builtin_ia32_vpermt2varhi512_mask(index, chunk(2), chunk(3), ~0u);
  const unsigned upper = __builtin_ia32_ptestmw512(index, lanes::Splat<HeldVector>(std::int16_t{64}), ~0u);
  return __builtin_ia32_blendmw_512_mask(low, high, upper);
#else
  (void)row;
  return index;  // never called: rows are held only where GCC builds the permutes
#endif
}

// The costs M(a, node at q..) + M(b, node at q + 1..) of row p's pairs from
// q on, a and b at p and p + 1: from the table (kHeld 0) or held rows.
template <typename V, int kHeld, typename L, typename E>
[[gnu::always_inline]] inline auto PairCosts(const RowScan<L, E>& s, int p) {
  if constexpr (kHeld == 0) {
    const E* ac = RowAt(s, p);
    const E* bd = RowAt(s, p + 1) + 1;
    return [=](int q) __attribute__((always_inline)) {
      return lanes::LoadEntries<V, L>(ac + q) + lanes::LoadEntries<V, L>(bd + q);
    };
  } else {
    static_assert(sizeof(V) == sizeof(HeldVector) && sizeof(L) == 2);
    const std::int16_t* const ac = s.held + s.node[p] * kHeldStride;
    const std::int16_t* const bd = s.held + s.node[p + 1] * kHeldStride;
    const std::int16_t* const at = s.positions;
    return [=](int q) __attribute__((always_inline)) {
      return HeldEntries<kHeld>(ac, lanes::Load<HeldVector>(at + q)) +
             HeldEntries<kHeld>(bd, lanes::Load<HeldVector>(at + q + 1));
    };
  }
}

// Rows of at most 128 nodes as byte planes, where the CPU has AVX-512VBMI:
// row x's low bytes at x * kPlaneStride and its high bytes 128 after. One
// byte permute picks the low (or high) bytes of 64 entries, and unpacking
// pairs them into words: two vectors of 32 positions from four permutes
// and four unpacks, where held words take eight permutes and four blends.
constexpr int kPlanes = -1;  // the kHeld of byte planes
// The vectors of positions a step takes: two on byte planes, else one.
constexpr int VectorsOf(int held) { return held == kPlanes ? 2 : 1; }
constexpr int kPlaneStride = 256;
using PlaneVector = lanes::Vector<char, 64>;  // the builtins take plain chars

// The unpacks pair the bytes of each 16-byte lane, 8 from each half of it:
// the positions are first put in that order so that the words come out in
// order, positions q.. in the first vector and q + 32.. in the second.
constexpr int UnpackOrder(int slot) {
  const int lane = slot / 16, at = slot % 16;
  return at < 8 ? 8 * lane + at : 32 + 8 * lane + at - 8;
}
constexpr int UnpackSource(int half, int byte) {
  const int lane = byte / 16, at = byte % 16;
  return (at % 2 == 0 ? 0 : 64) + 16 * lane + 8 * half + at / 2;
}
template <std::size_t... kByte>
[[gnu::always_inline]] inline PlaneVector InUnpackOrder(PlaneVector positions, std::index_sequence<kByte...>) {
  return __builtin_shufflevector(positions, positions, UnpackOrder(kByte)...);
}
template <int kHalf, std::size_t... kByte>
[[gnu::always_inline]] inline HeldVector Words(PlaneVector low, PlaneVector high, std::index_sequence<kByte...>) {
  return reinterpret_cast<HeldVector>(__builtin_shufflevector(low, high, UnpackSource(kHalf, kByte)...));
}

// The low (kHigh false) or high bytes of row `row`'s entries of the nodes
// in `index`.
template <bool kHigh>
[[gnu::always_inline]] inline PlaneVector PlaneBytes(const char* row, PlaneVector index) {
#if TSP_HELD_ROWS
  const char* plane = row + (kHigh ? 128 : 0);
  return __builtin_ia32_vpermt2varqi512_mask(index, lanes::Load<PlaneVector>(plane),
                                             lanes::Load<PlaneVector>(plane + 64), ~0ull);
#else
  (void)row;
  return index;  // never called, as HeldEntries
#endif
}

// Row p's costs (see PairCosts) for kUse vectors of positions from q on.
template <typename V, int kUse>
struct CostsOf {
  V vectors[kUse];
};
struct PlaneCosts {
  const char* ac;
  const char* bd;
  const char* at;  // the node at each position, a byte each
  template <int kUse>
  [[gnu::always_inline]] CostsOf<HeldVector, kUse> At(int q) const {
    constexpr auto kBytes = std::make_index_sequence<64>{};
    const PlaneVector here = InUnpackOrder(lanes::Load<PlaneVector>(at + q), kBytes);
    const PlaneVector next = InUnpackOrder(lanes::Load<PlaneVector>(at + q + 1), kBytes);
    const PlaneVector a_low = PlaneBytes<false>(ac, here), a_high = PlaneBytes<true>(ac, here);
    const PlaneVector b_low = PlaneBytes<false>(bd, next), b_high = PlaneBytes<true>(bd, next);
    CostsOf<HeldVector, kUse> costs;
    costs.vectors[0] = Words<0>(a_low, a_high, kBytes) + Words<0>(b_low, b_high, kBytes);
    if constexpr (kUse == 2)
      costs.vectors[1] = Words<1>(a_low, a_high, kBytes) + Words<1>(b_low, b_high, kBytes);
    return costs;
  }
};

// Costs a vector at a time, as BlockCosts hands them out.
template <typename V, typename Costs>
struct OneVector {
  Costs costs;
  template <int kUse>
  [[gnu::always_inline]] CostsOf<V, 1> At(int q) const {
    return {costs(q)};
  }
};

// The costs of row p's pairs a vector (or, on byte planes, two) at a time.
template <typename V, int kHeld, typename L, typename E>
[[gnu::always_inline]] inline auto BlockCosts(const RowScan<L, E>& s, int p) {
  if constexpr (kHeld == kPlanes) {
    return PlaneCosts{s.planes + s.node[p] * kPlaneStride, s.planes + s.node[p + 1] * kPlaneStride, s.bytes};
  } else {
    const auto costs = PairCosts<V, kHeld>(s, p);
    return OneVector<V, decltype(costs)>{costs};
  }
}

// True when any lane of a comparison's result is set.
template <typename V>
[[gnu::always_inline]] inline bool AnyLaneSet(V mask) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
  // One byte mask instead of the words of the lanes (see lanes::LoadEntries).
  using Bytes = lanes::Vector<char, sizeof(V)>;
  if constexpr (sizeof(V) == 64 && sizeof(mask[0]) == 2)
    return __builtin_ia32_cvtw2mask512(mask) != 0;
  else if constexpr (sizeof(V) == 64)
    return lanes::AnyLane(mask);
  else if constexpr (sizeof(V) == 32)
    return __builtin_ia32_pmovmskb256(reinterpret_cast<Bytes>(mask)) != 0;
  else
    return __builtin_ia32_pmovmskb128(reinterpret_cast<Bytes>(mask)) != 0;
#else
  return lanes::AnyLane(mask);
#endif
}

// Rows go two at a time after row 0, sharing the tail loads; row p + 1
// then also meets q = p + 2, the pair of its own edge and the next, whose
// gain is exactly 0 and so never counts. Byte planes give two vectors of
// positions at a time, one where no more than a vector's worth is left.
template <typename L, typename E, int kBytes, int kHeld, bool kCoarse>
[[gnu::always_inline]] inline void ScanRowsOf(const RowScan<L, E>& scan) {
  // A copy, which the stores of kept rows cannot alias: its pointers stay
  // in registers.
  const RowScan<L, E> s = scan;
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  constexpr int kVectors = VectorsOf(kHeld);
  using Whole = std::integral_constant<int, kVectors>;
  using Half = std::integral_constant<int, 1>;
  const int n = s.n;
  V best{}, best_row = lanes::Splat<V>(static_cast<L>(-1));
  // A coarse scan's second row meets the pair of its own edge in lane 0 of
  // its first vector: a minimum takes it below any gain that counts (one
  // instruction, where a lane insert into a 64-byte vector takes three).
  V own_pair = lanes::Splat<V>(std::numeric_limits<L>::max());
  own_pair[0] = kNoPair<L>;
  // Rows are taken in order, so their number is counted up in every lane
  // rather than broadcast.
  const V one = lanes::Splat<V>(static_cast<L>(1));
  V row = best_row;
  // Row p's largest tail(q) - M(a, c) - M(b, d) lane by lane, plus head(p).
  // A coarse scan needs the best gain alone, not its row; it keeps each
  // pair of rows' lanes (see RowScan), to check them against the best gain
  // once that is known.
  auto take = [&](const V* vectors, int p) __attribute__((always_inline)) {
    V row_best = vectors[0];
    if constexpr (kVectors == 2) row_best = lanes::Max(row_best, vectors[1]);
    row_best += SplatFrom<V>(s.head + p);
    if constexpr (!kCoarse) {
      row += one;
      best_row = row_best > best ? row : best_row;
    }
    // The maximum, not a select on the comparison, carries best from row
    // to row: one cycle a row instead of the comparison's and the select's.
    best = lanes::Max(best, row_best);
    return row_best;
  };
  auto keep = [&](int p, V kept) __attribute__((always_inline)) {
    if constexpr (kCoarse) lanes::Store(s.rows_kept + static_cast<std::ptrdiff_t>(PairOfRows(p)) * kLanes, kept);
  };
  // step(q, used, first) for the blocks of positions from `from` to
  // `last`, `used` vectors of them each, the first block told apart.
  auto blocks = [&](int from, int last, auto step) __attribute__((always_inline)) {
    auto block = [&](int q, auto first) __attribute__((always_inline)) {
      if constexpr (kVectors == 2)
        if (last - q < kLanes) return step(q, Half{}, first), false;
      return step(q, Whole{}, first), true;
    };
    if (!block(from, std::true_type{})) return;
    for (int q = from + kLanes * kVectors; q <= last; q += kLanes * kVectors)
      if (!block(q, std::false_type{})) return;
  };
  // Lane by lane, the larger of `was` and `gains` (`gains` in a first block).
  auto into = [](V& was, V gains, auto first) __attribute__((always_inline)) {
    if constexpr (decltype(first)::value)
      was = gains;
    else
      was = lanes::Max(was, gains);
  };
  const V none = lanes::Splat<V>(std::numeric_limits<L>::min());  // a half no block reached
  {
    const auto costs = BlockCosts<V, kHeld>(s, 0);
    V row_best[kVectors];
    for (V& v : row_best) v = none;
    blocks(2, n - 2, [&](int q, auto used, auto first) __attribute__((always_inline)) {
      const auto c = costs.template At<decltype(used)::value>(q);
      for (int i = 0; i < decltype(used)::value; ++i)
        into(row_best[i], lanes::Load<V>(s.first_tail + q + i * kLanes) - c.vectors[i], first);
    });
    keep(0, take(row_best, 0));
  }
  for (int p = 1; p <= n - 3; p += 2) {
    const int from = p + 2;
    const auto first_costs = BlockCosts<V, kHeld>(s, p);
    V first[kVectors];
    for (V& v : first) v = none;
    if (p + 1 > n - 3) {
      blocks(from, n - 1, [&](int q, auto used, auto start) __attribute__((always_inline)) {
        const auto c = first_costs.template At<decltype(used)::value>(q);
        for (int i = 0; i < decltype(used)::value; ++i)
          into(first[i], lanes::Load<V>(s.tail + q + i * kLanes) - c.vectors[i], start);
      });
      keep(p, take(first, p));
      break;
    }
    const auto second_costs = BlockCosts<V, kHeld>(s, p + 1);
    V second[kVectors];
    for (V& v : second) v = none;
    blocks(from, n - 1, [&](int q, auto used, auto start) __attribute__((always_inline)) {
      const auto c = first_costs.template At<decltype(used)::value>(q);
      const auto d = second_costs.template At<decltype(used)::value>(q);
      for (int i = 0; i < decltype(used)::value; ++i) {
        const V later = lanes::Load<V>(s.tail + q + i * kLanes);
        into(first[i], later - c.vectors[i], start);
        V gains = later - d.vectors[i];
        if constexpr (kCoarse && decltype(start)::value)
          if (i == 0) gains = lanes::Min(gains, own_pair);
        into(second[i], gains, start);
      }
    });
    const V kept = take(first, p);
    keep(p, lanes::Max(kept, take(second, p + 1)));
  }
  // Reduced here, where the vectors are.
  const V largest = lanes::Extreme<true>(best);
  *s.best = largest[0];
  if constexpr (!kCoarse)
    *s.best_row = lanes::Extreme<false>(best == largest ? best_row : lanes::Splat<V>(std::numeric_limits<L>::max()))[0];
}

// Coarse scans and exact ones each built on their own, without a test of
// the kind in every row.
template <typename L, typename E, int kBytes, int kHeld = 0>
[[gnu::always_inline]] inline void ScanRows(const RowScan<L, E>& s) {
  if (s.rows_kept != nullptr)
    ScanRowsOf<L, E, kBytes, kHeld, true>(s);
  else
    ScanRowsOf<L, E, kBytes, kHeld, false>(s);
}

// Bit l set for each lane l of a comparison's result that is set.
template <typename V>
[[gnu::always_inline]] inline std::uint64_t LaneBits(V mask) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
  if constexpr (sizeof(V) == 64 && sizeof(mask[0]) == 2) return __builtin_ia32_cvtw2mask512(mask);
#endif
  std::uint64_t bits = 0;
  for (int l = 0; l < static_cast<int>(sizeof(V) / sizeof(mask[0])); ++l)
    if (mask[l]) bits |= std::uint64_t{1} << l;
  return bits;
}

// Bit l set for each lane l of v at least `floor` (kEqual: equal to it).
// For 16-bit lanes in 64-byte vectors the comparison writes the bits
// itself; GCC would build a vector of the result and take the bits from it.
template <bool kEqual = false, typename V>
[[gnu::always_inline]] inline std::uint64_t LanesReaching(V v, V floor) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
  if constexpr (sizeof(V) == 64 && sizeof(v[0]) == 2) return __builtin_ia32_cmpw512_mask(v, floor, kEqual ? 0 : 5, ~0u);
#endif
  const auto reached = kEqual ? v == floor : v >= floor;
  return AnyLaneSet(reached) ? LaneBits(reached) : 0;
}

// The gains of row p's pairs from q on, a block of them (the no-pair
// value past its last pair).
template <typename V, int kHeld, typename L, typename E>
[[gnu::always_inline]] inline auto RowGains(const RowScan<L, E>& s, int p) {
  constexpr int kLanes = sizeof(V) / sizeof(L);
  const auto costs = BlockCosts<V, kHeld>(s, p);
  const L* tail = p == 0 ? s.first_tail : s.tail;
  const V head = SplatFrom<V>(s.head + p);
  return [=](int q) __attribute__((always_inline)) {
    auto block = costs.template At<VectorsOf(kHeld)>(q);
    for (int i = 0; i < VectorsOf(kHeld); ++i)
      block.vectors[i] = head + (lanes::Load<V>(tail + q + i * kLanes) - block.vectors[i]);
    return block;
  };
}

// The first q of row p whose gain is `gain`, which the row reaches.
template <typename L, typename E, int kBytes, int kHeld = 0>
[[gnu::always_inline]] inline int FirstPairReaching(const RowScan<L, E>& s, int p, L gain) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const auto gains = RowGains<V, kHeld>(s, p);
  const V wanted = lanes::Splat<V>(gain);
  for (int q = p + 2; q <= s.n - 1; q += kLanes * VectorsOf(kHeld)) {
    const auto block = gains(q);
    for (int i = 0; i < VectorsOf(kHeld); ++i)
      if (const std::uint64_t bits = LanesReaching<true>(block.vectors[i], wanted))
        return q + i * kLanes + std::countr_zero(bits);
  }
  return p + 2;  // not met: the row reaches its gain
}

template <typename L, typename E>
TSP_TARGET_AVX2 void ScanRowsAvx2(const RowScan<L, E>& s) {
  ScanRows<L, E, 32>(s);
}
// 32- and 64-bit lanes in the 64-byte vectors of AVX-512 (which also has
// the 64-bit maximum), where the CPU has them: twice the lanes of AVX2.
template <typename L, typename E>
TSP_TARGET_AVX512 void ScanRowsAvx512(const RowScan<L, E>& s) {
  ScanRows<L, E, 64>(s);
}
template <typename L, typename E>
void ScanRowsPortable(const RowScan<L, E>& s) {
  ScanRows<L, E, 16>(s);
}

// The q of row p (up to `last`) whose gains are at least `least`, in
// order; returns how many.
template <typename L, typename E, int kBytes, int kHeld = 0>
[[gnu::always_inline]] inline int PairsReaching(const RowScan<L, E>& s, int p, int last, L least, int* found) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const auto gains = RowGains<V, kHeld>(s, p);
  const V floor = lanes::Splat<V>(least);
  int count = 0;
  for (int q = p + 2; q <= last; q += kLanes * VectorsOf(kHeld)) {
    const auto block = gains(q);
    for (int i = 0; i < VectorsOf(kHeld); ++i) {
      const int at = q + i * kLanes;
      std::uint64_t bits = LanesReaching(block.vectors[i], floor);
      if (at > last || bits == 0) continue;
      if (last - at + 1 < kLanes) bits &= (std::uint64_t{1} << (last - at + 1)) - 1;
      for (; bits != 0; bits &= bits - 1) found[count++] = at + std::countr_zero(bits);
    }
  }
  return count;
}
template <typename L, typename E>
TSP_TARGET_AVX2 int PairsReachingAvx2(const RowScan<L, E>& s, int p, int last, L least, int* found) {
  return PairsReaching<L, E, 32>(s, p, last, least, found);
}
template <typename L, typename E>
int PairsReachingPortable(const RowScan<L, E>& s, int p, int last, L least, int* found) {
  return PairsReaching<L, E, 16>(s, p, last, least, found);
}

template <typename L, typename E>
TSP_TARGET_AVX2 int FirstPairReachingAvx2(const RowScan<L, E>& s, int p, L gain) {
  return FirstPairReaching<L, E, 32>(s, p, gain);
}
template <typename L, typename E>
int FirstPairReachingPortable(const RowScan<L, E>& s, int p, L gain) {
  return FirstPairReaching<L, E, 16>(s, p, gain);
}

// The same three on held rows, as words or byte planes, 32 lanes of 16
// bits to a vector.
using NarrowScan = RowScan<std::int16_t, std::int16_t>;
template <int kHeld>
TSP_TARGET_AVX512BW void ScanHeldRows(const NarrowScan& s) {
  ScanRows<std::int16_t, std::int16_t, 64, kHeld>(s);
}
TSP_TARGET_AVX512VBMI void ScanPlaneRows(const NarrowScan& s) {
  ScanRows<std::int16_t, std::int16_t, 64, kPlanes>(s);
}
TSP_TARGET_AVX512VBMI int FirstPairReachingPlanes(const NarrowScan& s, int p, std::int16_t gain) {
  return FirstPairReaching<std::int16_t, std::int16_t, 64, kPlanes>(s, p, gain);
}
TSP_TARGET_AVX512VBMI int PairsReachingPlanes(const NarrowScan& s, int p, int last, std::int16_t least, int* found) {
  return PairsReaching<std::int16_t, std::int16_t, 64, kPlanes>(s, p, last, least, found);
}
template <int kHeld>
TSP_TARGET_AVX512BW int FirstPairReachingHeld(const NarrowScan& s, int p, std::int16_t gain) {
  return FirstPairReaching<std::int16_t, std::int16_t, 64, kHeld>(s, p, gain);
}
template <int kHeld>
TSP_TARGET_AVX512BW int PairsReachingHeld(const NarrowScan& s, int p, int last, std::int16_t least, int* found) {
  return PairsReaching<std::int16_t, std::int16_t, 64, kHeld>(s, p, last, least, found);
}

// The lanes of v in reverse order.
template <typename V, std::size_t... kLane>
[[gnu::always_inline]] inline V Reversed(V v, std::index_sequence<kLane...>) {
  return __builtin_shufflevector(v, v, (sizeof...(kLane) - 1 - kLane)...);
}

// Columns first..last - 1 of the table's first n rows reversed in place.
// Every row takes the same steps, so each step runs down all rows: whole
// vectors exchanged from both ends while more than four vectors' worth is
// left, then the rest (at least one vector) loaded as whole vectors, the
// last overlapping the one before, and all stored reversed: where two
// stores overlap they write the same entries. Runs shorter than a vector
// take narrower vectors, down to two lanes.
template <typename E, int kBytes, int kChunks>
[[gnu::always_inline]] inline void ReverseChunks(E* cells, int columns, int n, int first, int last) {
  using V = lanes::Vector<E, kBytes>;
  constexpr int kLanes = kBytes / sizeof(E);
  constexpr auto kOrder = std::make_index_sequence<kLanes>{};
  const int length = last - first;
  int start[kChunks];
  for (int i = 0; i < kChunks; ++i) start[i] = i + 1 < kChunks ? i * kLanes : length - kLanes;
  E* row = cells + first;
  for (int x = 0; x < n; ++x, row += columns) {
    V chunk[kChunks];
    for (int i = 0; i < kChunks; ++i) chunk[i] = lanes::Load<V>(row + start[i]);
    for (int i = 0; i < kChunks; ++i) lanes::Store(row + length - kLanes - start[i], Reversed(chunk[i], kOrder));
  }
}

template <typename E, int kBytes>
[[gnu::always_inline]] inline void ReverseColumns(E* cells, int columns, int n, int first, int last) {
  using V = lanes::Vector<E, kBytes>;
  constexpr int kLanes = kBytes / sizeof(E);
  constexpr auto kOrder = std::make_index_sequence<kLanes>{};
  for (; last - first > 4 * kLanes; first += kLanes, last -= kLanes) {
    E* row = cells;
    for (int x = 0; x < n; ++x, row += columns) {
      const V head = lanes::Load<V>(row + first), tail = lanes::Load<V>(row + last - kLanes);
      lanes::Store(row + first, Reversed(tail, kOrder));
      lanes::Store(row + last - kLanes, Reversed(head, kOrder));
    }
  }
  switch ((last - first + kLanes - 1) / kLanes) {
    case 4: return ReverseChunks<E, kBytes, 4>(cells, columns, n, first, last);
    case 3: return ReverseChunks<E, kBytes, 3>(cells, columns, n, first, last);
    case 2: return ReverseChunks<E, kBytes, 2>(cells, columns, n, first, last);
    default:
      if (last - first == kLanes) return ReverseChunks<E, kBytes, 1>(cells, columns, n, first, last);
  }
  if constexpr (kLanes > 2) ReverseColumns<E, kBytes / 2>(cells, columns, n, first, last);  // else at most one is left
}

// Positions from..to of the table reversed, as a 2-OPT move reverses them
// in the tour.
template <typename E>
TSP_TARGET_AVX2 void ReverseColumnsAvx2(E* cells, int columns, int n, int from, int to) {
  ReverseColumns<E, 32>(cells, columns, n, from, to + 1);
}
template <typename E>
void ReverseColumnsPortable(E* cells, int columns, int n, int from, int to) {
  ReverseColumns<E, 16>(cells, columns, n, from, to + 1);
}

// Bit i of near (64 a word) set for the kept vectors i < count that have a
// lane of at least `least`. Few do, at places no branch would foresee, so
// every vector is tested and its bit set without one.
template <typename L, int kBytes>
[[gnu::always_inline]] inline void MarkRowsReaching(const L* kept, int count, L least, std::uint64_t* near) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const V floor = lanes::Splat<V>(least);
  auto row = [&](int p) __attribute__((always_inline)) {
    return lanes::Load<V>(kept + static_cast<std::ptrdiff_t>(p) * kLanes);
  };
  // Each word is built in a register and stored once (a fill before would
  // be a call).
  for (int word = 0; word <= count / 64; ++word) {
    std::uint64_t bits = 0;
    for (int p = word * 64; p < std::min(count, word * 64 + 64); ++p)
      bits |= std::uint64_t{LanesReaching(row(p), floor) != 0} << (p % 64);
    near[word] = bits;
  }
}
template <typename L>
TSP_TARGET_AVX2 void MarkRowsReachingAvx2(const L* kept, int count, L least, std::uint64_t* near) {
  MarkRowsReaching<L, 32>(kept, count, least, near);
}
template <typename L>
void MarkRowsReachingPortable(const L* kept, int count, L least, std::uint64_t* near) {
  MarkRowsReaching<L, 16>(kept, count, least, near);
}
TSP_TARGET_AVX512BW void MarkRowsReachingHeld(const std::int16_t* kept, int count, std::int16_t least,
                                              std::uint64_t* near) {
  MarkRowsReaching<std::int16_t, 64>(kept, count, least, near);
}

// How many of the successors 1..n in `next` differ from those in `last`,
// which then takes them: a vector at a time, the differences counted down
// in its lanes.
template <int kBytes>
[[gnu::always_inline]] inline int TakeChanges(const int* next, int* last, int n) {
  using V = lanes::Vector<int, kBytes>;
  constexpr int kLanes = kBytes / sizeof(int);
  V differ{};
  int x = 1;
  for (; x + kLanes - 1 <= n; x += kLanes) {
    const V now = lanes::Load<V>(next + x);
    differ += lanes::Load<V>(last + x) != now;
    lanes::Store(last + x, now);
  }
  int changed = 0;
  for (int l = 0; l < kLanes; ++l) changed -= differ[l];
  for (; x <= n; ++x) {
    changed += next[x] != last[x];
    last[x] = next[x];
  }
  return changed;
}
TSP_TARGET_AVX2 int TakeChangesAvx2(const int* next, int* last, int n) { return TakeChanges<32>(next, last, n); }
int TakeChangesPortable(const int* next, int* last, int n) { return TakeChanges<16>(next, last, n); }

// Storage from a 64-byte boundary on: a whole-vector load or store across
// two cache lines costs two, and held rows and kept rows are read and
// written a whole vector at a time.
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{64}); }
  bool operator==(const CacheLineAllocator&) const = default;
};
template <typename T>
using Aligned = std::vector<T, CacheLineAllocator<T>>;

// Lanes of one width with their per-position terms.
template <typename L>
struct LaneTerms {
  Aligned<L> head, tail, first_tail;
  Aligned<L> rows_kept;  // coarse scans only
  L best, best_row;
};

// The fewest low bits to drop from every entry (rounding down) so that the
// entries spread over at most what 16-bit lanes take.
int CoarseShift(const PackedMatrix& packed) {
  int shift = 0;
  while ((std::int64_t{packed.hi} >> shift) - (std::int64_t{packed.lo} >> shift) > lanes::kNarrowSpread) ++shift;
  return shift;
}

// The matrix's columns and the position table, in entries of type E.
template <typename E>
struct TableOf {
  Aligned<E> columns_of;  // row y: column y of the matrix
  std::vector<E> table;
};

}  // namespace

// A symmetric matrix too wide for 16-bit lanes is scanned coarsely in
// them all the same, on its entries less their low `shift` bits: a coarse
// gain (four entries, each rounded down) is within 2 units of the gain
// shifted right, so every pair with the largest gain lies in a row whose
// coarse gains come within 3 units of the largest one, and a positive gain
// in a row that reaches -1. Only those rows are then scanned exactly, in
// 64 bits and in the reference's order.
struct TwoOptScanner::Impl : ScanProblem {
  Impl(const DistanceMatrix& matrix, int nodes, ScanPath path)
      : ScanProblem(matrix, nodes, path),
        scan_path(path),
        coarse(packed.symmetric && lanes != LaneWidth::k16),
        shift(coarse ? CoarseShift(packed) : 0),
        width(coarse ? LaneWidth::k16 : lanes),
        held(HeldVectors()),
        planes(held == 4 && path == ScanPath::kFastest && lanes::CpuHasAvx512Vbmi()),
        rows(held > 0 ? kHeldStride : RoundUp(n, kNodeBlock)),
        columns(RoundUp(n + 1, kPositionStep)),
        node(columns),
        last_next(n + 1, 0),
        near(n / 64 + 1),
        pairs(n),
        turn(n + 1, 0) {
    if (planes)
      position_bytes.assign(n + 64, 0);
    else if (held > 0)
      positions.assign(n + 64, 0);
    if (NarrowTable())
      Fill(narrow_table);
    else
      Fill(wide_table);
    ForLanes(width, narrow_terms, wide_terms, widest_terms, [this](auto& terms) { Allocate(terms); });
  }

  bool NarrowTable() const { return packed.sixteen_bit || coarse; }

  // How many vectors hold a row, where rows are held (else 0): 16-bit
  // lanes of at most 128 nodes on a CPU with AVX-512BW.
  int HeldVectors() const {
    if (!TSP_HELD_ROWS || !avx512 || width != LaneWidth::k16 || n > kHeldStride ||
        !lanes::CpuHasAvx512Bw())
      return 0;
    return n <= 64 ? 2 : 4;
  }

  template <typename E>
  void Fill(TableOf<E>& t) {
    const std::int32_t offset = width == LaneWidth::k16 ? packed.lo >> shift : 0;
    t.columns_of.assign(static_cast<std::size_t>(n) * rows, 0);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (x != y)
          t.columns_of[static_cast<std::size_t>(y) * rows + x] = static_cast<E>((packed(x, y) >> shift) - offset);
    // A row of pairs is read a whole vector at a time, up to 16 past
    // column n: what lies there (the next row) only meets the no-pair
    // tail. Held rows are read from the columns themselves (the matrix is
    // symmetric) and need no table.
    if (held == 0) t.table.assign(static_cast<std::size_t>(rows) * columns + 16, 0);
    if constexpr (sizeof(E) == 2) {
      if (!planes) return;
      plane_rows.assign(static_cast<std::size_t>(n) * kPlaneStride, 0);
      for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
          const auto entry = static_cast<std::uint16_t>(t.columns_of[static_cast<std::size_t>(x) * rows + y]);
          plane_rows[static_cast<std::size_t>(x) * kPlaneStride + y] = static_cast<char>(entry & 0xff);
          plane_rows[static_cast<std::size_t>(x) * kPlaneStride + 128 + y] = static_cast<char>(entry >> 8);
        }
    }
  }

  template <typename L>
  void Allocate(LaneTerms<L>& terms) {
    terms.head.assign(n + 64, 0);  // up to two vectors of 32 lanes are read from each q < n
    terms.tail.assign(n + 64, kNoPair<L>);
    terms.first_tail.assign(n + 64, kNoPair<L>);
    if (coarse) terms.rows_kept.assign(static_cast<std::size_t>(n) * 64 / sizeof(L), 0);
  }

  // True when `next` is the last tour laid out with the positions from..to
  // (from < to) reversed: the nodes at from - 1 and to take the path's
  // other ends as successors and the nodes between it their predecessors,
  // and those to - from + 2 nodes are all whose successor changed.
  bool Reverses(const int* next, int changed, int from, int to) const {
    if (from < 1 || from >= to || to > n - 1 || changed != to - from + 2) return false;
    if (next[node[from - 1] + 1] != node[to] + 1 || next[node[from] + 1] != node[to + 1] + 1) return false;
    for (int q = from + 1; q <= to; ++q)
      if (next[node[q] + 1] != node[q - 1] + 1) return false;  // a new tour fails at once
    return true;
  }

  // The positions from..to of the last tour that `next` reverses, if it
  // reverses one: first those of the last move found, which a descent
  // applies, else the stretch between the first and the last node whose
  // successor changed.
  bool FindReversal(const int* next, int changed, int& from, int& to) const {
    if (Reverses(next, changed, from = last_from, to = last_to)) return true;
    auto moved = [&](int q) { return next[node[q] + 1] != node[q + 1] + 1; };
    int low = 0, high = n - 1;
    while (!moved(low)) ++low;
    while (!moved(high)) --high;
    return Reverses(next, changed, from = low + 1, to = high);
  }

  // Brings the layout, the position table and the per-position terms to
  // the tour `next`. In a descent each tour is the last one after its
  // best move, which reverses a path: then only the table's columns of
  // that path change, each row's run of them reversed in place, and on a
  // symmetric matrix the tails of the path's edges are reversed too.
  template <typename L, typename E>
  void Follow(const int* next, LaneTerms<L>& terms, TableOf<E>& cells) {
    // Per position: tail and head from its edge (less the offset); on a
    // symmetric matrix head is tail.
    L* const tail = terms.tail.data();
    const E* const column = cells.columns_of.data();
    const int length = rows;
    auto tail_only = [=](int q, int x, int y) { tail[q] = column[static_cast<std::ptrdiff_t>(y) * length + x]; };
    const std::int64_t* const turned = turn.data();
    L* const head = terms.head.data();
    auto head_and_tail = [=](int q, int x, int y) {
      const std::int64_t edge = column[static_cast<std::ptrdiff_t>(y) * length + x];
      head[q] = static_cast<L>(edge + turned[q + 1]);
      tail[q] = static_cast<L>(edge - turned[q]);
    };
    const int changed = (avx2 ? TakeChangesAvx2 : TakeChangesPortable)(next, last_next.data(), n);
    if (laid_out && changed == 0) return;  // the same tour
    int from = 0, to = 0;
    const bool reversed = laid_out && FindReversal(next, changed, from, to);
    laid_out = true;
    if (!packed.symmetric) FillTurnSums(m, next, n, turn.data());
    if (!reversed) {
      // Taken while the walk waits on its loads: the terms, and the held
      // rows' index of each position.
      auto walk = [&](auto visit) { LayOutTour(next, n, columns, node.data(), before, visit); };
      if (!packed.symmetric) {
        walk(head_and_tail);
      } else if (held > 0) {
        return ForHeldIndex([&](auto* at) {
          walk([=](int q, int x, int y) {
            tail_only(q, x, y);
            at[q] = static_cast<std::remove_reference_t<decltype(*at)>>(x);
          });
          WrapIndex(at);
        });
      } else {
        walk(tail_only);
      }
      const PositionTable<E> t{rows, columns, node.data(), cells.columns_of.data(), cells.table.data()};
      for (int q0 = 0; q0 < columns; q0 += kPositionBlock)
        avx2 ? TransposeAvx2(t, q0) : TransposePortable(t, q0);
      return;
    }
    std::reverse(node.begin() + from, node.begin() + to + 1);
    for (int q = n; q < columns; ++q) node[q] = node[q - n];
    if (held > 0)
      ForHeldIndex([&](auto* at) {
        std::reverse(at + from, at + to + 1);
        WrapIndex(at);
      });
    else
      (avx2 ? ReverseColumnsAvx2<E> : ReverseColumnsPortable<E>)(cells.table.data(), columns, n, from, to);
    if (packed.symmetric) {
      // The path's own edges, walked the other way, cost the same.
      std::reverse(tail + from, tail + to);
      tail_only(from - 1, node[from - 1], node[from]);
      tail_only(to, node[to], node[to + 1]);
    } else {
      for (int q = 0; q < n; ++q) head_and_tail(q, node[q], node[q + 1]);
    }
  }

  // The rows held, where they are: the columns, which on a symmetric
  // matrix are its rows.
  template <typename E>
  const std::int16_t* HeldRows(const TableOf<E>& cells) const {
    if constexpr (sizeof(E) == 2)
      return held > 0 ? cells.columns_of.data() : nullptr;
    else
      return nullptr;
  }

  // f(index) on the held rows' index of each position, round the tour:
  // bytes for byte planes, else words.
  template <typename F>
  void ForHeldIndex(F f) {
    if (planes)
      f(position_bytes.data());
    else
      f(positions.data());
  }
  // The index past position n - 1, round the tour again.
  template <typename Index>
  void WrapIndex(Index* at) const {
    const int count = n;  // local: the stores may alias anything
    for (int q = count; q < count + 64; ++q) at[q] = at[q - count];
  }

  template <typename L, typename E>
  TwoOptMove Scan(const int* next, LaneTerms<L>& terms, TableOf<E>& cells) {
    Follow(next, terms, cells);
    // Row 0 stops before the last edge, which touches node 1. (On a
    // symmetric matrix the pair of the first and the last edge gains 0, so
    // row 0 may meet it. Its coarse gain is at most 2, which leaves the
    // least gain of the rows checked exactly as it was, and the exact check
    // stops before it.)
    const bool own_first_tail = !packed.symmetric;
    if (own_first_tail) std::copy(terms.tail.begin(), terms.tail.begin() + n - 1, terms.first_tail.begin());
    const RowScan<L, E> s{n,
                          node.data(),
                          cells.table.data(),
                          columns,
                          packed.symmetric ? terms.tail.data() : terms.head.data(),
                          terms.tail.data(),
                          own_first_tail ? terms.first_tail.data() : terms.tail.data(),
                          &terms.best,
                          &terms.best_row,
                          coarse ? terms.rows_kept.data() : nullptr,
                          HeldRows(cells),
                          positions.data(),
                          plane_rows.data(),
                          position_bytes.data()};
    ScanAllRows(s);
    // The first row with the largest gain, then its first pair with it.
    const L gain = terms.best;
    last_from = 1, last_to = 0;
    if (coarse) return ExactRows(s, terms, gain);
    if (gain <= 0) return TwoOptMove{};
    const int p = terms.best_row;
    const int q = FirstPairOf(s, p, gain);
    last_from = p + 1, last_to = q;
    return TwoOptMove{node[p] + 1, node[p + 1] + 1, node[q] + 1, node[q + 1] + 1, gain};
  }

  // The kernels, on held rows where this scanner holds them.
  template <typename L, typename E>
  void ScanAllRows(const RowScan<L, E>& s) const {
    if constexpr (sizeof(L) == 2 && sizeof(E) == 2) {
      if (planes) return ScanPlaneRows(s);
      if (held > 0) return held == 2 ? ScanHeldRows<2>(s) : ScanHeldRows<4>(s);
    }
    if constexpr (sizeof(L) == 8) {
      if (avx512) return ScanRowsAvx512(s);
    }
    (avx2 ? ScanRowsAvx2<L, E> : ScanRowsPortable<L, E>)(s);
  }
  template <typename L, typename E>
  int FirstPairOf(const RowScan<L, E>& s, int p, L gain) const {
    if constexpr (sizeof(L) == 2 && sizeof(E) == 2) {
      if (planes) return FirstPairReachingPlanes(s, p, gain);
      if (held > 0) return held == 2 ? FirstPairReachingHeld<2>(s, p, gain) : FirstPairReachingHeld<4>(s, p, gain);
    }
    return (avx2 ? FirstPairReachingAvx2<L, E> : FirstPairReachingPortable<L, E>)(s, p, gain);
  }
  template <typename L, typename E>
  int PairsOf(const RowScan<L, E>& s, int p, int last, L least, int* found) const {
    if constexpr (sizeof(L) == 2 && sizeof(E) == 2) {
      if (planes) return PairsReachingPlanes(s, p, last, least, found);
      if (held > 0)
        return held == 2 ? PairsReachingHeld<2>(s, p, last, least, found)
                         : PairsReachingHeld<4>(s, p, last, least, found);
    }
    return (avx2 ? PairsReachingAvx2<L, E> : PairsReachingPortable<L, E>)(s, p, last, least, found);
  }

  template <typename L>
  void MarkKept(const L* kept, int count, L least) {
    if constexpr (sizeof(L) == 2) {
      if (held > 0) return MarkRowsReachingHeld(kept, count, least, near.data());
    }
    (avx2 ? MarkRowsReachingAvx2<L> : MarkRowsReachingPortable<L>)(kept, count, least, near.data());
  }

  // The best move of the rows near the best coarse gain `top` (or 0).
  template <typename L, typename E>
  TwoOptMove ExactRows(const RowScan<L, E>& s, const LaneTerms<L>& terms, L top) {
    const L least = static_cast<L>(std::max<std::int64_t>(std::int64_t{top} - 3, -1));
    const int kept = PairOfRows(n - 3) + 1;
    MarkKept(terms.rows_kept.data(), kept, least);
    TwoOptMove best;
    for (int word = 0; word * 64 < kept; ++word)
      for (std::uint64_t bits = near[word]; bits != 0; bits &= bits - 1) {
        const int pair = word * 64 + std::countr_zero(bits);
        for (int p = std::max(0, 2 * pair - 1); p <= std::min(2 * pair, n - 3); ++p) {
          // Only pairs whose coarse gain reaches `least` may have the largest gain.
          const int last = p == 0 ? n - 2 : n - 1;
          const int count = PairsOf(s, p, last, least, pairs.data());
          const int a = node[p], b = node[p + 1];
          for (int i = 0; i < count; ++i) {
            const int q = pairs[i], c = node[q], d = node[q + 1];
            const std::int64_t gain =
                std::int64_t{packed(a, b)} + packed(c, d) - (std::int64_t{packed(a, c)} + packed(b, d));
            if (gain > best.gain) best = TwoOptMove{a + 1, b + 1, c + 1, d + 1, gain}, last_from = p + 1, last_to = q;
          }
        }
      }
    return best;
  }

  template <typename L>
  TwoOptMove Scan(const int* next, LaneTerms<L>& terms) {
    if constexpr (sizeof(L) == 2)
      return Scan(next, terms, narrow_table);  // 16-bit lanes have 16-bit entries
    else
      return packed.sixteen_bit ? Scan(next, terms, narrow_table) : Scan(next, terms, wide_table);
  }

  template <typename L>
  const LaneTerms<L>& TermsOf() const {
    if constexpr (sizeof(L) == 2)
      return narrow_terms;
    else if constexpr (sizeof(L) == 4)
      return wide_terms;
    else
      return widest_terms;
  }

  // What a scan of the last tour builds from scratch: the layout, the
  // table's columns of the n positions and the one after, the terms.
  template <typename E>
  bool SameStateAs(const Impl& fresh, const TableOf<E>& mine, const TableOf<E>& theirs) const {
    if (!std::equal(node.begin(), node.end(), fresh.node.begin())) return false;
    if (positions != fresh.positions || position_bytes != fresh.position_bytes) return false;
    for (int x = 0; x < n && held == 0; ++x) {
      const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(x) * columns;
      if (!std::equal(mine.table.begin() + row, mine.table.begin() + row + n + 1, theirs.table.begin() + row))
        return false;
    }
    return ForLanes(width, narrow_terms, wide_terms, widest_terms, [&](const auto& terms) {
      const auto& other = fresh.TermsOf<std::remove_cvref_t<decltype(terms.head[0])>>();
      return std::equal(terms.tail.begin(), terms.tail.begin() + n, other.tail.begin()) &&
             (packed.symmetric || std::equal(terms.head.begin(), terms.head.begin() + n, other.head.begin()));
    });
  }

  ScanPath scan_path;
  bool coarse;
  int shift;         // low bits dropped from every entry
  LaneWidth width;   // of the lanes the scan runs in
  int held;          // vectors that hold a row of the matrix, 0 if the table serves
  bool planes;       // and the scan reads them as byte planes
  int rows, columns;
  TableOf<std::int16_t> narrow_table;
  TableOf<std::int32_t> wide_table;
  std::vector<int> node, before;
  Aligned<std::int16_t> positions;         // rows held as words: node at each position
  Aligned<char> plane_rows, position_bytes;  // or as byte planes, and node at each position
  // node, the table and the terms hold the tour last_next; the path its
  // best move reverses, if it has one.
  bool laid_out = false;
  std::vector<int> last_next;
  int last_from = 1, last_to = 0;
  std::vector<std::uint64_t> near;  // coarse scans: the pairs of rows checked exactly, a bit each
  std::vector<int> pairs;          // and the pairs of one of them
  std::vector<std::int64_t> turn;
  LaneTerms<std::int16_t> narrow_terms;
  LaneTerms<std::int32_t> wide_terms;
  LaneTerms<std::int64_t> widest_terms;
};

TwoOptScanner::TwoOptScanner(const DistanceMatrix& m, int n, ScanPath path)
    : impl_(new Impl(m, n, path)) {}
TwoOptScanner::~TwoOptScanner() = default;

TwoOptMove TwoOptScanner::FindBestMove(const int* next, std::int64_t& move_count) {
  Impl& s = *impl_;
  if (s.n < 4) return TwoOptMove{};
  move_count += static_cast<std::int64_t>(s.n) * (s.n - 3) / 2;
  return ForLanes(s.width, s.narrow_terms, s.wide_terms, s.widest_terms,
                  [&](auto& terms) { return s.Scan(next, terms); });
}

bool KeepsFreshState(const TwoOptScanner& kept) {
  const TwoOptScanner::Impl& mine = *kept.impl_;
  if (!mine.laid_out) return true;  // nothing kept
  std::vector<int> next(mine.n + 1);
  for (int q = 0; q < mine.n; ++q) next[mine.node[q] + 1] = mine.node[q + 1] + 1;
  if (next != mine.last_next) return false;
  TwoOptScanner fresh(mine.m, mine.n, mine.scan_path);
  std::int64_t count = 0;
  fresh.FindBestMove(next.data(), count);
  const TwoOptScanner::Impl& theirs = *fresh.impl_;
  return mine.NarrowTable() ? mine.SameStateAs(theirs, mine.narrow_table, theirs.narrow_table)
                                 : mine.SameStateAs(theirs, mine.wide_table, theirs.wide_table);
}

}  // namespace tsp
