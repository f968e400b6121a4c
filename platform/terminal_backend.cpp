#include "platform/terminal_backend.h"

#include <cstdio>
#include <memory>

#include "platform/graphics_braille.h"
#include "platform/terminal_ncurses.h"

namespace tsp {

std::optional<TerminalDevices> OpenTerminalDevices(bool keys_from_terminal) {
  std::shared_ptr<CursesTerminal> terminal = CursesTerminal::Open(stdout, stdin);
  if (terminal == nullptr) return std::nullopt;
  TerminalDevices devices;
  devices.text = MakeCursesTextDevice(terminal);
  if (keys_from_terminal) devices.keys = MakeCursesKeys(terminal);
  devices.bell = [terminal] { terminal->Bell(); };
  devices.graphics = [terminal] { return MakeBrailleGraphics(terminal); };
  return devices;
}

SystemBackends TerminalBackends(TextOutput output) { return {output, OpenTerminalDevices, nullptr}; }

}  // namespace tsp
