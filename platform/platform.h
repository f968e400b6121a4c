#pragma once
// The machine the programs believe they run on: text screen, keyboard,
// clock, speaker and graphics, each a model with a backend behind it.
// A program never calls ncurses or SDL directly.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/devices.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"

namespace tsp {

// How a line being read is echoed: wrapping at column 80 like any text, or
// kept on its row (a name field: what does not fit is read but not shown).
enum class LineEcho { Wrapping, OnItsRow };

// Keys delivered by a graphics window, merged into the keyboard.
using WindowKeys = std::deque<int>;

struct Devices {
  std::unique_ptr<TextDevice> text;
  std::unique_ptr<KeySource> keys;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<GraphicsDevice> graphics;
  // Filled by the graphics device with keys typed into its window.
  std::shared_ptr<WindowKeys> window_keys = std::make_shared<WindowKeys>();
  // Keys come one at a time from a person at a terminal, not as lines
  // from a pipe or a file.
  bool keys_typed = false;
};

class Platform {
 public:
  explicit Platform(Devices devices);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  TextScreen& screen() { return screen_; }
  Graphics& graphics() { return graphics_; }

  // True when a key is waiting (it is not taken), and at the end of input.
  bool KeyPressed();
  // Waits until a key is waiting, without taking it (returns at once at
  // the end of input).
  void WaitForKey();
  // Takes one key, waiting for it; no echo. ESC once the input has ended.
  int ReadKey();
  // Reads a line ended by Enter, echoed into the screen at the cursor
  // (Backspace edits). Letters typed as text outside ASCII are kept as
  // UTF-8. Keeps the first `keep` characters (never part of a letter) and
  // drops the rest; Enter moves the cursor to column 1 of the next row. At
  // the end of input it returns what was typed so far.
  std::string ReadLine(std::size_t keep, LineEcho echo = LineEcho::Wrapping);
  // "Press any key": any one key where keys are typed at a terminal (the
  // cursor then goes on to the next row, as after Enter); through a pipe
  // one line is read and dropped, so scripts keep their one line per wait.
  void WaitForAnyKey();
  bool KeysTyped() const { return devices_.keys_typed; }
  // True once the keyboard's input has ended (a closed pipe).
  bool InputEnded() const { return input_ended_; }

  // Sleeps `ms` milliseconds, showing what was drawn first.
  void Pause(int ms);
  // For long work on the program's thread: lets what shares the thread run
  // when it is due (Clock::Yield).
  void Yield() { devices_.clock->Yield(); }
  void Sound(int hz) { devices_.speaker->Sound(hz); }
  void NoSound() { devices_.speaker->NoSound(); }
  // Cursor shape by start and end scan line: (2, 1) hides the cursor.
  void SetCursorShape(int start, int end);

  // Enters graphics mode (0 on success) and leaves it again; the text
  // screen comes back when graphics is left.
  int StartGraphics();
  void LeaveGraphics();

  // Shows the text screen (or the graphics screen while it is on) now.
  void Present();
  // The program ends: restores the terminal and leaves the last text screen
  // in the shell. Idempotent; also run by the destructor.
  void Finish();

  // While on, a first SIGINT, SIGTERM or SIGHUP only raises a flag that
  // the program polls (the workbench stops after the current run); a
  // second one ends the program as usual.
  void CatchInterrupts(bool on);
  bool InterruptRequested() const;
  // The caught request was SIGTERM or SIGHUP: nobody is to be waited for.
  bool EndRequested() const;

  // A refusal's one line for scripts (standard error where the screen is
  // plain text; nothing on a terminal).
  void ReportLine(const std::string& line);

  TextDevice& text_device() { return *devices_.text; }

 private:
  // The next key without taking it: 0 when none is waiting, or
  // kKeyEndOfInput. With wait, blocks until there is one.
  int PeekKey(bool wait);
  int TakeKey();
  // A caught interrupt is waiting to end the current wait.
  bool Interrupted() const;
  void BeforeWait();

  Devices devices_;
  TextScreen screen_;
  Graphics graphics_;
  bool input_ended_ = false;
  bool finished_ = false;
  bool catch_interrupts_ = false;
  bool reading_line_ = false;  // text keys reach ReadLine as letters
};

}  // namespace tsp
