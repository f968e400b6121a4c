#pragma once
// The 3-OPT improvement step of opt3.
#include <memory>

#include "common/distance_matrix.h"
#include "kernels/moves.h"
#include "workbench/steps/improvement_step.h"

namespace tsp {

// Reverses the links of the path p..q in next: every node after p up to
// and including q points to the node that preceded it; next[p] is left
// for the caller to set.
void ReversePath(int* next, int p, int q);

// Relinks next by the move; with a picture, toggles the removed and the new
// edges in their fixed order and pauses 500 ms.
void ApplyMove(const ThreeOptMove& move, int* next, TourPicture* picture);

// The step over a fixed problem of n nodes.
std::unique_ptr<ImprovementStep> MakeThreeOptStep(const DistanceMatrix& m, int n);

}  // namespace tsp
