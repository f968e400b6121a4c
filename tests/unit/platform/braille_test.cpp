#include "platform/braille.h"

#include <gtest/gtest.h>

namespace tsp {
namespace {

TEST(PlatformBraille, FitsTheTerminalKeepingProportions) {
  struct Case {
    int columns, rows, want_columns, want_rows;
  };
  const Case cases[] = {
      {80, 24, 64, 24},     // the height decides: 96 dots high, 128 wide
      {80, 25, 67, 25},
      {40, 50, 40, 15},     // narrow: the width decides
      {400, 200, 320, 120}, // never more dots than pixels
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const BrailleSize size = FitBraille(c.columns, c.rows);
    EXPECT_EQ(size.columns, c.want_columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(size.rows, c.want_rows) << c.columns << "x" << c.rows;
  }
}

TEST(PlatformBraille, EachPixelLightsTheDotThatCoversIt) {
  Framebuffer fb;
  fb.Line(0, 0, 0, 0);          // top left dot of the first cell
  fb.Line(639, 479, 639, 479);  // bottom right dot of the last cell
  fb.Line(6, 0, 6, 0);          // dot column 1 of cell 0 at a quarter scale (2 dots per 8 pixels)
  const auto rows = RenderBraille(fb, {80, 60});  // 160 x 240 dots: 4 x 2 pixels each
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows[0][0], char32_t{0x2800 | 0x01 | 0x08});
  EXPECT_EQ(rows[59][79], char32_t{0x2800 | 0x80});
  EXPECT_EQ(rows[30][40], U' ');  // a cell without dots is a blank
}

TEST(PlatformBraille, ThinLinesSurviveScalingDown) {
  Framebuffer fb;
  fb.Line(0, 101, 639, 101);  // one pixel high, between the dot rows of a 5:1 scale
  const auto rows = RenderBraille(fb, FitBraille(64, 24));
  int lit = 0;
  for (const auto& row : rows) {
    for (char32_t c : row) lit += c != U' ';
  }
  EXPECT_EQ(lit, 64);  // every cell of one row shows it
}

}  // namespace
}  // namespace tsp
