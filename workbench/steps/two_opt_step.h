#pragma once
// The 2-OPT improvement step of opt2.
#include <memory>

#include "common/distance_matrix.h"
#include "kernels/moves.h"
#include "workbench/steps/improvement_step.h"

namespace tsp {

// Relinks next so the tour runs a, c back to b, d; with a picture, toggles
// the two removed and the two new edges and pauses 500 ms.
void ApplyMove(const TwoOptMove& move, int* next, TourPicture* picture);

// The step over a fixed problem of n nodes.
std::unique_ptr<ImprovementStep> MakeTwoOptStep(const DistanceMatrix& m, int n);

}  // namespace tsp
