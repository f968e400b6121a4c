/*
 * Turns the pixel screen into text: FitBraille picks a size in cells, and RenderBraille scales the
 * pixels to a given size. Both count in dots, two across and four down per cell. Neither keeps
 * state.
 */
#include "platform/braille.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tsp {

namespace {
constexpr char32_t kBrailleBlank = 0x2800;
// Bit of the dot at column dx (0..1), row dy (0..3) of a braille cell.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kDotBit = {{{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};
}  // namespace

BrailleSize FitBraille(int terminal_columns, int terminal_rows) {
  constexpr int kW = Framebuffer::kWidth;
  constexpr int kH = Framebuffer::kHeight;
  int dots_h = std::min(4 * std::max(terminal_rows, 0), kH);
  int dots_w = dots_h * kW / kH;
  // Height is tried first: 40 columns by 24 rows give 128 x 96 dots, wider than 80, so width
  // decides: 80 x 60 dots, 40 x 15 cells.
  if (dots_w > 2 * terminal_columns) {
    dots_w = 2 * std::max(terminal_columns, 0);
    dots_h = dots_w * kH / kW;
  }
  return {(dots_w + 1) / 2, (dots_h + 3) / 4};
}

std::vector<std::u32string> RenderBraille(const Framebuffer& fb, BrailleSize size) {
  const int dots_w = 2 * size.columns;
  const int dots_h = 4 * size.rows;
  std::vector<std::u32string> rows(size.rows, std::u32string(size.columns, kBrailleBlank));
  if (dots_w == 0 || dots_h == 0) return rows;
  const auto& pixels = fb.pixels();
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    const int dy = y * dots_h / Framebuffer::kHeight;
    std::u32string& row = rows[dy / 4];
    const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y) * Framebuffer::kWidth;
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (line[x] == 0) continue;
      const int dx = x * dots_w / Framebuffer::kWidth;
      row[dx / 2] |= kDotBit[dx % 2][dy % 4];
    }
  }
  // Done last, because the OR above needs the blank's code, whose low eight bits are clear, as its
  // base.
  for (auto& row : rows) std::replace(row.begin(), row.end(), kBrailleBlank, U' ');
  return rows;
}

}  // namespace tsp
