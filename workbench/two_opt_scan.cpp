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
#include <algorithm>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "workbench/moves.h"
#include "workbench/scan_lanes.h"
#include "workbench/tour_layout.h"
#include "workbench/tour_path_sums.h"

namespace tsp {
namespace {

// Gains stay within 16 bits when every entry, less the smallest, is at most
// this, with a tail of -(kNarrowSpread + 1) past the last pair of a row.
constexpr std::int32_t kNarrowSpread = 32767 / 3;
// The 32-bit tail past the last pair: below every real gain, and far
// enough from the limits that adding a few costs and turn sums stays inside.
constexpr std::int32_t kWideNoPair = -(1 << 29);

constexpr int kNodeBlock = 8, kPositionBlock = 16;

int RoundUp(int x, int to) { return (x + to - 1) / to * to; }

// The position table: cell (x, q) = M(x, node at q) (less the offset).
struct PositionTable {
  int rows;                        // nodes, rounded up to whole blocks
  int columns;                     // positions, rounded up to whole blocks
  const int* node;                 // 0-based node at each position
  const std::int16_t* columns_of;  // row y = column y of the matrix, `rows` long
  std::int16_t* cells;
};

void TransposePortable(const PositionTable& t) {
  for (int q = 0; q < t.columns; ++q) {
    const std::int16_t* column = t.columns_of + static_cast<std::ptrdiff_t>(t.node[q]) * t.rows;
    for (int x = 0; x < t.rows; ++x) t.cells[static_cast<std::ptrdiff_t>(x) * t.columns + q] = column[x];
  }
}

// 16 positions by 8 nodes at a time: positions i and i + 8 share a
// register, and three rounds of unpacking within the 128-bit halves leave
// each node's 16 positions in one register, stored at once.
TSP_TARGET_AVX2 void TransposeAvx2(const PositionTable& t) {
#if defined(__x86_64__) || defined(__i386__)
  // Local copies: the vector stores may alias anything.
  const int rows = t.rows, columns = t.columns;
  std::int16_t* const cells = t.cells;
  auto load = [](const std::int16_t* p) __attribute__((always_inline)) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  for (int q0 = 0; q0 < columns; q0 += kPositionBlock) {
    const std::int16_t* column[kPositionBlock];
    for (int i = 0; i < kPositionBlock; ++i) column[i] = t.columns_of + static_cast<std::ptrdiff_t>(t.node[q0 + i]) * rows;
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
  }
#else
  TransposePortable(t);
#endif
}

// What one scan hands its kernel; lanes of type L.
template <typename L>
struct RowScan {
  int n;
  const std::int16_t* const* row_at;  // per position: its row of the position table
  const L* head;        // head(p)
  const L* tail;        // tail(q), the no-pair value from q = n on
  const L* first_tail;  // row 0's, the no-pair value from q = n - 1 on
  L* lane_best;         // per lane: best gain, 0 if none
  L* lane_row;          // and the first row that reached it
};

// Lanes of table cells from `at` on.
template <typename V, typename L>
[[gnu::always_inline]] inline V Costs(const std::int16_t* at) {
  if constexpr (sizeof(L) == 2)
    return lanes::Load<V>(at);
  else
    return lanes::LoadWidened<V>(at);
}

// Rows go two at a time after row 0, sharing the tail loads; row p + 1
// then also meets q = p + 2, the pair of its own edge and the next, whose
// gain is exactly 0 and so never counts.
template <typename L, int kBytes>
[[gnu::always_inline]] inline void ScanRows(const RowScan<L>& s) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const int n = s.n;
  V best{}, best_row = lanes::Splat<V>(static_cast<L>(-1));
  auto take = [&](V row_best, int p) __attribute__((always_inline)) {
    const auto better = row_best > best;
    best = better ? row_best : best;
    best_row = better ? lanes::Splat<V>(static_cast<L>(p)) : best_row;
  };
  auto gains = [&](int p, const V& tail, int q) __attribute__((always_inline)) {
    return lanes::Splat<V>(s.head[p]) + tail - Costs<V, L>(s.row_at[p] + q) - Costs<V, L>(s.row_at[p + 1] + 1 + q);
  };
  {
    V row_best = gains(0, lanes::Load<V>(s.first_tail + 2), 2);
    for (int q = 2 + kLanes; q <= n - 2; q += kLanes) row_best = lanes::Max(row_best, gains(0, lanes::Load<V>(s.first_tail + q), q));
    take(row_best, 0);
  }
  for (int p = 1; p <= n - 3; p += 2) {
    const V tail = lanes::Load<V>(s.tail + p + 2);
    V first = gains(p, tail, p + 2);
    if (p + 1 > n - 3) {
      for (int q = p + 2 + kLanes; q <= n - 1; q += kLanes) first = lanes::Max(first, gains(p, lanes::Load<V>(s.tail + q), q));
      take(first, p);
      break;
    }
    V second = gains(p + 1, tail, p + 2);
    for (int q = p + 2 + kLanes; q <= n - 1; q += kLanes) {
      const V later = lanes::Load<V>(s.tail + q);
      first = lanes::Max(first, gains(p, later, q));
      second = lanes::Max(second, gains(p + 1, later, q));
    }
    take(first, p);
    take(second, p + 1);
  }
  lanes::Store(s.lane_best, best);
  lanes::Store(s.lane_row, best_row);
}

template <typename L, int kBytes>
[[gnu::always_inline]] inline int FirstPairReaching(const RowScan<L>& s, int p, L gain) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const std::int16_t* ac = s.row_at[p];
  const std::int16_t* bd = s.row_at[p + 1] + 1;
  const L* tail = p == 0 ? s.first_tail : s.tail;
  const V head = lanes::Splat<V>(s.head[p]), wanted = lanes::Splat<V>(gain);
  for (int q = p + 2;; q += kLanes) {
    const V reached = head + lanes::Load<V>(tail + q) - Costs<V, L>(ac + q) - Costs<V, L>(bd + q) == wanted;
    if (!lanes::AnyLane(reached)) continue;
    for (int l = 0;; ++l)
      if (reached[l]) return q + l;
  }
}

template <typename L>
TSP_TARGET_AVX2 void ScanRowsAvx2(const RowScan<L>& s) {
  ScanRows<L, 32>(s);
}
template <typename L>
void ScanRowsPortable(const RowScan<L>& s) {
  ScanRows<L, 16>(s);
}
template <typename L>
TSP_TARGET_AVX2 int FirstPairReachingAvx2(const RowScan<L>& s, int p, L gain) {
  return FirstPairReaching<L, 32>(s, p, gain);
}
template <typename L>
int FirstPairReachingPortable(const RowScan<L>& s, int p, L gain) {
  return FirstPairReaching<L, 16>(s, p, gain);
}

// Lanes of one width with their per-position terms.
template <typename L>
struct LaneTerms {
  std::vector<L> head, tail, first_tail;
  L lane_best[16], lane_row[16];
};

}  // namespace

struct TwoOptScanner::Impl {
  Impl(const DistanceMatrix& matrix, int nodes, ScanPath path)
      : m(matrix),
        n(nodes),
        packed(matrix, nodes),
        narrow(packed.symmetric && packed.hi - packed.lo <= kNarrowSpread),
        avx2(path == ScanPath::kFastest && lanes::CpuHasAvx2()),
        rows(RoundUp(n, kNodeBlock)),
        columns(RoundUp(n + 1, kPositionBlock)),
        columns_of(static_cast<std::size_t>(n) * rows, 0),
        row_at(columns),
        // A row of pairs is read a whole vector at a time, up to 16 past
        // column n: what lies there (the next row) only meets the no-pair
        // tail.
        table(static_cast<std::size_t>(rows) * columns + 16, 0),
        turn(n + 1, 0) {
    const std::int32_t offset = narrow ? packed.lo : 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        if (x != y) columns_of[static_cast<std::size_t>(y) * rows + x] = static_cast<std::int16_t>(packed(x, y) - offset);
    if (narrow)
      Allocate(narrow_terms, static_cast<std::int16_t>(-(kNarrowSpread + 1)));
    else
      Allocate(wide_terms, kWideNoPair);
  }

  template <typename L>
  void Allocate(LaneTerms<L>& terms, L no_pair) {
    terms.head.assign(n + 16, 0);
    terms.tail.assign(n + 16, no_pair);
    terms.first_tail.assign(n + 16, no_pair);
  }

  template <typename L>
  TwoOptMove Scan(const int* next, LaneTerms<L>& terms) {
    LayOutTour(next, n, columns, node, before);
    const PositionTable t{rows, columns, node.data(), columns_of.data(), table.data()};
    (avx2 ? TransposeAvx2 : TransposePortable)(t);
    // Per position: its row of the table, and head and tail from its edge.
    // Local pointers, as the stores may alias the vectors' own.
    if (!packed.symmetric) FillTurnSums(m, next, n, turn.data());
    const int* const at = node.data();
    const std::int32_t* const turned = turn.data();
    const std::int16_t** const row_of = row_at.data();
    L* const head = terms.head.data();
    L* const tail = terms.tail.data();
    std::int16_t* const cells = table.data();
    const std::int16_t* const cost = packed.cost.data();
    const std::int32_t offset = narrow ? packed.lo : 0;
    for (int q = 0; q < n; ++q) {
      row_of[q] = cells + static_cast<std::ptrdiff_t>(at[q]) * columns;
      const std::int32_t edge = cost[static_cast<std::ptrdiff_t>(at[q]) * n + at[q + 1]] - offset;
      head[q] = static_cast<L>(edge + turned[q + 1]);
      tail[q] = static_cast<L>(edge - turned[q]);
    }
    // Row 0 stops before the last edge, which touches node 1.
    std::copy(terms.tail.begin(), terms.tail.begin() + n - 1, terms.first_tail.begin());
    const RowScan<L> s{n,
                       row_at.data(),
                       terms.head.data(),
                       terms.tail.data(),
                       terms.first_tail.data(),
                       terms.lane_best,
                       terms.lane_row};
    (avx2 ? ScanRowsAvx2<L> : ScanRowsPortable<L>)(s);
    // The first row with the largest gain, then its first pair with it.
    const int lane_count = (avx2 ? 32 : 16) / static_cast<int>(sizeof(L));
    int p = -1;
    L gain = 0;
    for (int l = 0; l < lane_count; ++l)
      if (terms.lane_best[l] > gain || (terms.lane_best[l] == gain && gain > 0 && terms.lane_row[l] < p))
        gain = terms.lane_best[l], p = terms.lane_row[l];
    if (p < 0) return TwoOptMove{};
    const int q = (avx2 ? FirstPairReachingAvx2<L> : FirstPairReachingPortable<L>)(s, p, gain);
    return TwoOptMove{node[p] + 1, node[p + 1] + 1, node[q] + 1, node[q + 1] + 1, gain};
  }

  const DistanceMatrix& m;
  int n;
  PackedMatrix packed;
  bool narrow;  // 16-bit lanes give exact gains
  bool avx2;
  int rows, columns;
  std::vector<std::int16_t> columns_of;  // row y: column y of the matrix
  std::vector<const std::int16_t*> row_at;
  std::vector<std::int16_t> table;
  std::vector<int> node, before;
  std::vector<std::int32_t> turn;
  LaneTerms<std::int16_t> narrow_terms;
  LaneTerms<std::int32_t> wide_terms;
};

TwoOptScanner::TwoOptScanner(const DistanceMatrix& m, int n, ScanPath path) : impl_(new Impl(m, n, path)) {}
TwoOptScanner::~TwoOptScanner() = default;

TwoOptMove TwoOptScanner::FindBestMove(const int* next, std::int64_t& move_count) {
  Impl& s = *impl_;
  if (s.n < 4) return TwoOptMove{};
  move_count += static_cast<std::int64_t>(s.n) * (s.n - 3) / 2;
  return s.narrow ? s.Scan(next, s.narrow_terms) : s.Scan(next, s.wide_terms);
}

}  // namespace tsp
