#pragma once
// The platform of a real program run, built from the backends the program
// links: plain lines always; the ncursesw terminal and the SDL2 window only
// in the programs that show a screen or a picture (platform/terminal_backend.h,
// platform/window_backend.h), so the others link neither library.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tsp {

// How a real program run's text screen reaches the user.
enum class TextOutput {
  Chosen,      // ncursesw when standard output is a terminal, plain text otherwise
  Lines,       // plain lines even on a terminal: a program that writes a few lines and ends
  BatchLines,  // plain lines, and each refusal on standard error even on a terminal
};

// The devices of a full-screen terminal on standard output.
struct TerminalDevices {
  std::unique_ptr<TextDevice> text;
  std::unique_ptr<KeySource> keys;  // null where keys come through a pipe
  std::function<void()> bell;
  // The graphics screen drawn in the terminal itself.
  std::function<std::unique_ptr<GraphicsDevice>()> graphics;
};

// What a program's real run is made of. A backend left null is one the
// program does not link: its text goes out as plain lines, its graphics
// to the next device that can take them.
struct SystemBackends {
  TextOutput output = TextOutput::Lines;
  // Opens standard output's terminal (with its keys when standard input
  // is the terminal too); nothing when the terminal cannot be driven.
  std::optional<TerminalDevices> (*terminal)(bool keys_from_terminal) = nullptr;
  // A window on the display, or null when no display can be reached.
  std::unique_ptr<GraphicsDevice> (*window)(std::shared_ptr<WindowKeys> keys, std::string title) = nullptr;
};

// Plain lines only: a program that writes a few lines and ends.
inline SystemBackends PlainLines() { return {}; }

// The platform of a real program run: the text screen as `backends.output`
// says; keys from the terminal or a pipe; a window, braille cells in the
// terminal, or off-screen graphics, the first of them the program links
// and can open. Refusals reach standard error where standard output is no
// terminal.
std::unique_ptr<Platform> MakeSystemPlatform(const SystemBackends& backends);

}  // namespace tsp
