#include "platform/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tsp {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

Pixels SetPixels(const Framebuffer& fb) {
  Pixels out;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (fb.pixel(x, y) != 0) out.emplace_back(x, y);
    }
  }
  return out;
}

// The whole Bresenham walk without any shortcut, kept to the screen.
Pixels ReferenceLine(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> on;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  for (;;) {
    if (x >= 0 && y >= 0 && x < Framebuffer::kWidth && y < Framebuffer::kHeight) on.emplace(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  Pixels out(on.begin(), on.end());
  std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  return out;
}

TEST(PlatformFramebuffer, LineCoversBothEndsAndTheStepsBetween) {
  Framebuffer fb;
  fb.Line(0, 0, 5, 2);
  EXPECT_EQ(SetPixels(fb), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
  Framebuffer dot;
  dot.Line(7, 7, 7, 7);
  EXPECT_EQ(SetPixels(dot), (Pixels{{7, 7}}));
}

TEST(PlatformFramebuffer, SameEndsSameOrderSamePixels) {
  Framebuffer a, b;
  a.Line(10, 400, 600, 13);
  b.Line(300, 300, 1, 1);  // something else first
  b.Clear();
  b.Line(10, 400, 600, 13);
  EXPECT_EQ(a.pixels(), b.pixels());
}

TEST(PlatformFramebuffer, ExclusiveOrTwiceRestores) {
  Framebuffer fb;
  fb.Line(0, 0, 639, 479);
  fb.Line(0, 479, 639, 0);
  const std::vector<std::uint8_t> before = fb.pixels();
  fb.SetMode(DrawMode::ExclusiveOr);
  for (int i = 0; i < 2; ++i) {
    fb.Line(5, 200, 630, 260);   // crosses both diagonals
    fb.Line(-900, 50, 320, 479);  // partly off the screen
  }
  EXPECT_EQ(fb.pixels(), before);
  fb.Line(5, 200, 630, 260);
  EXPECT_NE(fb.pixels(), before);
}

TEST(PlatformFramebuffer, NormalModeSetsInsteadOfInverting) {
  Framebuffer fb;
  fb.Line(0, 5, 20, 5);
  fb.Line(0, 5, 20, 5);
  EXPECT_EQ(SetPixels(fb).size(), 21u);
}

// Far-off ends are clipped pixel for pixel as the full walk would draw
// them, including the shortcuts past the edges.
TEST(PlatformFramebuffer, ExtremeCoordinatesAreClippedExactly) {
  const int cases[][4] = {
      {-32768, -32768, 32767, 32767}, {32767, -32768, -32768, 32767}, {-32768, 240, 32767, 240},
      {320, -32768, 320, 32767},      {-1000, -1000, -10, -10},       {700, 10, 5000, 400},
      {-5, 479, 700, 479},            {639, 480, 0, -1},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    fb.Line(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(SetPixels(fb), ReferenceLine(c[0], c[1], c[2], c[3])) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-3000, 3000);
  for (int i = 0; i < 200; ++i) {
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    Framebuffer fb;
    fb.Line(x1, y1, x2, y2);
    ASSERT_EQ(SetPixels(fb), ReferenceLine(x1, y1, x2, y2)) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
}

TEST(PlatformFramebuffer, WiderCoordinatesWrapTo16Bits) {
  Framebuffer a, b;
  a.Line(65536 + 10, 20, 30, 65536 + 40);  // as the 16 bits the programs pass
  b.Line(10, 20, 30, 40);
  EXPECT_EQ(a.pixels(), b.pixels());
}

}  // namespace
}  // namespace tsp
