#include "workbench/steps/two_opt_step.h"

#include "workbench/frame/tour_drawing.h"
#include "workbench/steps/scanning_step.h"

namespace tsp {

void ApplyMove(const TwoOptMove& mv, int* next, TourPicture* picture) {
  next[mv.a] = mv.c;
  if (picture != nullptr) {
    picture->DrawEdge(mv.a, mv.b);
    picture->DrawEdge(mv.c, mv.d);
    picture->DrawEdge(mv.a, mv.c);
    picture->DrawEdge(mv.b, mv.d);
    picture->Pause(kMovePauseMs);
  }
  // Reverse b..c and attach b to d.
  int x = mv.b;
  int y = mv.d;
  do {
    int z = next[x];
    next[x] = y;
    y = x;
    x = z;
  } while (x != mv.d);
}

std::unique_ptr<ImprovementStep> MakeTwoOptStep(const DistanceMatrix& m, int n) {
  return std::make_unique<ScanningStep<TwoOptScanner, TwoOptMove>>(m, n);
}

}  // namespace tsp
