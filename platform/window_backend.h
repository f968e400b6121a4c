#pragma once
// The SDL2 window beside the ncursesw terminal: for programs that draw a
// picture.
#include "platform/system_platform.h"

namespace tsp {

// The terminal where standard output is one (as `output` allows), and a
// window for the graphics screen where a display can be reached.
SystemBackends TerminalAndWindowBackends(TextOutput output = TextOutput::Chosen);

}  // namespace tsp
