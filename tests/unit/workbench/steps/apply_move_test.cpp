// Applying 3-OPT and 2-OPT moves to the successor array: every move of the
// neighbourhood gives the tour its reconnection describes, and the picture
// drawn in exclusive-or mode stays equal to the tour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/test_backend.h"
#include "tests/unit/workbench/workbench_test_support.h"
#include "workbench/frame/tour_drawing.h"
#include "workbench/steps/three_opt_step.h"
#include "workbench/steps/two_opt_step.h"

namespace tsp {
namespace {

using Seq = std::vector<int>;

std::vector<int> SuccessorsOf(const Seq& cycle) {
  std::vector<int> next(cycle.size() + 1, 0);
  for (std::size_t i = 0; i < cycle.size(); ++i) next[cycle[i]] = cycle[(i + 1) % cycle.size()];
  return next;
}

// The cycle of next[] read from node 1.
Seq CycleFrom1(const std::vector<int>& next, int n) {
  Seq s;
  int v = 1;
  for (int i = 0; i < n; ++i) {
    s.push_back(v);
    v = next[v];
  }
  EXPECT_EQ(v, 1) << "next[] is not one cycle";
  return s;
}

Seq Rotated(Seq s) {
  std::rotate(s.begin(), std::find(s.begin(), s.end(), 1), s.end());
  return s;
}

// The nodes from position `from` for `count` steps along the cycle.
Seq Path(const Seq& t, int from, int count) {
  Seq p;
  for (int i = 0; i < count; ++i) p.push_back(t[(from + i) % t.size()]);
  return p;
}

Seq Concat(std::initializer_list<Seq> parts) {
  Seq s;
  for (const Seq& p : parts) s.insert(s.end(), p.begin(), p.end());
  return s;
}

// Node positions spread over the screen, 1-based.
struct Points {
  explicit Points(int n) : sx(n + 1, 0), sy(n + 1, 0) {
    for (int v = 1; v <= n; ++v) {
      sx[v] = static_cast<std::int16_t>(20 + (v * 137) % 600);
      sy[v] = static_cast<std::int16_t>(20 + (v * 71) % 440);
    }
  }
  std::vector<std::int16_t> sx, sy;
};

// The tour drawn afresh, edge by edge from the lower-numbered node.
std::vector<std::uint8_t> FreshPicture(const Seq& cycle, const Points& pts) {
  Framebuffer fb;
  fb.SetMode(DrawMode::ExclusiveOr);
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
    int lo = std::min(a, b), hi = std::max(a, b);
    fb.Line(pts.sx[lo], pts.sy[lo], pts.sx[hi], pts.sy[hi]);
  }
  return fb.pixels();
}

struct Picture {
  explicit Picture(const Seq& start) : pts(static_cast<int>(start.size())), picture(tp.platform(), pts.sx, pts.sy) {
    tp.platform().StartGraphics();
    tp.platform().graphics().SetWriteMode(DrawMode::ExclusiveOr);
    for (std::size_t i = 0; i < start.size(); ++i) picture.DrawEdge(start[i], start[(i + 1) % start.size()]);
  }
  TestPlatform tp;
  Points pts;
  TourPicture picture;
};

const Seq kStart = {1, 7, 3, 9, 5, 2, 8, 4, 6, 10, 11};

// Applies the move to kStart drawn in exclusive-or mode: the successor
// array holds `expected`, the picture is `expected` drawn afresh, and the
// move paused once.
template <class Move>
void CheckMove(const Move& mv, const Seq& expected) {
  Picture pic(kStart);
  std::vector<int> next = SuccessorsOf(kStart);
  ApplyMove(mv, next.data(), &pic.picture);
  EXPECT_EQ(CycleFrom1(next, static_cast<int>(kStart.size())), Rotated(expected));
  EXPECT_TRUE(pic.tp.platform().graphics().framebuffer().pixels() == FreshPicture(expected, pic.pts));
  EXPECT_EQ(pic.tp.record().pauses, std::vector<int>{500});
}

TEST(WorkbenchApplyMove, ReversePath) {
  //  1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 1; reversing 2..5 points 3, 4, 5 back.
  std::vector<int> next = SuccessorsOf({1, 2, 3, 4, 5, 6});
  ReversePath(next.data(), 2, 5);
  EXPECT_EQ(next, (std::vector<int>{0, 2, 3, 2, 3, 4, 1}));
  ReversePath(next.data(), 4, 4);  // p = q: nothing
  EXPECT_EQ(next, (std::vector<int>{0, 2, 3, 2, 3, 4, 1}));
}

TEST(WorkbenchApplyMove, EveryThreeOptMoveGivesItsReconnection) {
  const int n = static_cast<int>(kStart.size());
  int moves = 0;
  for (int p = 0; p < n; ++p)
    for (int j = 2; j <= n - 3; ++j)
      for (int k = j + 2; k <= n - 1; ++k)
        for (int kind : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "a at " << p << ", j " << j << ", k " << k << ", kind " << kind);
          ThreeOptMove mv;
          mv.a = kStart[p];
          mv.b = kStart[(p + 1) % n];
          mv.c = kStart[(p + j - 1) % n];
          mv.d = kStart[(p + j) % n];
          mv.e = kStart[(p + k - 1) % n];
          mv.f = kStart[(p + k) % n];
          mv.kind = kind;
          mv.gain = 1;
          Seq p1 = Path(kStart, p + 1, j - 1);     // b..c
          Seq p2 = Path(kStart, p + j, k - j);     // d..e
          Seq p3 = Path(kStart, p + k, n - k + 1); // f..a
          Seq expected;
          if (kind == 0) {
            std::reverse(p3.begin(), p3.end());
            expected = Concat({p1, p3, p2});
          } else {
            expected = Concat({p2, p1, p3});
          }
          CheckMove(mv, expected);
          ++moves;
        }
  EXPECT_EQ(moves, n * (n - 3) * (n - 4));
}

TEST(WorkbenchApplyMove, EveryTwoOptMoveReversesItsPath) {
  const int n = static_cast<int>(kStart.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // those edges share node t[0]
      SCOPED_TRACE(testing::Message() << "positions " << i << ", " << j);
      TwoOptMove mv{kStart[i], kStart[i + 1], kStart[j], kStart[(j + 1) % n], 1};
      Seq path = Path(kStart, i + 1, j - i);  // b..c
      std::reverse(path.begin(), path.end());
      Seq expected = Concat({Path(kStart, 0, i + 1), path, Path(kStart, j + 1, n - j - 1)});
      CheckMove(mv, expected);
    }
}

TEST(WorkbenchApplyMove, WithoutPictureNothingIsDrawnOrPaused) {
  TestPlatform tp;
  std::vector<int> next3 = SuccessorsOf(kStart);
  ApplyMove(ThreeOptMove{1, 7, 3, 9, 2, 8, 1, 0}, next3.data(), nullptr);
  std::vector<int> next2 = SuccessorsOf(kStart);
  ApplyMove(TwoOptMove{1, 7, 9, 5, 1}, next2.data(), nullptr);
  EXPECT_TRUE(tp.record().pauses.empty());
  EXPECT_EQ(CycleFrom1(next3, 11).size(), 11u);
  EXPECT_EQ(CycleFrom1(next2, 11), (Seq{1, 9, 3, 7, 5, 2, 8, 4, 6, 10, 11}));
}

TEST(WorkbenchTourPicture, DrawTourOfOneAndTwoNodes) {
  TestPlatform tp;
  tp.platform().StartGraphics();
  tp.platform().graphics().SetWriteMode(DrawMode::ExclusiveOr);
  Points pts(2);
  TourPicture picture(tp.platform(), pts.sx, pts.sy);
  Framebuffer frame_only = FramePicture();
  // Two nodes: the edge is drawn twice and so vanishes again.
  picture.DrawTour(Tour{0, 2, 1}, 2);
  EXPECT_TRUE(tp.platform().graphics().framebuffer().pixels() == frame_only.pixels());
  // One node: a point-sized line.
  picture.DrawTour(Tour{0, 1}, 1);
  EXPECT_EQ(tp.platform().graphics().framebuffer().pixel(pts.sx[1], pts.sy[1]), 1);
  EXPECT_EQ(tp.record().pauses, (std::vector<int>{1000, 1000}));
}

}  // namespace
}  // namespace tsp
