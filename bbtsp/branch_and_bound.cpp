#include "bbtsp/branch_and_bound.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "bbtsp/lane_matrix.h"

namespace tsp {
namespace {

// The search works on its own copy of the matrix in the lane layout
// (lane_matrix.h), which it changes only by forbidding cells and setting
// them back, and holds every reduction as a potential per node instead: the
// reduced value of a finite cell (i, j) is m(i, j) - row_pot[i] - col_pot[j].
// Each level's positive minima are added on the way down and taken off on
// the way up, so reducing and undoing cost O(s) writes instead of O(s^2),
// and a discarded sub-problem changes nothing at all. The values, minima,
// penalties and choices are those of the cell-by-cell reduction, so the
// calls, the progress lines and the tour are the plain search's. The
// caller's matrix is only read.

enum class Stage : std::uint8_t { Include, Exclude };

// One level of the search, as its own stack keeps it.
struct Frame {
  const std::uint8_t* rows;  // the parent's vectors for an exclude child
  const std::uint8_t* cols;
  int level;
  int size;
  std::int64_t cost;  // handed down, then raised by this level's reduction
  Reductions red;
  BranchCell cell;
  std::int64_t exclude_bound;
  int u, v, e, s;
  std::int32_t saved_closing;  // cell (e, s) before the include branch
  std::int32_t saved_cell;     // cell (u, v) before the exclude branch
  Stage stage;
  NodeVector new_rows;
  NodeVector new_cols;
};

class FastSearch {
 public:
  FastSearch(const DistanceMatrix& m, int n, std::int32_t infinity, SearchObserver& observer)
      : m_(m, n), n_(n), inf_(infinity), observer_(observer) {}

  void Run(BestTour& best) {
    best_ = &best;
    const NodeVector all = AllNodes(n_);
    frames_.emplace_back();
    Frame& root = frames_[0];
    root.rows = all.data();
    root.cols = all.data();
    root.level = 0;
    root.size = n_;
    root.cost = 0;
    int d = 0;
    bool down = Open(0);
    while (true) {
      if (down) {
        ++d;
        max_depth_ = std::max(max_depth_, d + 1);
        down = Open(d);
      } else {
        if (d == 0) break;
        --d;
        down = Resume(d);
      }
    }
  }

  std::int64_t calls() const { return calls_; }
  int max_depth() const { return max_depth_; }

 private:
  // Steps of one call up to its first child. True when it prepared a child
  // at depth d + 1; false when the call is over and left nothing changed.
  bool Open(int d) {
    Frame& f = frames_[d];
    ++calls_;
    observer_.OnCall(calls_, f.size, f.cost);
    std::int64_t total = 0;
    if (!Reduce(f, total)) return false;
    f.cost += total;
    if (f.cost >= best_->cost) return false;
    const SubProblem sp{f.rows, f.cols, f.size};
    if (f.size == 2) {
      RecordLeaf(*best_, next_, n_, sp, m_.Get(f.rows[1], f.cols[1]) == inf_, f.cost);
      return false;
    }
    ApplyPotentials(f, +1);
    Choose(f);
    observer_.OnBranch(calls_, f.cell);
    if (f.cell.r == 0) {
      observer_.OnNoZeroCell(DiagnosticBlock(calls_, f.cell, sp, f.red,
                                             [&](int i, int j) { return ReducedCell(f.rows[i], f.cols[j]); }));
      ApplyPotentials(f, -1);
      return false;
    }
    f.exclude_bound = f.cost + f.cell.most;

    f.u = f.rows[f.cell.r];
    f.v = f.cols[f.cell.c];
    next_[f.u] = static_cast<std::uint8_t>(f.v);
    prev_[f.v] = static_cast<std::uint8_t>(f.u);
    f.e = f.v;
    while (next_[f.e] != 0) f.e = next_[f.e];
    f.s = f.u;
    while (prev_[f.s] != 0) f.s = prev_[f.s];
    f.saved_closing = m_.Get(f.e, f.s);
    m_.Set(f.e, f.s, inf_);
    CopyWithout(f.rows, f.size, f.cell.r, f.new_rows.data());
    CopyWithout(f.cols, f.size, f.cell.c, f.new_cols.data());
    f.stage = Stage::Include;
    Frame& child = ChildOf(d);
    child.rows = f.new_rows.data();
    child.cols = f.new_cols.data();
    child.level = f.level + 1;
    child.size = f.size - 1;
    child.cost = f.cost;
    return true;
  }

  // The rest of a call once its child has returned: the exclude branch,
  // then the undo. True when it prepared the exclude child at d + 1.
  bool Resume(int d) {
    Frame& f = frames_[d];
    if (f.stage == Stage::Include) {
      m_.Set(f.e, f.s, f.saved_closing);
      prev_[f.v] = 0;
      next_[f.u] = 0;
      if (f.exclude_bound < best_->cost) {
        f.saved_cell = m_.Get(f.u, f.v);
        m_.Set(f.u, f.v, inf_);
        f.stage = Stage::Exclude;
        Frame& child = ChildOf(d);
        child.rows = f.rows;
        child.cols = f.cols;
        child.level = f.level;
        child.size = f.size;
        child.cost = f.cost;
        return true;
      }
    } else {
      m_.Set(f.u, f.v, f.saved_cell);
    }
    ApplyPotentials(f, -1);
    return false;
  }

  // The frame below depth d. The stack grows as the search goes deeper (a
  // deque keeps the frames in place, so the vectors they lend stay valid);
  // along one path each exclude step forbids another finite cell and each
  // include step closes a row, so the depth stays below n * (n + 1).
  Frame& ChildOf(int d) {
    if (static_cast<std::size_t>(d) + 1 == frames_.size()) frames_.emplace_back();
    return frames_[d + 1];
  }

  std::int32_t ReducedCell(int i, int j) const {
    const std::int32_t x = m_.Get(i, j);
    return x < inf_ ? x - row_pot_[i] - col_pot_.Get(j) : x;
  }

  RowScan Scan(int node) const { return RowScan{m_.Row(node), limit_, col_pot_, b0_, b1_, row_pot_[node], inf_}; }

  // Marks the columns of the sub-problem: within the blocks of cols[1] to
  // cols[s] (they ascend) a cell takes part when its value is below
  // limit_: infinity for the sub-problem's columns, below every value for
  // the others.
  void MarkColumns(const Frame& f) {
    b0_ = f.cols[1] / kLaneCount;
    b1_ = f.cols[f.size] / kLaneCount;
    for (int b = b0_; b <= b1_; ++b) limit_.block[b] = Splat(INT32_MIN);
    for (int k = 1; k <= f.size; ++k) {
      limit_.Set(f.cols[k], inf_);
      col_pos_[f.cols[k]] = k;
    }
  }

  // The row minima, then the column minima of the row-reduced cells, into
  // f.red, and the sum of the positive ones. False as soon as a row or a
  // column has no finite cell: the sub-problem holds no tour.
  bool Reduce(Frame& f, std::int64_t& total) {
    MarkColumns(f);
    for (int b = b0_; b <= b1_; ++b) col_min_.block[b] = Splat(inf_);
    total = 0;
    for (int i = 1; i <= f.size; ++i) {
      RowScan row = Scan(f.rows[i]);
      const std::int32_t mn = RowMinimum(row);
      f.red.row[i] = mn;
      if (mn >= inf_) return false;
      const std::int32_t sub = mn > 0 ? mn : 0;
      total += sub;
      row.pot += sub;
      LowerColumnMinima(row, col_min_);
    }
    for (int k = 1; k <= f.size; ++k) {
      const std::int32_t mn = col_min_.Get(f.cols[k]);
      f.red.col[k] = mn;
      if (mn >= inf_) return false;
      if (mn > 0) total += mn;
    }
    return true;
  }

  // Adds (sign +1) or takes off (-1) this level's positive minima.
  void ApplyPotentials(const Frame& f, int sign) {
    for (int k = 1; k <= f.size; ++k) {
      if (f.red.row[k] > 0) row_pot_[f.rows[k]] += sign * f.red.row[k];
      if (f.red.col[k] > 0) col_pot_.Set(f.cols[k], col_pot_.Get(f.cols[k]) + sign * f.red.col[k]);
    }
  }

  // The branching cell from per-row and per-column zero counts and smallest
  // non-zero cells. The penalty of a zero is its row's part (0 when the row
  // has another zero, else its smallest other cell) plus its column's. In
  // each row the zero with the largest column part (the first among equal
  // ones) is the row's best; a row's best replaces the choice only when
  // strictly larger, so the cell met first wins as in a cell-by-cell scan.
  // A zero whose column part is INT32_MIN cannot beat the start value
  // kNoPenalty, so INT32_MIN safely means "no zero" in a row.
  void Choose(Frame& f) {
    for (int b = b0_; b <= b1_; ++b) {
      col_zeros_.block[b] = Lanes{};
      col_least_.block[b] = Splat(inf_);
    }
    for (int i = 1; i <= f.size; ++i) {
      row_zeros_[i] = CountZeros(Scan(f.rows[i]), row_least_[i], col_zeros_, col_least_);
    }
    Lanes ceiling = Splat(INT32_MIN);
    for (int b = b0_; b <= b1_; ++b) {
      col_part_.block[b] = Select(col_zeros_.block[b] > 1, Lanes{}, col_least_.block[b]);
      ceiling = Max(ceiling, Select(limit_.block[b] == inf_, col_part_.block[b], Splat(INT32_MIN)));
    }
    // No zero of a row can have a larger column part than the largest of
    // all: rows that cannot beat the choice so far are not scanned.
    const std::int64_t largest_part = HorizontalMax(ceiling);
    f.cell = BranchCell{0, 0, kNoPenalty};
    for (int i = 1; i <= f.size; ++i) {
      if (row_zeros_[i] == 0) continue;
      const std::int64_t row_part = row_zeros_[i] > 1 ? 0 : row_least_[i];
      if (row_part + largest_part <= f.cell.most) continue;
      const RowScan row = Scan(f.rows[i]);
      const std::int32_t best = LargestZeroPart(row, col_part_);
      if (best == INT32_MIN) continue;
      const std::int64_t penalty = row_part + best;
      if (penalty <= f.cell.most) continue;
      f.cell = BranchCell{i, col_pos_[FirstZeroWithPart(row, col_part_, best)], penalty};
    }
  }

  LaneMatrix m_;
  const int n_;
  const std::int32_t inf_;
  SearchObserver& observer_;
  BestTour* best_ = nullptr;
  std::deque<Frame> frames_;
  NodeVector next_{};
  NodeVector prev_{};
  std::int32_t row_pot_[kBbtspMaxNodes + 1] = {};
  LaneRow col_pot_{};
  // Scratch of the current call, by column node (limit_ to col_part_) or
  // by row position (row_zeros_, row_least_).
  int b0_ = 0, b1_ = -1;
  LaneRow limit_{};
  int col_pos_[kBbtspMaxNodes + 1] = {};
  LaneRow col_min_{};
  LaneRow col_zeros_{};
  LaneRow col_least_{};
  LaneRow col_part_{};
  std::int32_t row_zeros_[kBbtspMaxNodes + 1] = {};
  std::int32_t row_least_[kBbtspMaxNodes + 1] = {};
  std::int64_t calls_ = 0;
  int max_depth_ = 1;
};

// The search compiled for the vector units found at run time: the generic
// vectors become SSE4.1 or AVX2 instructions where the processor has them
// (the whole search is inlined into each clone), plain SSE2 elsewhere.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones) && __has_attribute(flatten)
#define TSP_SEARCH_CLONES __attribute__((target_clones("avx2", "sse4.1", "default"), flatten))
#endif
#endif
#ifndef TSP_SEARCH_CLONES
#define TSP_SEARCH_CLONES
#endif

TSP_SEARCH_CLONES void RunSearch(FastSearch& search, BestTour& best) { search.Run(best); }

}  // namespace

SearchResult SolveByBranchAndBound(DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start,
                                   SearchObserver& observer) {
  BestTour best = BestTourFromStart(m, n, start);
  FastSearch search(m, n, infinity, observer);
  RunSearch(search, best);
  return FinishSolve(m, n, best, search.calls(), search.max_depth());
}

}  // namespace tsp
