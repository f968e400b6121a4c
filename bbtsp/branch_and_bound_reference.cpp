#include "bbtsp/branch_and_bound_reference.h"

#include <algorithm>

#include "bbtsp/matrix_reduction.h"

namespace tsp {
namespace {

struct ReferenceSearch {
  DistanceMatrix& m;
  int n;
  std::int32_t infinity;
  SearchObserver& observer;
  BestTour best;
  NodeVector next{};  // working successors along the fixed edges
  NodeVector prev{};  // and predecessors
  std::int64_t calls = 0;
  int depth = 0;
  int max_depth = 0;

  void BranchAndBound(int level, std::int64_t cost, const NodeVector& rows, const NodeVector& cols) {
    ++calls;
    max_depth = std::max(max_depth, ++depth);
    const SubProblem sp{rows.data(), cols.data(), n - level};
    observer.OnCall(calls, sp.size, cost);
    Reductions red;
    cost += ReduceMatrix(m, infinity, sp, red);
    if (cost < best.cost && !HasInfiniteMinimum(infinity, sp, red)) {
      if (sp.size == 2) {
        RecordLeaf(best, next, n, sp, m(rows[1], cols[1]) == infinity, cost);
      } else {
        Branch(level, cost, rows, cols, red);
      }
    }
    UndoReduction(m, infinity, sp, red);
    --depth;
  }

  void Branch(int level, std::int64_t cost, const NodeVector& rows, const NodeVector& cols, const Reductions& red) {
    const SubProblem sp{rows.data(), cols.data(), n - level};
    BranchCell cell;
    ChooseBranchCell(m, infinity, sp, cell);
    observer.OnBranch(calls, cell);
    if (cell.r == 0) {
      observer.OnNoZeroCell(DiagnosticBlock(calls, cell, sp, red,
                                            [&](int i, int j) { return m(sp.rows[i], sp.cols[j]); }));
      return;
    }
    const std::int64_t exclude_bound = cost + cell.most;
    const int u = sp.rows[cell.r];
    const int v = sp.cols[cell.c];

    next[u] = static_cast<std::uint8_t>(v);
    prev[v] = static_cast<std::uint8_t>(u);
    int e = v;
    while (next[e] != 0) e = next[e];
    int s = u;
    while (prev[s] != 0) s = prev[s];
    const std::int32_t saved = m(e, s);
    m(e, s) = infinity;
    NodeVector new_rows{};
    NodeVector new_cols{};
    CopyWithout(sp.rows, sp.size, cell.r, new_rows.data());
    CopyWithout(sp.cols, sp.size, cell.c, new_cols.data());
    BranchAndBound(level + 1, cost, new_rows, new_cols);
    m(e, s) = saved;
    prev[v] = 0;
    next[u] = 0;

    if (exclude_bound < best.cost) {
      m(u, v) = infinity;
      BranchAndBound(level, cost, rows, cols);
      m(u, v) = 0;
    }
  }
};

}  // namespace

SearchResult SolveByBranchAndBoundReference(DistanceMatrix& m, int n, std::int32_t infinity, const Tour& start,
                                            SearchObserver& observer) {
  ReferenceSearch search{m, n, infinity, observer, BestTourFromStart(m, n, infinity, start)};
  const NodeVector all = AllNodes(n);
  search.BranchAndBound(0, 0, all, all);
  return FinishSolve(m, n, search.best, search.calls, search.max_depth);
}

}  // namespace tsp
