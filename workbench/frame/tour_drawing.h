#pragma once
// Drawing tours over the node positions while the graphics display is on.
// The workbench draws in exclusive-or mode, so drawing an edge twice
// removes it and the picture follows the tour through every move.
#include <cstdint>
#include <vector>

#include "common/tour.h"

namespace tsp {

class Platform;

inline constexpr int kStartTourPauseMs = 1000;
inline constexpr int kMovePauseMs = 500;
inline constexpr int kRunPauseMs = 1000;

class TourPicture {
 public:
  // `sx`, `sy`: the ScreenPoint of every node, 1-based.
  TourPicture(Platform& platform, const std::vector<std::int16_t>& sx, const std::vector<std::int16_t>& sy)
      : platform_(platform), sx_(sx), sy_(sy) {}

  // One line between the two nodes, always from the lower-numbered one, so
  // (a, b) and (b, a) cover the same pixels.
  void DrawEdge(int a, int b);
  // The frame and the n edges of t in visiting order, the closing edge last;
  // then 1000 ms. For n = 0 only the frame.
  void DrawTour(const Tour& t, int n);
  // The pause of the animation (skipped once the user asked to stop).
  void Pause(int ms);

 private:
  Platform& platform_;
  const std::vector<std::int16_t>& sx_;
  const std::vector<std::int16_t>& sy_;
};

}  // namespace tsp
