#pragma once
// The graphics screen shown in the program's own terminal, in braille
// cells, while graphics mode is on.
#include <memory>

#include "platform/framebuffer.h"
#include "platform/terminal_ncurses.h"

namespace tsp {

std::unique_ptr<GraphicsDevice> MakeBrailleGraphics(std::shared_ptr<CursesTerminal> terminal);

}  // namespace tsp
