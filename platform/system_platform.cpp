// MakeSystemPlatform: the devices of a real program run, chosen by what
// standard input and output are, whether a display can be reached, and
// which backends the program links.
#include "platform/system_platform.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/bell_speaker.h"
#include "platform/graphics_choice.h"
#include "platform/graphics_offscreen.h"
#include "platform/pipe_keys.h"
#include "platform/plain_output.h"
#include "platform/system_clock.h"

namespace tsp {

namespace {

// ncursesw needs a UTF-8 character type, or the box characters come out
// blank; numbers are always written with a decimal point.
void SetUpLocale() {
  if (std::setlocale(LC_ALL, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_ALL, "C.UTF-8");
  }
  std::setlocale(LC_NUMERIC, "C");
}

using GraphicsMaker = std::function<std::unique_ptr<GraphicsDevice>()>;

// The window first, then the program's own terminal, then nowhere.
GraphicsChooser ChooseGraphics(const SystemBackends& backends, std::shared_ptr<WindowKeys> window_keys,
                               GraphicsMaker in_terminal) {
  return [make_window = backends.window, window_keys, in_terminal]() -> std::unique_ptr<GraphicsDevice> {
    if (make_window != nullptr) {
      if (auto window = make_window(window_keys, program_invocation_short_name)) return window;
    }
    if (in_terminal != nullptr) return in_terminal();
    return MakeOffscreenGraphics();
  };
}

}  // namespace

std::unique_ptr<Platform> MakeSystemPlatform(const SystemBackends& backends) {
  SetUpLocale();
  const TextOutput output = backends.output;
  const bool keys_from_terminal = isatty(STDIN_FILENO) != 0;
  const bool out_to_terminal = isatty(STDOUT_FILENO) != 0;
  std::optional<TerminalDevices> terminal;
  if (output == TextOutput::Chosen && out_to_terminal && backends.terminal != nullptr) {
    terminal = backends.terminal(keys_from_terminal);
  }

  Devices devices;
  GraphicsMaker in_terminal;
  if (terminal.has_value()) {
    devices.text = std::move(terminal->text);
    devices.keys = terminal->keys != nullptr ? std::move(terminal->keys) : MakePipeKeys(STDIN_FILENO);
    devices.speaker = MakeBellSpeaker(std::move(terminal->bell));
    in_terminal = std::move(terminal->graphics);
  } else {
    devices.text = MakePlainTextDevice(STDOUT_FILENO, !out_to_terminal || output == TextOutput::BatchLines);
    devices.keys = MakePipeKeys(STDIN_FILENO, keys_from_terminal);
    devices.speaker = MakeBellSpeaker(nullptr);
  }
  devices.keys_typed = keys_from_terminal;
  devices.clock = MakeSystemClock();
  devices.graphics = MakeChosenGraphics(ChooseGraphics(backends, devices.window_keys, std::move(in_terminal)));
  return std::make_unique<Platform>(std::move(devices));
}

}  // namespace tsp
