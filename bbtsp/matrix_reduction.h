#pragma once
// Row and column reduction of a sub-problem, its exact undo, and the choice
// of the branching cell by the largest penalty. These work on the matrix in
// place, cell by cell, as the plain search uses them; the fast search keeps
// the same arithmetic in another form (branch_and_bound.cpp).
#include <cstdint>

#include "bbtsp/sub_problem.h"
#include "common/distance_matrix.h"

namespace tsp {

// Subtracts each row's smallest cell from the row's finite cells (when it
// is positive), then each column's from the column's, recording every
// minimum in `red`. Returns the sum of the positive minima, in 64 bits; an
// infinite minimum counts as infinity. Cells at or above infinity never
// change.
std::int64_t ReduceMatrix(DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, Reductions& red);

// Gives every finite cell back what ReduceMatrix took from it. Exact only
// when every cell again holds the value ReduceMatrix left in it.
void UndoReduction(DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, const Reductions& red);

// True when a recorded minimum is infinite: a row or column without a
// finite cell, so the sub-problem holds no tour.
bool HasInfiniteMinimum(std::int32_t infinity, const SubProblem& sp, const Reductions& red);

// The penalty of the zero cell at positions (i, j): the smallest other
// cell of its row, 0 when the row has another zero, plus the same for its
// column. Infinite cells never lower a part, so a zero that is the only
// finite cell of its row has a part of infinity.
std::int64_t ZeroCellPenalty(const DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, int i, int j);

// The zero cell whose exclusion raises the bound most (the first met, row
// by row, among equal penalties). Leaves cell.r and cell.c as they came
// when no cell is zero; cell.most is then kNoPenalty.
void ChooseBranchCell(const DistanceMatrix& m, std::int32_t infinity, const SubProblem& sp, BranchCell& cell);

}  // namespace tsp
