// The fast 2-OPT scan: the reference's move, gain and count, found by
// vector code along each row of pairs.
//
// With a at position p and c at position q (b and d after them),
//   gain = head(p) + tail(q) - M(a, c) - M(b, d),
// head(p) = M(a, b) plus the turn sum up to b and tail(q) = M(c, d) less the
// turn sum up to c. The costs from the node at p to every later position
// are gathered once per row: row p + 1 gives the M(b, d) of row p and then
// the M(a, c) of its own row, so each matrix entry is read once per scan.
// Each row keeps its largest gain; the first row with the largest gain of
// the scan is then rescanned in plain code for the first q that reaches it.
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

// Below every real gain, and far enough from the 32-bit limits that
// adding or taking away a few 16-bit costs and turn sums stays inside.
constexpr std::int32_t kNoPair = -(1 << 29);

// What one scan hands its kernel, all by position.
struct RowScan {
  int n;
  const int* node;        // 0-based node at each position
  const std::int16_t* cost;  // packed matrix
  const std::int32_t* head;  // head(p)
  const std::int32_t* tail;  // tail(q); kNoPair from q = n on
  const std::int32_t* first_tail;  // row 0's, kNoPair from q = n - 1 on
  std::int32_t* row_a;    // gathered costs of two rows
  std::int32_t* row_b;
  std::int32_t* row_best; // per row p: its largest gain
};

// row[q] = M(node at r, node at q) for q = from..n, rounded up to whole
// vectors of `lanes` entries.
void GatherRowPortable(const RowScan& s, int r, int from, int lanes, std::int32_t* row) {
  const std::int16_t* costs = s.cost + static_cast<std::ptrdiff_t>(s.node[r]) * s.n;
  const int end = from + (s.n - from + lanes) / lanes * lanes;
  for (int q = from; q < end; ++q) row[q] = costs[s.node[q]];
}

// The same with 32-bit gathers of the 16-bit entries (scale 2),
// sign-extended; 8 lanes.
TSP_TARGET_AVX2 void GatherRowAvx2(const RowScan& s, int r, int from, std::int32_t* row) {
#if defined(__x86_64__) || defined(__i386__)
  const std::int16_t* costs = s.cost + static_cast<std::ptrdiff_t>(s.node[r]) * s.n;
  for (int q = from; q <= s.n; q += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.node + q));
    const __m256i pair = _mm256_i32gather_epi32(reinterpret_cast<const int*>(costs), at, 2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + q), _mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16));
  }
#else
  GatherRowPortable(s, r, from, 8, row);
#endif
}

template <int kBytes>
[[gnu::always_inline]] inline void GatherRow(const RowScan& s, int r, int from, std::int32_t* row) {
  if constexpr (kBytes == 32)
    GatherRowAvx2(s, r, from, row);
  else
    GatherRowPortable(s, r, from, kBytes / 4, row);
}

template <int kBytes>
[[gnu::always_inline]] inline void ScanRows(const RowScan& s) {
  using V = lanes::Vector<std::int32_t, kBytes>;
  constexpr int kLanes = kBytes / 4;
  const int n = s.n;
  std::int32_t* row = s.row_a;
  std::int32_t* below = s.row_b;
  GatherRow<kBytes>(s, 0, 2, row);
  for (int p = 0; p <= n - 3; ++p) {
    GatherRow<kBytes>(s, p + 1, p + 3, below);
    const int last = p == 0 ? n - 2 : n - 1;
    const std::int32_t* tail = p == 0 ? s.first_tail : s.tail;
    const V head = lanes::Splat<V>(s.head[p]);
    V best = lanes::Splat<V>(kNoPair);
    for (int q = p + 2; q <= last; q += kLanes) {
      const V gain = head + lanes::Load<V>(tail + q) - lanes::Load<V>(row + q) - lanes::Load<V>(below + q + 1);
      best = lanes::Max(best, gain);
    }
    std::int32_t lanes_best[kLanes];
    lanes::Store(lanes_best, best);
    s.row_best[p] = *std::max_element(lanes_best, lanes_best + kLanes);
    std::swap(row, below);
  }
}

TSP_TARGET_AVX2 void ScanRowsAvx2(const RowScan& s) { ScanRows<32>(s); }
void ScanRowsPortable(const RowScan& s) { ScanRows<16>(s); }

}  // namespace

struct TwoOptScanner::Impl {
  Impl(const DistanceMatrix& matrix, int nodes, ScanPath path)
      : m(matrix), n(nodes), packed(matrix, nodes), avx2(path == ScanPath::kFastest && lanes::CpuHasAvx2()) {
    // Rows are read a whole vector at a time, up to 8 positions past n.
    const std::size_t positions = static_cast<std::size_t>(n) + 17;
    head.assign(positions, 0);
    tail.assign(positions, kNoPair);
    first_tail.assign(positions, kNoPair);
    row_a.assign(positions, 0);
    row_b.assign(positions, 0);
    row_best.assign(positions, kNoPair);
    turn.assign(positions, 0);
  }

  std::int32_t Cost(int p, int q) const { return packed(node[p], node[q]); }

  // Fills the rows' largest gains; returns the first row with the largest
  // gain of the scan, or -1 when no pair gains.
  int ScanAllRows(const int* next) {
    LayOutTour(next, n, n + 17, node);
    if (!packed.symmetric) FillTurnSums(m, next, n, turn.data());
    for (int q = 0; q < n; ++q) {
      head[q] = Cost(q, q + 1) + turn[q + 1];
      tail[q] = Cost(q, q + 1) - turn[q];
    }
    // Row 0 stops before the last edge, which touches node 1.
    std::copy(tail.begin(), tail.begin() + n - 1, first_tail.begin());
    const RowScan s{n, node.data(), packed.cost.data(), head.data(), tail.data(), first_tail.data(),
                    row_a.data(), row_b.data(), row_best.data()};
    (avx2 ? ScanRowsAvx2 : ScanRowsPortable)(s);
    int first = -1;
    std::int32_t top = 0;
    for (int p = 0; p <= n - 3; ++p)
      if (row_best[p] > top) top = row_best[p], first = p;
    return first;
  }

  // The first pair of row p with the row's largest gain.
  TwoOptMove RescanRow(int p) const {
    TwoOptMove best;
    for (int q = p + 2; q <= (p == 0 ? n - 2 : n - 1); ++q) {
      const std::int32_t gain = head[p] + tail[q] - Cost(p, q) - Cost(p + 1, q + 1);
      if (gain > best.gain) best = TwoOptMove{node[p] + 1, node[p + 1] + 1, node[q] + 1, node[q + 1] + 1, gain};
    }
    return best;
  }

  const DistanceMatrix& m;
  int n;
  PackedMatrix packed;
  bool avx2;
  std::vector<int> node;
  std::vector<std::int32_t> head, tail, first_tail, row_a, row_b, row_best, turn;
};

TwoOptScanner::TwoOptScanner(const DistanceMatrix& m, int n, ScanPath path) : impl_(new Impl(m, n, path)) {}
TwoOptScanner::~TwoOptScanner() = default;

TwoOptMove TwoOptScanner::FindBestMove(const int* next, std::int64_t& move_count) {
  Impl& s = *impl_;
  if (s.n < 4) return TwoOptMove{};
  move_count += static_cast<std::int64_t>(s.n) * (s.n - 3) / 2;
  const int row = s.ScanAllRows(next);
  return row < 0 ? TwoOptMove{} : s.RescanRow(row);
}

}  // namespace tsp
