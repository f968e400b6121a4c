#include "bbtsp/branch_and_bound.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "bbtsp/lane_matrix.h"

namespace tsp {
namespace {

// The search keeps, for each number of fixed edges (a level), its own
// packed copy of the sub-problem's reduced cells (lane_matrix.h). An
// include child copies its parent's cells without the branching row and
// column and reduces the copy; an exclude child forbids the branching cell
// in its parent's copy and reduces it in place, since the parent, whose
// exclude branch is its last step, needs its cells no more. Every copy so
// holds exactly the cells that the cell-by-cell search holds at that call,
// nothing is ever undone, and the calls, the progress lines and the tour
// are the plain search's. The caller's matrix is only read.

enum class Entry : std::uint8_t { Root, Include, Exclude };

// One level of the search: its sub-problem and the branching of its
// latest call.
struct Level {
  NodeVector rows{};
  NodeVector cols{};
  int size = 0;
  std::int64_t cost = 0;  // handed down to this level's calls, then raised by their reductions
  int open_calls = 0;     // this level's calls still running: the first one and its exclude children
  int forbid_row = 0;     // the include child's closing cell, by position
  int forbid_col = 0;
  BranchCell cell;
  std::int64_t row_part = 0;  // the chosen zero's row and column parts of its penalty
  std::int64_t col_part = 0;
  std::int64_t exclude_bound = 0;
  int u = 0, v = 0;
};

template <typename V>
class FastSearch {
  static constexpr int kLanes = packed::kLanes<V>;
  static constexpr int kMaxVectors = (kBbtspMaxNodes + kLanes - 1) / kLanes;

 public:
  FastSearch(const DistanceMatrix& m, int n, std::int32_t infinity, SearchObserver& observer)
      : cells_(n), levels_(n - 1), n_(n), inf_(infinity), observer_(observer) {
    for (int i = 0; i < n; ++i) {
      std::int32_t* row = cells_.Row(0, i);
      for (int j = 0; j < cells_.Stride(0); ++j) {
        row[j] = j < n ? m(i + 1, j + 1) : infinity;
        if (row[j] < 0) non_negative_ = false;
      }
    }
  }

  void Run(BestTour& best) {
    best_ = &best;
    Level& root = levels_[0];
    root.rows = AllNodes(n_);
    root.cols = root.rows;
    root.size = n_;
    root.cost = 0;
    root.open_calls = 0;
    int d = 0;
    Entry entry = Entry::Root;
    while (true) {
      if (Call(d, entry)) {
        ++d;
        entry = Entry::Include;
        continue;
      }
      if (!Climb(d)) return;
      entry = Entry::Exclude;
    }
  }

  std::int64_t calls() const { return calls_; }
  int max_depth() const { return max_depth_; }

 private:
  // One call on level d's sub-problem. True when it prepared its include
  // child on level d + 1; false when the call is over.
  bool Call(int d, Entry entry) {
    Level& l = levels_[d];
    ++calls_;
    ++l.open_calls;
    max_depth_ = std::max(max_depth_, ++depth_);
    observer_.OnCall(calls_, l.size, l.cost);
    std::int64_t total = 0;
    if (!Reduce(d, entry, total)) return false;
    l.cost += total;
    if (l.cost >= best_->cost) return false;
    const SubProblem sp{l.rows.data(), l.cols.data(), l.size};
    if (l.size == 2) {
      RecordLeaf(*best_, next_, n_, sp, cells_.Row(d, 0)[0] == inf_, l.cost);
      return false;
    }
    CountZeros(d);
    Choose(l);
    observer_.OnBranch(calls_, l.cell);
    if (l.cell.r == 0) {
      observer_.OnNoZeroCell(
          DiagnosticBlock(calls_, l.cell, sp, red_, [&](int i, int j) { return cells_.Row(d, i - 1)[j - 1]; }));
      return false;
    }
    l.exclude_bound = l.cost + l.cell.most;
    l.u = l.rows[l.cell.r];
    l.v = l.cols[l.cell.c];
    next_[l.u] = static_cast<std::uint8_t>(l.v);
    prev_[l.v] = static_cast<std::uint8_t>(l.u);
    int e = l.v;
    while (next_[e] != 0) e = next_[e];
    int s = l.u;
    while (prev_[s] != 0) s = prev_[s];
    Level& child = levels_[d + 1];
    CopyWithout(l.rows.data(), l.size, l.cell.r, child.rows.data());
    CopyWithout(l.cols.data(), l.size, l.cell.c, child.cols.data());
    child.size = l.size - 1;
    child.cost = l.cost;
    child.open_calls = 0;
    child.forbid_row = PositionOf(child.rows, child.size, e);
    child.forbid_col = PositionOf(child.cols, child.size, s);
    return true;
  }

  // Level d's calls are over: ends them, and takes back the include edge
  // of level d - 1 and more while no exclude branch follows. True when an
  // exclude child is ready on level d (now the level above).
  bool Climb(int& d) {
    while (true) {
      depth_ -= levels_[d].open_calls;
      if (d == 0) return false;
      --d;
      Level& l = levels_[d];
      prev_[l.v] = 0;
      next_[l.u] = 0;
      if (l.exclude_bound < best_->cost) {
        cells_.Row(d, l.cell.r - 1)[l.cell.c - 1] = inf_;
        return true;
      }
    }
  }

  static int PositionOf(const NodeVector& v, int size, int node) {
    for (int k = 1; k <= size; ++k) {
      if (v[k] == node) return k;
    }
    return 0;
  }

  int Vectors(int d) const { return cells_.Stride(d) / kLanes; }

  // The reduction of level d's cells for this call, its minima into red_,
  // the column minima still to subtract into col_sub_. False as soon as a
  // row or a column has no finite cell: the sub-problem holds no tour.
  bool Reduce(int d, Entry entry, std::int64_t& total) {
    if (entry == Entry::Exclude && non_negative_) return ReduceExcluded(levels_[d], total);
    for (int b = 0; b < Vectors(d); ++b) col_min_[b] = lanes::Splat<V>(inf_);
    if (!ReduceRows(d, entry, total)) return false;
    return TakeColumnMinima(d, total);
  }

  // Row minima and subtraction, with the column minima of the result; an
  // include child first copies each row from its parent.
  bool ReduceRows(int d, Entry entry, std::int64_t& total) {
    const Level& l = levels_[d];
    const int vectors = Vectors(d);
    for (int i = 0; i < l.size; ++i) {
      std::int32_t* row = cells_.Row(d, i);
      if (entry == Entry::Include) CopyFromParent(d, i);
      const std::int32_t mn = packed::RowMinima<V>(row, vectors, inf_, col_min_);
      red_.row[i + 1] = mn;
      if (mn >= inf_) return false;
      // The column minima met the row before its subtraction; lowering them
      // again to the lowered cells gives the minima after it, as each
      // lowered cell is below the cell it was.
      if (mn > 0) {
        total += mn;
        packed::LowerRow<V>(row, vectors, mn, inf_, col_min_);
      }
    }
    return true;
  }

  // Row i of level d's include child: the parent's row (skipping the
  // branching row) without the branching column, the closing cell forbidden.
  void CopyFromParent(int d, int i) {
    const Level& parent = levels_[d - 1];
    const Level& l = levels_[d];
    const int from = i + 1 >= parent.cell.r ? i + 1 : i;
    std::int32_t* row = cells_.Row(d, i);
    packed::CopyRowWithout<V>(cells_.Row(d - 1, from), row, Vectors(d), parent.cell.c - 1, l.size, inf_);
    if (i + 1 == l.forbid_row) row[l.forbid_col - 1] = inf_;
  }

  // The column minima into red_ and total, and what each column still has
  // to lose into col_sub_.
  bool TakeColumnMinima(int d, std::int64_t& total) {
    lower_columns_ = false;
    for (int j = 0; j < levels_[d].size; ++j) {
      const std::int32_t mn = col_min_[j / kLanes][j % kLanes];
      red_.col[j + 1] = mn;
      if (mn >= inf_) return false;
      if (mn > 0) {
        total += mn;
        lower_columns_ = true;
      }
    }
    for (int b = 0; b < Vectors(d); ++b) col_sub_[b] = col_min_[b] > 0 ? col_min_[b] : V{};
    return true;
  }

  // The exclude child of a call on costs that are not negative. Its
  // parent's reduction left a zero in every row and column, and only the
  // branching cell (a zero) became infinite: every row but the branching
  // row keeps its minimum 0, and that row's minimum is the zero's row part
  // of the penalty; after it, every column but the branching column keeps a
  // zero (the branching row lost one only where it had no other), and that
  // column's minimum is the zero's column part. So the reduction lowers just
  // that row and that column, by exactly these parts.
  bool ReduceExcluded(Level& l, std::int64_t& total) {
    const int d = static_cast<int>(&l - levels_.data());
    std::fill(red_.row.begin(), red_.row.end(), 0);
    std::fill(red_.col.begin(), red_.col.end(), 0);
    red_.row[l.cell.r] = static_cast<std::int32_t>(std::min<std::int64_t>(l.row_part, inf_));
    red_.col[l.cell.c] = static_cast<std::int32_t>(std::min<std::int64_t>(l.col_part, inf_));
    if (l.row_part >= inf_ || l.col_part >= inf_) return false;
    const std::int32_t row_by = static_cast<std::int32_t>(l.row_part);
    const std::int32_t col_by = static_cast<std::int32_t>(l.col_part);
    if (row_by > 0) packed::LowerFiniteCells<V>(cells_.Row(d, l.cell.r - 1), Vectors(d), row_by, inf_);
    if (col_by > 0) {
      for (int i = 0; i < l.size; ++i) {
        std::int32_t& x = cells_.Row(d, i)[l.cell.c - 1];
        if (x < inf_) x -= col_by;
      }
    }
    total = std::int64_t{row_by} + col_by;
    lower_columns_ = false;
    return true;
  }

  // The column subtraction still due, fused with the zero counts and the
  // smallest other cells of every row and column.
  void CountZeros(int d) {
    const int size = levels_[d].size;
    const int vectors = Vectors(d);
    V col_zeros[kMaxVectors];
    V col_least[kMaxVectors];
    for (int b = 0; b < vectors; ++b) {
      col_zeros[b] = V{};
      col_least[b] = lanes::Splat<V>(inf_);
    }
    for (int i = 0; i < size; ++i) {
      row_zeros_[i] = packed::CountRowZeros<V>(cells_.Row(d, i), vectors, lower_columns_, col_sub_, inf_,
                                               col_zeros, col_least);
    }
    // A column part is 0 when the column holds another zero (a count of
    // -2 or less), else the smallest other cell.
    for (int b = 0; b < vectors; ++b) {
      lanes::Store(col_part_ + b * kLanes, col_zeros[b] < -1 ? V{} : col_least[b]);
    }
  }

  // The zero of largest penalty, row by row and within a row by column,
  // replaced only by a strictly larger one: the cell-by-cell scan's choice.
  // The penalty is the row part (0 when the row holds another zero, else
  // its smallest other cell) plus the column part.
  void Choose(Level& l) {
    l.cell = BranchCell{0, 0, kNoPenalty};
    for (int i = 0; i < l.size; ++i) {
      std::uint64_t bits = row_zeros_[i].bits;
      if (bits == 0) continue;
      const std::int64_t row_part = (bits & (bits - 1)) != 0 ? 0 : row_zeros_[i].least;  // another zero
      for (; bits != 0; bits &= bits - 1) {
        const int j = std::countr_zero(bits);
        const std::int64_t penalty = row_part + col_part_[j];
        if (penalty > l.cell.most) {
          l.cell = BranchCell{i + 1, j + 1, penalty};
          l.row_part = row_part;
          l.col_part = col_part_[j];
        }
      }
    }
  }

  packed::LevelMatrices<V> cells_;
  std::vector<Level> levels_;
  const int n_;
  const std::int32_t inf_;
  SearchObserver& observer_;
  bool non_negative_ = true;
  BestTour* best_ = nullptr;
  NodeVector next_{};
  NodeVector prev_{};
  // Scratch of the current call.
  Reductions red_;
  V col_min_[kMaxVectors]{};
  V col_sub_[kMaxVectors]{};
  bool lower_columns_ = false;
  packed::RowZeros row_zeros_[kBbtspMaxNodes]{};
  alignas(sizeof(V)) std::int32_t col_part_[kMaxVectors * kLanes]{};
  std::int64_t calls_ = 0;
  int depth_ = 0;
  int max_depth_ = 0;
};

#if defined(__wasm_simd128__)
// The web page's vectors hold 4 cells: rows rounded up to 4 cells rather
// than 8, and shorter reductions across a vector.
using Lanes = lanes::Vector<std::int32_t, 16>;
#else
using Lanes = lanes::Vector<std::int32_t, 32>;
#endif

// The search compiled for the vector units found at run time: the generic
// vectors become AVX2 instructions where the processor has them (the whole
// search is inlined into each version), pairs of SSE2 ones elsewhere. Two
// functions and a test of the CPU rather than target_clones, which clang
// does not combine with flatten.
[[gnu::flatten]] TSP_TARGET_AVX2 void RunSearchAvx2(FastSearch<Lanes>& search, BestTour& best) { search.Run(best); }
#if defined(__EMSCRIPTEN__)
// In the web page a call that may throw, made from a function that has
// something to clean up, goes out through JavaScript (Emscripten's
// exceptions). Kept apart from its caller, whose vectors need cleaning,
// the search calls the observer directly.
[[gnu::noinline]]
#endif
[[gnu::flatten]] void RunSearchPortable(FastSearch<Lanes>& search, BestTour& best) { search.Run(best); }

void RunSearch(FastSearch<Lanes>& search, BestTour& best) {
  (lanes::CpuHasAvx2() ? RunSearchAvx2 : RunSearchPortable)(search, best);
}

}  // namespace

SearchResult SolveByBranchAndBound(DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start,
                                   SearchObserver& observer) {
  BestTour best = BestTourFromStart(m, n, infinity, start);
  FastSearch<Lanes> search(m, n, infinity, observer);
  RunSearch(search, best);
  return FinishSolve(m, n, best, search.calls(), search.max_depth());
}

}  // namespace tsp
