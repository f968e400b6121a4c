#pragma once
// Small vectors for the scan kernels: GCC's vector types (clang has them
// too) of a given byte width, so one kernel body serves every instruction
// set. A kernel is
// instantiated once with 32-byte vectors inside a function built for AVX2
// and once with 16-byte vectors for any x86-64 (or other) CPU; the choice
// is made at run time, so the binary runs anywhere. Everything here is
// inlined into its kernel and no vector crosses a call, so the files that
// include this are built with -Wno-psabi (GCC notes the vector ABI of the
// 32-byte helpers outside AVX2 code even when they are never called).
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>  // which makes GCC's builtins of every instruction set known
#define TSP_TARGET_AVX2 __attribute__((target("avx2")))
#define TSP_TARGET_AVX512 __attribute__((target("avx2,avx512f")))
#define TSP_TARGET_AVX512BW __attribute__((target("avx2,avx512f,avx512bw")))
#define TSP_TARGET_AVX512VBMI __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))
#else
#define TSP_TARGET_AVX2
#define TSP_TARGET_AVX512
#define TSP_TARGET_AVX512BW
#define TSP_TARGET_AVX512VBMI
#endif

namespace tsp::lanes {

// Gains are exact in 16-bit lanes when every entry, less the smallest, is
// at most this: each gain and each partial sum of the kernels adds at most
// three such entries and takes away at most three.
constexpr std::int32_t kNarrowSpread = 32767 / 3;

// 32-bit lanes are exact when, with `largest` the largest magnitude of an
// entry (less the base) and `turn` that of M(y, x) - M(x, y), every sum
// of both scans stays inside 31 bits. A 3-OPT value adds or takes away at
// most six entries and two turn sums of at most 2n + 16 edges; a 2-OPT
// value holds four entries and two turn sums of at most n edges, or the
// no-pair value with three entries and one turn sum, which must stay
// below 0 (the 2-OPT scan's no-pair value is -2^29, so 12 * largest +
// 4n * turn < 2^31 keeps it there). Other problems take 64-bit lanes, where the same sums of any
// 32-bit entries stay far inside 63 bits for every n a matrix can have.
inline bool SumsFitInt32(std::int64_t largest, std::int64_t turn, int n) {
  return 12 * largest + (4 * std::int64_t{n} + 32) * turn < (std::int64_t{1} << 31);
}

// kBytes of lanes of type L.
template <typename L, int kBytes>
struct VectorOf {
  typedef L Type __attribute__((vector_size(kBytes)));
};

template <typename L, int kBytes>
using Vector = typename VectorOf<L, kBytes>::Type;

template <typename V>
[[gnu::always_inline]] inline V Max(V a, V b) {
  return a > b ? a : b;
}

template <typename V>
[[gnu::always_inline]] inline V Min(V a, V b) {
  return a < b ? a : b;
}

// Unaligned load of the lanes starting at p.
template <typename V, typename L>
[[gnu::always_inline]] inline V Load(const L* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The narrower entries of type E starting at p, widened to the lanes
// (of type L) of V.
template <typename V, typename L, typename E>
[[gnu::always_inline]] inline V LoadWidened(const E* p) {
  return __builtin_convertvector((Load<Vector<E, sizeof(V) * sizeof(E) / sizeof(L)>>(p)), V);
}

// Lanes of V (of type L) from entries of type E at p, widened if narrower.
template <typename V, typename L, typename E>
[[gnu::always_inline]] inline V LoadAs(const E* p) {
  if constexpr (sizeof(L) == sizeof(E))
    return Load<V>(p);
  else
    return LoadWidened<V, L>(p);
}

// The entries of type E at p widened to the lanes (of type L) of V.
// GCC builds a widening to 64-byte vectors from two halves and a merge;
// its builtins take one instruction. (Its intrinsics cannot serve: they
// would be inlined into code built for every CPU before that code is
// inlined into the AVX-512 kernel; a builtin is only expanded there.)
template <typename V, typename L, typename E>
[[gnu::always_inline]] inline V LoadEntries(const E* p) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
  if constexpr (sizeof(V) == 64 && sizeof(E) < sizeof(L)) {
    typedef long long Quads __attribute__((vector_size(64)));
    typedef int Pairs __attribute__((vector_size(64)));
    constexpr int kLanes = 64 / sizeof(L);
    const auto entries = Load<Vector<E, kLanes * sizeof(E)>>(p);
    if constexpr (sizeof(E) == 4)
      return reinterpret_cast<V>(__builtin_ia32_pmovsxdq512_mask(entries, Quads{}, 0xff));
    else if constexpr (sizeof(L) == 4)
      return reinterpret_cast<V>(__builtin_ia32_pmovsxwd512_mask(entries, Pairs{}, 0xffff));
    else
      return reinterpret_cast<V>(__builtin_ia32_pmovsxwq512_mask(entries, Quads{}, 0xff));
  } else
#endif
    return LoadAs<V, L>(p);
}

template <typename V, typename L>
[[gnu::always_inline]] inline void Store(L* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// Lane 0 of v in every lane.
template <typename V, std::size_t... kLane>
[[gnu::always_inline]] inline V LaneZeroEverywhere(V v, std::index_sequence<kLane...>) {
  return __builtin_shufflevector(v, v, (0 * kLane)...);
}

// Every lane x: lane 0 broadcast by a shuffle, which the compiler turns
// into one broadcast instruction (a vector built lane by lane may stay
// lane inserts). GCC and clang both have this form of the shuffle.
template <typename V, typename L>
[[gnu::always_inline]] inline V Splat(L x) {
  V v{};
  v[0] = x;
  return LaneZeroEverywhere(v, std::make_index_sequence<sizeof(V) / sizeof(L)>{});
}

// v's lanes turned by kBy: lane l takes lane l + kBy (round the vector).
template <int kBy, typename V, std::size_t... kLane>
[[gnu::always_inline]] inline V Turned(V v, std::index_sequence<kLane...>) {
  return __builtin_shufflevector(v, v, ((kLane + kBy) % sizeof...(kLane))...);
}

// The largest (kLargest) or smallest lane of v, in every lane: halves
// compared until one lane is left, log2 of the lanes steps.
template <bool kLargest, int kBy = 0, typename V>
[[gnu::always_inline]] inline V Extreme(V v) {
  constexpr int kLanes = sizeof(V) / sizeof(v[0]);
  if constexpr (kBy == 0) {
    return Extreme<kLargest, kLanes / 2>(v);
  } else {
    const V turned = Turned<kBy>(v, std::make_index_sequence<kLanes>{});
    v = kLargest ? Max(v, turned) : Min(v, turned);
    if constexpr (kBy == 1)
      return v;
    else
      return Extreme<kLargest, kBy / 2>(v);
  }
}

// True when any lane of a comparison's result is set.
template <typename V>
[[gnu::always_inline]] inline bool AnyLane(V mask) {
  std::uint64_t words[sizeof(V) / 8];
  std::memcpy(words, &mask, sizeof mask);
  std::uint64_t any = 0;
  for (std::uint64_t w : words) any |= w;
  return any != 0;
}

// True when this CPU runs AVX-512 code (AVX-512F: 64-byte vectors of 32-
// and 64-bit lanes, and the 64-bit maximum).
inline bool CpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx512f");
#else
  return false;
#endif
}

// True when this CPU also has AVX-512BW: 16-bit lanes in 64-byte vectors,
// and the word permutes across two of them.
inline bool CpuHasAvx512Bw() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
  return false;
#endif
}

// True when this CPU also has AVX-512VBMI: byte permutes across two
// 64-byte vectors.
inline bool CpuHasAvx512Vbmi() {
#if defined(__x86_64__) || defined(__i386__)
  return CpuHasAvx512Bw() && __builtin_cpu_supports("avx512vbmi");
#else
  return false;
#endif
}

// True when this CPU runs AVX2 code.
inline bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace tsp::lanes
