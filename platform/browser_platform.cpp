// MakeSystemPlatform in a web page: the page is the terminal, the window,
// the keyboard and the clock. The programs that link a terminal get the
// page's screen; the others print plain lines, which the page shows too.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/bell_speaker.h"
#include "platform/browser_devices.h"
#include "platform/browser_page.h"
#include "platform/graphics_choice.h"
#include "platform/graphics_offscreen.h"
#include "platform/plain_output.h"
#include "platform/system_platform.h"
#include "platform/terminal_backend.h"
#include "platform/window_backend.h"

namespace tsp {

namespace {

std::unique_ptr<GraphicsDevice> OpenCanvas(std::shared_ptr<WindowKeys>, std::string) { return MakeBrowserCanvas(); }

}  // namespace

std::optional<TerminalDevices> OpenTerminalDevices(bool) {
  TerminalDevices devices;
  devices.text = MakeBrowserScreen();
  devices.keys = MakeBrowserKeys();
  devices.bell = [] { page::Bell(); };
  devices.graphics = [] { return MakeBrowserCanvas(); };
  return devices;
}

SystemBackends TerminalBackends(TextOutput output) { return {output, OpenTerminalDevices, nullptr}; }

SystemBackends TerminalAndWindowBackends(TextOutput output) { return {output, OpenTerminalDevices, OpenCanvas}; }

std::unique_ptr<Platform> MakeSystemPlatform(const SystemBackends& backends) {
  // Emscripten's umask starts as 0777, which would give every file the
  // programs write mode 0000, unreadable; a process's usual mask is 022.
  umask(022);
  Devices devices;
  std::function<void()> bell;
  std::function<std::unique_ptr<GraphicsDevice>()> graphics = [] { return MakeOffscreenGraphics(); };
  std::optional<TerminalDevices> screen;
  if (backends.output == TextOutput::Chosen && backends.terminal != nullptr) screen = backends.terminal(true);
  if (screen.has_value()) {
    devices.text = std::move(screen->text);
    devices.keys = std::move(screen->keys);
    bell = std::move(screen->bell);
    graphics = std::move(screen->graphics);
  } else {
    // As on a terminal: refusals go to standard error from a batch alone.
    devices.text = MakePlainTextDevice(STDOUT_FILENO, backends.output == TextOutput::BatchLines);
    devices.keys = MakeBrowserKeys();
  }
  // A person types into the page.
  devices.keys_typed = true;
  devices.clock = MakeBrowserClock();
  devices.speaker = MakeBellSpeaker(std::move(bell));
  devices.graphics = MakeChosenGraphics(std::move(graphics));
  return std::make_unique<Platform>(std::move(devices));
}

}  // namespace tsp
