#include "workbench/frame/tour_drawing.h"

#include <algorithm>

#include "common/coordinates.h"
#include "platform/platform.h"
#include "workbench/frame/animation_pause.h"

namespace tsp {

void TourPicture::DrawEdge(int a, int b) {
  int lo = std::min(a, b);
  int hi = std::max(a, b);
  platform_.graphics().Line(sx_[lo], sy_[lo], sx_[hi], sy_[hi]);
}

void TourPicture::DrawTour(const Tour& t, int n) {
  DrawFrame(platform_);
  if (n >= 1) {
    int prev = t[1];
    for (int i = 2; i <= n; ++i) {
      DrawEdge(prev, t[i]);
      prev = t[i];
    }
    DrawEdge(prev, t[1]);
  }
  Pause(kStartTourPauseMs);
}

void TourPicture::Pause(int ms) { AnimationPause(platform_, ms); }

}  // namespace tsp
