#pragma once
// The ncursesw terminal as a backend of the system platform: for programs
// with a text screen and no window of their own.
#include <optional>

#include "platform/system_platform.h"

namespace tsp {

// The devices of the terminal on standard output, through ncursesw;
// nothing when ncurses cannot drive it.
std::optional<TerminalDevices> OpenTerminalDevices(bool keys_from_terminal);

// The terminal where standard output is one (as `output` allows), no window.
SystemBackends TerminalBackends(TextOutput output = TextOutput::Chosen);

}  // namespace tsp
