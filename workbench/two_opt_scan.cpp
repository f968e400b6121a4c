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
  int rows;                       // nodes, rounded up to whole blocks
  int columns;                    // positions, rounded up to whole blocks
  const std::int16_t* const* at;  // per position q: column (node at q) of the matrix, `rows` long
  std::int16_t* cells;
};

void TransposePortable(const PositionTable& t) {
  for (int q = 0; q < t.columns; ++q)
    for (int x = 0; x < t.rows; ++x) t.cells[static_cast<std::ptrdiff_t>(x) * t.columns + q] = t.at[q][x];
}

// 16 positions by 8 nodes at a time: positions i and i + 8 share a
// register, and three rounds of unpacking within the 128-bit halves leave
// each node's 16 positions in one register, stored at once.
TSP_TARGET_AVX2 void TransposeAvx2(const PositionTable& t) {
#if defined(__x86_64__) || defined(__i386__)
  // Local copies: the vector stores may alias anything.
  const int rows = t.rows, columns = t.columns;
  const std::int16_t* const* const at = t.at;
  std::int16_t* const cells = t.cells;
  auto load = [](const std::int16_t* p) __attribute__((always_inline)) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  for (int q0 = 0; q0 < columns; q0 += kPositionBlock)
    for (int x0 = 0; x0 < rows; x0 += kNodeBlock) {
      __m256i r[8], a[8];
      for (int i = 0; i < 8; ++i)
        r[i] = _mm256_inserti128_si256(_mm256_castsi128_si256(load(at[q0 + i] + x0)), load(at[q0 + 8 + i] + x0), 1);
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

template <typename L, int kBytes>
[[gnu::always_inline]] inline void ScanRows(const RowScan<L>& s) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  auto costs = [](const std::int16_t* at) __attribute__((always_inline)) { return Costs<V, L>(at); };
  const int n = s.n;
  V best{}, best_row = lanes::Splat<V>(static_cast<L>(-1)), row = V{};
  const V one = lanes::Splat<V>(static_cast<L>(1));
  for (int p = 0; p <= n - 3; ++p, row += one) {
    const std::int16_t* ac = s.row_at[p];
    const std::int16_t* bd = s.row_at[p + 1] + 1;
    const L* tail = p == 0 ? s.first_tail : s.tail;
    const int last = p == 0 ? n - 2 : n - 1;
    const V head = lanes::Splat<V>(s.head[p]);
    V row_best = head + lanes::Load<V>(tail + p + 2) - costs(ac + p + 2) - costs(bd + p + 2);
    for (int q = p + 2 + kLanes; q <= last; q += kLanes)
      row_best = lanes::Max(row_best, head + lanes::Load<V>(tail + q) - costs(ac + q) - costs(bd + q));
    const auto better = row_best > best;
    best = better ? row_best : best;
    best_row = better ? row : best_row;
  }
  lanes::Store(s.lane_best, best);
  lanes::Store(s.lane_row, best_row);
}

// The first q of row p whose gain is `gain` (which the row reaches).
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
        column_at(columns),
        row_at(columns),
        // A row of pairs is read a whole vector at a time, up to 16 past
        // column n: what lies there (the next row) only meets the no-pair
        // tail.
        table(static_cast<std::size_t>(rows) * columns + 16, 0),
        edge(n),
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
    const std::int16_t* const columns_start = columns_of.data();
    std::int16_t* const table_start = table.data();
    for (int q = 0; q < n; ++q) edge[q] = packed(node[q], node[q + 1]);
    for (int q = 0; q < columns; ++q) {
      column_at[q] = columns_start + static_cast<std::ptrdiff_t>(node[q]) * rows;
      row_at[q] = table_start + static_cast<std::ptrdiff_t>(node[q]) * columns;
    }
    const PositionTable t{rows, columns, column_at.data(), table_start};
    (avx2 ? TransposeAvx2 : TransposePortable)(t);
    const std::int32_t offset = narrow ? packed.lo : 0;
    if (packed.symmetric) {
      for (int q = 0; q < n; ++q) terms.head[q] = terms.tail[q] = static_cast<L>(edge[q] - offset);
    } else {
      FillTurnSums(m, next, n, turn.data());
      for (int q = 0; q < n; ++q) {
        terms.head[q] = static_cast<L>(edge[q] + turn[q + 1]);
        terms.tail[q] = static_cast<L>(edge[q] - turn[q]);
      }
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
  std::vector<const std::int16_t*> column_at, row_at;
  std::vector<std::int16_t> table;
  std::vector<int> node, before;
  std::vector<std::int32_t> edge, turn;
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
