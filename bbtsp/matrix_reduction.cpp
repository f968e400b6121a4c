#include "bbtsp/matrix_reduction.h"

namespace tsp {
namespace {

// The smaller of two values, the first when they are equal.
std::int32_t Smaller(std::int32_t a, std::int32_t b) { return b < a ? b : a; }

}  // namespace

std::int64_t ReduceMatrix(DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, Reductions& red) {
  const int s = sp.size;
  std::int64_t total = 0;
  for (int i = 1; i <= s; ++i) {
    std::int32_t* row = m.row(sp.rows[i]);
    std::int32_t mn = infinity;
    for (int j = 1; j <= s; ++j) mn = Smaller(mn, row[sp.cols[j]]);
    if (mn > 0) {
      for (int j = 1; j <= s; ++j) {
        if (row[sp.cols[j]] < infinity) row[sp.cols[j]] -= mn;
      }
      total += mn;
    }
    red.row[i] = mn;
  }
  for (int j = 1; j <= s; ++j) {
    const int col = sp.cols[j];
    std::int32_t mn = infinity;
    for (int i = 1; i <= s; ++i) mn = Smaller(mn, m(sp.rows[i], col));
    if (mn > 0) {
      for (int i = 1; i <= s; ++i) {
        if (m(sp.rows[i], col) < infinity) m(sp.rows[i], col) -= mn;
      }
      total += mn;
    }
    red.col[j] = mn;
  }
  return total;
}

void UndoReduction(DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, const Reductions& red) {
  for (int i = 1; i <= sp.size; ++i) {
    std::int32_t* row = m.row(sp.rows[i]);
    for (int j = 1; j <= sp.size; ++j) {
      std::int32_t& cell = row[sp.cols[j]];
      if (cell < infinity) {
        if (red.row[i] > 0) cell += red.row[i];
        if (red.col[j] > 0) cell += red.col[j];
      }
    }
  }
}

bool HasInfiniteMinimum(std::int32_t infinity, const SubProblem& sp, const Reductions& red) {
  for (int k = 1; k <= sp.size; ++k) {
    if (red.row[k] >= infinity || red.col[k] >= infinity) return true;
  }
  return false;
}

std::int64_t ZeroCellPenalty(const DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, int i, int j) {
  int zeros = 0;
  std::int32_t smallest = infinity;
  for (int k = 1; k <= sp.size; ++k) {
    const std::int32_t x = m(sp.rows[i], sp.cols[k]);
    if (x == 0) ++zeros;
    if (k != j) smallest = Smaller(smallest, x);
  }
  const std::int64_t row_part = zeros > 1 ? 0 : smallest;
  zeros = 0;
  smallest = infinity;
  for (int k = 1; k <= sp.size; ++k) {
    const std::int32_t x = m(sp.rows[k], sp.cols[j]);
    if (x == 0) ++zeros;
    if (k != i) smallest = Smaller(smallest, x);
  }
  const std::int64_t col_part = zeros > 1 ? 0 : smallest;
  return row_part + col_part;
}

void ChooseBranchCell(const DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, BranchCell& cell) {
  cell.most = kNoPenalty;
  for (int i = 1; i <= sp.size; ++i) {
    for (int j = 1; j <= sp.size; ++j) {
      if (m(sp.rows[i], sp.cols[j]) != 0) continue;
      const std::int64_t penalty = ZeroCellPenalty(m, infinity, sp, i, j);
      if (penalty > cell.most) {
        cell.most = penalty;
        cell.r = i;
        cell.c = j;
      }
    }
  }
}

}  // namespace tsp
