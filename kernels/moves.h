#pragma once
// The moves of the two improvement steps and the scans that find the best
// one. Each scan has a plain reference (a direct transcription of the
// algorithm, kept to check and measure the fast one against) and a fast
// scanner that returns exactly the same move, gain and count.
#include <cstdint>
#include <memory>

#include "common/distance_matrix.h"

namespace tsp {

// Removed edges a->b, c->d, e->f; kind 0 joins b..c, a back to f, d..e;
// kind 1 exchanges b..c and d..e.
struct ThreeOptMove {
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  std::int64_t gain = 0;
  int kind = 0;
  bool operator==(const ThreeOptMove&) const = default;
};

// Removed edges a->b and c->d; the path b..c is reversed.
struct TwoOptMove {
  int a = 0, b = 0, c = 0, d = 0;
  std::int64_t gain = 0;
  bool operator==(const TwoOptMove&) const = default;
};

// Matrix entries are 32-bit values, as the workbench reads them; gains are
// computed in 64 bits, so they are exact (six entries and a path's turn of
// at most 2n entries stay far inside 64 bits). On an asymmetric matrix a gain
// also counts the cost change of the path that the move walks the other
// way, so the run's cost stays the tour's real cost; on a symmetric matrix
// that term is zero and the gains are the classic ones.

// `next` is the 1-based successor array of an n-node tour. Adds the number
// of evaluations (2 per triple, 1 per pair) to move_count. The returned gain
// is 0 when no move gains; otherwise the first strictly largest gain in scan
// order wins.
ThreeOptMove FindBestThreeOptReference(const DistanceMatrix& m, int n, const int* next, std::int64_t& move_count);
TwoOptMove FindBestTwoOptReference(const DistanceMatrix& m, int n, const int* next, std::int64_t& move_count);

// Fast scanners: built once per problem (they may precompute from the
// matrix), then asked for one scan at a time. Same results as the
// references for every input: lanes of 16, 32 or 64 bits, as wide as the
// entries' spread and the tour's turn sums need (the 2-OPT scanner takes
// 16-bit lanes on every symmetric matrix, wide ones coarsely, and checks
// the pairs near the best exactly). The matrix must outlive the scanner.

// Which code a scanner runs: the fastest this CPU allows, that without the
// byte permutes of AVX-512VBMI, the AVX2 code even where faster code
// exists, or the portable code that every CPU runs (for tests on machines
// that have more than one).
enum class ScanPath { kFastest, kAvx512Bw, kAvx2, kPortable };

class ThreeOptScanner {
 public:
  ThreeOptScanner(const DistanceMatrix& m, int n, ScanPath path = ScanPath::kFastest);
  ~ThreeOptScanner();
  ThreeOptMove FindBestMove(const int* next, std::int64_t& move_count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The 2-OPT scanner keeps the last tour's layout between scans: when the
// next tour is that one with a path reversed (as after its best move),
// only the part the reversal changed is laid out again.
class TwoOptScanner {
 public:
  TwoOptScanner(const DistanceMatrix& m, int n, ScanPath path = ScanPath::kFastest);
  ~TwoOptScanner();
  TwoOptMove FindBestMove(const int* next, std::int64_t& move_count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend bool KeepsFreshState(const TwoOptScanner& scanner);
};

// For the tests: true when what the scanner keeps of its last tour equals
// what a new scanner builds for that tour from scratch.
bool KeepsFreshState(const TwoOptScanner& scanner);

}  // namespace tsp
