// The fast 3-OPT scan: the reference's move, gain and count, found by
// vector code over consecutive start positions.
//
// Positions count from the start a = node 1 (position p); b, c, d, e, f sit
// at p + 1, p + j - 1, p + j, p + k - 1 and p + k. The two gains split as
//   g0 = A0(p, j) + B0(p, k) - M(f, d),   g1 = A1(p, j) + B1(p, k) - M(c, f)
// with A0 = M(a,b) + M(c,d) - M(c,a) (less the turn of P3 up to a), A1 =
// M(a,b) + M(c,d) - M(a,d) and B1 = M(e,f) - M(e,b) (B0 adds the turn of P3
// from f). So the best gain of row j is
//   max(A0 + max_k (B0 - M(f, d)), A1 + max_k (B1 - M(c, f))),
// and the second inner maximum of row j is the one of row j - 1 taken with
// c for d (over one k less), so on a symmetric matrix each cost of a row is
// loaded and compared once. Each lane keeps its best gain and the first j
// that reached it; the first start position with the largest gain is then
// rescanned over k in plain code, which keeps the first strictly largest
// gain of the scan order and reconnection 0 on a tie.
#include <type_traits>
#include <vector>

#include "kernels/moves.h"
#include "kernels/scan_lanes.h"
#include "kernels/tour_layout.h"
#include "kernels/tour_path_sums.h"

namespace tsp {
namespace {

// The tables' entries for lanes of type L: 64-bit lanes read 32-bit
// entries, widened as they are loaded (half the bytes to fill and read).
template <typename L>
using EntryOf = std::conditional_t<sizeof(L) == 8, std::int32_t, L>;

// What one scan hands its kernel; tables by position, lanes of type L.
template <typename L>
struct ScanTables {
  int n;
  int stride;
  const EntryOf<L>* forward;   // row d, column q: M(q, q + d), by position
  const EntryOf<L>* backward;  // M(q + d, q); forward on a symmetric matrix
  const L* turn;                // turn sums by position (asymmetric only, 32- or 64-bit lanes)
  L* rest0;                     // B0 and B1 of the current block, k = 4..n - 1
  L* rest1;
  L* best;                      // per start position: best gain of the position
  L* best_j;                    // and the first j that reached it
};

// The largest of value(k) for k = first..last - 1 (first < last), in two
// chains, so the next maximum need not wait for the one before.
template <typename V, typename Value>
[[gnu::always_inline]] inline V LargestOver(int first, int last, Value value) {
  V even = value(first), odd = even;
  int k = first + 1;
  for (; k + 1 < last; k += 2) {
    even = lanes::Max(even, value(k));
    odd = lanes::Max(odd, value(k + 1));
  }
  if (k < last) even = lanes::Max(even, value(k));
  return lanes::Max(even, odd);
}

template <typename L, int kBytes, bool kAsymmetric>
[[gnu::always_inline]] inline void ScanStarts(const ScanTables<L>& s) {
  using V = lanes::Vector<L, kBytes>;
  constexpr int kLanes = kBytes / sizeof(L);
  const int n = s.n;
  auto b0 = [&](int k) __attribute__((always_inline)) { return lanes::Load<V>(s.rest0 + k * kLanes); };
  auto b1 = [&](int k) __attribute__((always_inline)) { return lanes::Load<V>(s.rest1 + k * kLanes); };
  for (int p0 = 0; p0 < n; p0 += kLanes) {
    auto fw = [&](int d, int x) __attribute__((always_inline)) {
      return lanes::LoadEntries<V, L>(s.forward + d * s.stride + p0 + x);
    };
    auto bw = [&](int d, int x) __attribute__((always_inline)) {
      return lanes::LoadEntries<V, L>(s.backward + d * s.stride + p0 + x);
    };
    const V ab = fw(1, 0);
    V turn_a{};
    for (int k = 4; k < n; ++k) {
      const V rest = fw(1, k - 1) - bw(k - 2, 1);
      lanes::Store(s.rest1 + k * kLanes, rest);
      if constexpr (kAsymmetric) lanes::Store(s.rest0 + k * kLanes, rest + lanes::Load<V>(s.turn + p0 + k));
    }
    if constexpr (kAsymmetric) turn_a = lanes::Load<V>(s.turn + p0 + n);
    // Inner maximum of B1 - M(c, f) for row j = 2 (c = b at position 1).
    V before = LargestOver<V>(4, n, [&](int k) __attribute__((always_inline)) { return b1(k) - fw(k - 1, 1); });
    V best{}, best_j{};
    for (int j = 2; j <= n - 3; ++j) {
      // after: max over k > j + 2 of B1 - M(d, f), row j + 1's inner maximum.
      V after{};
      if (j <= n - 4)
        after = LargestOver<V>(j + 3, n, [&](int k) __attribute__((always_inline)) { return b1(k) - fw(k - j, j); });
      V inner0;
      if constexpr (kAsymmetric) {
        inner0 = LargestOver<V>(j + 2, n, [&](int k) __attribute__((always_inline)) { return b0(k) - bw(k - j, j); });
      } else {
        inner0 = j <= n - 4 ? lanes::Max(b1(j + 2) - fw(2, j), after) : b1(j + 2) - fw(2, j);
      }
      const V abcd = ab + fw(1, j - 1);
      const V gain = lanes::Max(abcd - bw(j - 1, 0) - turn_a + inner0, abcd - fw(j, 0) + before);
      const auto better = gain > best;
      best = better ? gain : best;
      best_j = better ? lanes::Splat<V>(static_cast<L>(j)) : best_j;
      before = after;
    }
    lanes::Store(s.best + p0, best);
    lanes::Store(s.best_j + p0, best_j);
  }
}

template <typename L, bool kAsymmetric>
TSP_TARGET_AVX2 void ScanStartsAvx2(const ScanTables<L>& s) {
  ScanStarts<L, 32, kAsymmetric>(s);
}

// 32- and 64-bit lanes in the 64-byte vectors of AVX-512 (which also has
// the 64-bit maximum), where the CPU has them: twice the lanes of AVX2.
template <typename L, bool kAsymmetric>
TSP_TARGET_AVX512 void ScanStartsAvx512(const ScanTables<L>& s) {
  ScanStarts<L, 64, kAsymmetric>(s);
}

// The portable code's vectors: SSE2's 16 bytes; in the web page two of its
// 16-byte vectors at a time, whose two chains of instructions overlap
// (about 20 % faster there). The tables' padding serves AVX2's 32 bytes.
#if defined(__wasm_simd128__)
constexpr int kPortableBytes = 32;
#else
constexpr int kPortableBytes = 16;
#endif

template <typename L, bool kAsymmetric>
void ScanStartsPortable(const ScanTables<L>& s) {
  ScanStarts<L, kPortableBytes, kAsymmetric>(s);
}

// Lanes of one width with their tables.
template <typename L>
struct LaneTables {
  std::vector<EntryOf<L>> forward, backward;
  std::vector<L> turn, best, best_j, rest0, rest1;
};

}  // namespace

struct ThreeOptScanner::Impl : ScanProblem {
  Impl(const DistanceMatrix& matrix, int nodes, ScanPath path)
      : ScanProblem(matrix, nodes, path),
        // Starts are read a block of lanes at a time, the last block
        // reaching up to 15 positions past n - 1, and each reads n further.
        stride(2 * n + 16) {
    if (n < 5) return;  // no triple
    ForLanes(lanes, narrow_tables, wide_tables, widest_tables, [this](auto& t) { Allocate(t); });
  }

  template <typename L>
  void Allocate(LaneTables<L>& t) {
    const std::size_t cells = static_cast<std::size_t>(n - 1) * stride;
    t.forward.assign(cells, 0);
    if (!packed.symmetric) t.backward.assign(cells, 0), t.turn.assign(stride + 1, 0);
    t.rest0.resize(static_cast<std::size_t>(n) * 64 / sizeof(L));  // a vector of lanes for each k
    t.rest1.resize(t.rest0.size());
    t.best.assign(stride, 0);
    t.best_j.assign(stride, 0);
  }

  template <typename L>
  void ScanAllStarts(const int* next, LaneTables<L>& t) {
    LayOutTour(next, n, stride + n, node, before);
    const std::int32_t offset = sizeof(L) == 2 ? packed.lo : 0;
    FillDistanceRows(packed, node, n - 2, stride, offset, t.forward.data(), t.backward.data());
    if (!packed.symmetric) FillTurnSums(m, next, stride, t.turn.data());
    const EntryOf<L>* backward = packed.symmetric ? t.forward.data() : t.backward.data();
    const ScanTables<L> s{n,         stride,         t.forward.data(), backward, t.turn.data(), t.rest0.data(),
                          t.rest1.data(), t.best.data(), t.best_j.data()};
    // 16-bit lanes serve symmetric matrices only.
    if constexpr (sizeof(L) >= 4) {
      if (avx512) return (packed.symmetric ? ScanStartsAvx512<L, false> : ScanStartsAvx512<L, true>)(s);
      if (!packed.symmetric) return (avx2 ? ScanStartsAvx2<L, true> : ScanStartsPortable<L, true>)(s);
    }
    (avx2 ? ScanStartsAvx2<L, false> : ScanStartsPortable<L, false>)(s);
  }

  // The first start position with the largest gain of the vector pass,
  // and its row.
  template <typename L>
  void FindTop(const LaneTables<L>& t) {
    start = 0;
    top = 0;
    for (int p = 0; p < n; ++p)
      if (t.best[p] > top) top = t.best[p], start = p;
    row = t.best_j[start];
  }

  // The best triple of row (start, row) in the reference's order, in 64
  // bits like the reference.
  template <typename L>
  ThreeOptMove RescanRow(const LaneTables<L>& t) const {
    auto at = [&](int x) { return node[start + x]; };
    ThreeOptMove best;
    const int j = row;
    for (int k = j + 2; k <= n - 1; ++k) {
      const int a = at(0), b = at(1), c = at(j - 1), d = at(j), e = at(k - 1), f = at(k);
      auto cost = [&](int x, int y) { return std::int64_t{packed(x, y)}; };
      const std::int64_t removed = cost(a, b) + cost(c, d) + cost(e, f);
      const std::int64_t p3_turn = packed.symmetric ? 0 : std::int64_t{t.turn[start + n]} - t.turn[start + k];
      const std::int64_t g0 = removed - (cost(e, b) + cost(c, a) + cost(f, d)) - p3_turn;
      const std::int64_t g1 = removed - (cost(e, b) + cost(a, d) + cost(c, f));
      ThreeOptMove candidate{a + 1, b + 1, c + 1, d + 1, e + 1, f + 1, 0, 0};
      if (g0 > candidate.gain) candidate.gain = g0, candidate.kind = 0;
      if (g1 > candidate.gain) candidate.gain = g1, candidate.kind = 1;
      if (candidate.gain > best.gain) best = candidate;
    }
    return best;
  }

  int stride;
  std::vector<int> node, before;
  LaneTables<std::int16_t> narrow_tables;
  LaneTables<std::int32_t> wide_tables;
  LaneTables<std::int64_t> widest_tables;
  // Result of the vector pass: the first start with the largest gain.
  int start = 0, row = 0;
  std::int64_t top = 0;
};

ThreeOptScanner::ThreeOptScanner(const DistanceMatrix& m, int n, ScanPath path) : impl_(new Impl(m, n, path)) {}
ThreeOptScanner::~ThreeOptScanner() = default;

ThreeOptMove ThreeOptScanner::FindBestMove(const int* next, std::int64_t& move_count) {
  Impl& s = *impl_;
  if (s.n < 5) return ThreeOptMove{};
  move_count += static_cast<std::int64_t>(s.n) * (s.n - 3) * (s.n - 4);
  return ForLanes(s.lanes, s.narrow_tables, s.wide_tables, s.widest_tables, [&](auto& tables) {
    s.ScanAllStarts(next, tables);
    s.FindTop(tables);
    return s.top <= 0 ? ThreeOptMove{} : s.RescanRow(tables);
  });
}

}  // namespace tsp
