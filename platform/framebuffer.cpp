#include "platform/framebuffer.h"

#include <algorithm>
#include <cstdlib>

namespace tsp {

void Framebuffer::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  ++version_;
}

void Framebuffer::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  std::uint8_t& p = pixels_[y * kWidth + x];
  p = mode_ == DrawMode::ExclusiveOr ? static_cast<std::uint8_t>(p ^ 1) : 1;
}

// Classic Bresenham over the whole segment, each pixel visited once, so an
// exclusive-or line drawn twice leaves no trace. Off-screen pixels are
// skipped one by one rather than clipped geometrically: that keeps the
// covered pixels identical however far the ends lie.
void Framebuffer::Line(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    Plot(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  ++version_;
}

}  // namespace tsp
