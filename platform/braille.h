#pragma once
// The graphics screen drawn with Unicode braille cells, 2 x 4 dots each,
// for terminals without a window beside them.
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace tsp {

// A picture size in character cells.
struct BrailleSize {
  int columns = 0;
  int rows = 0;
};

// The cells the 640 x 480 screen takes when fitted into a terminal of the
// given size with its proportions kept (a dot is about square), never
// larger than one dot per pixel.
BrailleSize FitBraille(int terminal_columns, int terminal_rows);

// The framebuffer scaled to `size`: one string per cell row, top to bottom.
// A dot is set when any pixel it covers is set; a cell without dots is a
// blank.
std::vector<std::u32string> RenderBraille(const Framebuffer& fb, BrailleSize size);

}  // namespace tsp
