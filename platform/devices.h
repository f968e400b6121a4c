#pragma once
// The narrow interfaces behind the platform: one per device, each with a
// real backend and a test backend.
#include <cstdint>
#include <functional>
#include <string>

namespace tsp {

class TextScreen;
class Framebuffer;

// Shows the text screen model somewhere (a terminal, plain text, nowhere).
class TextDevice {
 public:
  virtual ~TextDevice() = default;
  // Called once with the screen the device will show, so it can watch the
  // writes (a terminal redraws at its own pace while the program writes).
  virtual void Attach(TextScreen& screen) { (void)screen; }
  // Shows the model now if it changed since the last call.
  virtual void Show(const TextScreen& screen) = 0;
  // Called before the program waits for the keyboard.
  virtual void BeforeWait(const TextScreen& screen) { Show(screen); }
  // The program ends: restore the terminal and leave the last screen in
  // the shell. Safe to call more than once.
  virtual void Finish(const TextScreen& screen) = 0;
  // A refusal as one unwrapped line for scripts, where the screen is
  // printed as plain text (a pipe, a batch): to standard error. A terminal
  // shows it on the screen alone.
  virtual void ReportLine(const std::string& line) { (void)line; }
};

// A source of keys. Poll never blocks; Wait blocks until a key arrives or
// the input ends.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key if one is waiting, without taking it; 0 when none is, and
  // kKeyEndOfInput when the input has ended.
  virtual int Peek() = 0;
  // Takes the next key, waiting for it; kKeyEndOfInput when the input ended.
  virtual int Take() = 0;
  // Waits at most `ms` milliseconds (forever when ms < 0) for a key, so a
  // caller can pump the window while it waits. True when Peek would give a
  // key or the end of input.
  virtual bool WaitFor(int ms) = 0;
};

// Time as the programs see it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(int ms) = 0;
  // Sleeps `ms` milliseconds as one pause, calling `pump` every few
  // milliseconds meanwhile so that a window keeps answering.
  virtual void SleepPumping(int ms, const std::function<void()>& pump) {
    (void)pump;
    Sleep(ms);
  }
  // Called now and then during long work on the program's own thread, so
  // that what shares the thread keeps going: a web page's keys and drawing.
  // Nothing to do where the program has the machine to itself.
  virtual void Yield() {}
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
};

}  // namespace tsp
