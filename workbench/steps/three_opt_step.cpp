#include "workbench/steps/three_opt_step.h"

#include "workbench/frame/tour_drawing.h"
#include "workbench/steps/scanning_step.h"

namespace tsp {

void ReversePath(int* next, int p, int q) {
  if (p == q) return;
  int cur = p;
  int nxt = next[p];
  do {
    int nn = next[nxt];
    next[nxt] = cur;
    cur = nxt;
    nxt = nn;
  } while (cur != q);
}

void ApplyMove(const ThreeOptMove& mv, int* next, TourPicture* picture) {
  if (picture != nullptr) {
    picture->DrawEdge(mv.a, mv.b);
    picture->DrawEdge(mv.c, mv.d);
    picture->DrawEdge(mv.e, mv.f);
    picture->DrawEdge(mv.e, mv.b);
  }
  if (mv.kind == 0) {
    ReversePath(next, mv.f, mv.a);
    next[mv.c] = mv.a;
    next[mv.f] = mv.d;
    if (picture != nullptr) {
      picture->DrawEdge(mv.c, mv.a);
      picture->DrawEdge(mv.f, mv.d);
    }
  } else {
    next[mv.a] = mv.d;
    next[mv.c] = mv.f;
    if (picture != nullptr) {
      picture->DrawEdge(mv.a, mv.d);
      picture->DrawEdge(mv.c, mv.f);
    }
  }
  if (picture != nullptr) picture->Pause(kMovePauseMs);
  next[mv.e] = mv.b;
}

std::unique_ptr<ImprovementStep> MakeThreeOptStep(const DistanceMatrix& m, int n) {
  return std::make_unique<ScanningStep<ThreeOptScanner, ThreeOptMove>>(m, n);
}

}  // namespace tsp
