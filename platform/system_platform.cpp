// MakeSystemPlatform: the devices of a real program run, chosen by what
// standard input and output are and whether a display can be reached.
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/bell_speaker.h"
#include "platform/graphics_braille.h"
#include "platform/graphics_choice.h"
#include "platform/graphics_offscreen.h"
#include "platform/graphics_sdl.h"
#include "platform/pipe_keys.h"
#include "platform/plain_output.h"
#include "platform/platform.h"
#include "platform/system_clock.h"
#include "platform/terminal_ncurses.h"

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

// The window first, then the program's own terminal, then nowhere.
GraphicsChooser ChooseGraphics(std::shared_ptr<WindowKeys> window_keys, std::shared_ptr<CursesTerminal> terminal) {
  return [window_keys, terminal]() -> std::unique_ptr<GraphicsDevice> {
    if (auto window = MakeSdlGraphics(window_keys, program_invocation_short_name)) return window;
    if (terminal != nullptr) return MakeBrailleGraphics(terminal);
    return MakeOffscreenGraphics();
  };
}

}  // namespace

std::unique_ptr<Platform> MakeSystemPlatform(TextOutput output) {
  SetUpLocale();
  const bool keys_from_terminal = isatty(STDIN_FILENO) != 0;
  const bool out_to_terminal = isatty(STDOUT_FILENO) != 0;
  std::shared_ptr<CursesTerminal> terminal;
  if (output == TextOutput::Chosen && out_to_terminal) terminal = CursesTerminal::Open(stdout, stdin);

  Devices devices;
  if (terminal != nullptr) {
    devices.text = MakeCursesTextDevice(terminal);
    devices.keys = keys_from_terminal ? MakeCursesKeys(terminal) : MakePipeKeys(STDIN_FILENO);
    devices.speaker = MakeBellSpeaker([terminal] { terminal->Bell(); });
  } else {
    devices.text = MakePlainTextDevice(STDOUT_FILENO, !out_to_terminal || output == TextOutput::BatchLines);
    devices.keys = MakePipeKeys(STDIN_FILENO, keys_from_terminal);
    devices.speaker = MakeBellSpeaker(nullptr);
  }
  devices.keys_typed = keys_from_terminal;
  devices.clock = MakeSystemClock();
  devices.graphics = MakeChosenGraphics(ChooseGraphics(devices.window_keys, terminal));
  return std::make_unique<Platform>(std::move(devices));
}

}  // namespace tsp
