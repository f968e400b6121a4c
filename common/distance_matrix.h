#pragma once
// The cost matrix of a problem and its reader, one body of code for every
// program, parameterised by the program's constants.
#include <cstdint>
#include <string>
#include <vector>

namespace tsp {

class Platform;

// Per-program constants of the reader. Entries and the node count are
// whole 32-bit values in every program: kept in 16 bits they would wrap
// into plausible but wrong problems.
struct MatrixFormat {
  int nmax;                 // node limit
  int name_length;          // characters of the problem name kept
  bool infinite_diagonal;   // set every (i, i) to `diagonal` after reading
  std::int32_t diagonal;
};

inline constexpr MatrixFormat kWorkbenchMatrix{100, 60, false, 0};
inline constexpr MatrixFormat kBbtspMatrix{50, 80, true, 1073741823};
// bbtsp with its 1-tree bound.
inline constexpr MatrixFormat kBbtspOneTreeMatrix{100, 80, true, 1073741823};
inline constexpr MatrixFormat kEnumeratMatrix{20, 70, false, 0};

// Fixed capacity x capacity entries, 1-based; row = from-node.
class DistanceMatrix {
 public:
  explicit DistanceMatrix(int capacity = 0)
      : capacity_(capacity), stride_(capacity + 1), cells_(static_cast<std::size_t>(stride_) * stride_, 0) {}
  int capacity() const { return capacity_; }
  std::int32_t operator()(int i, int j) const { return cells_[static_cast<std::size_t>(i) * stride_ + j]; }
  std::int32_t& operator()(int i, int j) { return cells_[static_cast<std::size_t>(i) * stride_ + j]; }
  // Row i; element j is entry (i, j).
  const std::int32_t* row(int i) const { return &cells_[static_cast<std::size_t>(i) * stride_]; }
  std::int32_t* row(int i) { return &cells_[static_cast<std::size_t>(i) * stride_]; }
  bool operator==(const DistanceMatrix&) const = default;

 private:
  int capacity_;
  int stride_;
  std::vector<std::int32_t> cells_;
};

// True when M(x, y) = M(y, x) for all nodes 1..n. Inline: the scan kernels
// use it and link nothing else of this library.
inline bool IsSymmetric(const DistanceMatrix& m, int n) {
  for (int x = 1; x <= n; ++x)
    for (int y = x + 1; y <= n; ++y)
      if (m(x, y) != m(y, x)) return false;
  return true;
}

struct Problem {
  std::string name;  // at most name_length characters of line 1
  int n = 0;         // node count as read; below 1 for a file without nodes
  DistanceMatrix matrix;
};

// Reads the data file from its start. Returns only when all n x n entries
// were read; a node count above nmax shows "Too many nodes; nmax = ",
// waits for Enter and ends the program as refused input; so does a file that ends
// inside the matrix (blanks and line ends after the last entry count as its
// end), with a message that says how many entries it holds; a bad number
// (or one beyond 32 bits) throws IoError 106, one longer than 32 characters
// is refused (RefuseInput).
Problem ReadDistanceMatrix(Platform& platform, const std::string& path, const MatrixFormat& format);

}  // namespace tsp
