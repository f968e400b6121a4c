#include "platform/window_backend.h"

#include "platform/graphics_sdl.h"
#include "platform/terminal_backend.h"

namespace tsp {

SystemBackends TerminalAndWindowBackends(TextOutput output) {
  return {output, OpenTerminalDevices, MakeSdlGraphics};
}

}  // namespace tsp
