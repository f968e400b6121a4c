#include "platform/platform.h"

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoding.h"
#include "platform/keys.h"
#include "platform/signals.h"

namespace tsp {

Platform::Platform(Devices devices) : devices_(std::move(devices)), graphics_(std::move(devices_.graphics)) {
  devices_.text->Attach(screen_);
}

Platform::~Platform() { Finish(); }

int Platform::PeekKey(bool wait) {
  for (;;) {
    graphics_.Pump();
    const bool from_window = !devices_.window_keys->empty();
    int k = from_window ? devices_.window_keys->front() : devices_.keys->Peek();
    if (k == kKeyEndOfInput) input_ended_ = true;
    if (IsTextKey(k) && !reading_line_) {
      // A key read sees the code page's byte; a letter it lacks is no key.
      k = UnicodeToCp437(TextKeyCode(k));
      if (k == 0) {
        if (from_window) {
          devices_.window_keys->pop_front();
        } else {
          devices_.keys->Take();
        }
        continue;
      }
    }
    if (from_window || k != 0 || !wait) return k;
    if (Interrupted()) return kKeyInterrupted;
    // With a window open, wake up regularly so it keeps answering; while
    // interrupts are caught, so that one ends the wait.
    devices_.keys->WaitFor(graphics_.active() ? 10 : catch_interrupts_ ? 50 : -1);
  }
}

int Platform::TakeKey() {
  int k = PeekKey(true);
  if (!devices_.window_keys->empty()) {
    devices_.window_keys->pop_front();
    return k;
  }
  if (k == kKeyEndOfInput || k == kKeyInterrupted) return k;
  devices_.keys->Take();
  return k;
}

void Platform::BeforeWait() {
  devices_.text->BeforeWait(screen_);
  graphics_.Present();
}

bool Platform::KeyPressed() { return input_ended_ || PeekKey(false) != 0; }

void Platform::WaitForKey() {
  if (input_ended_) return;
  BeforeWait();
  PeekKey(true);
}

int Platform::ReadKey() {
  if (input_ended_) return kKeyEscape;
  BeforeWait();
  int k = TakeKey();
  return k == kKeyEndOfInput || k == kKeyInterrupted ? kKeyEscape : k;
}

void Platform::WaitForAnyKey() {
  if (devices_.keys_typed) {
    // The screen goes on as after the line that Enter ends.
    ReadKey();
    screen_.LineEnd();
  } else {
    ReadLine(0);
  }
}

std::string Platform::ReadLine(std::size_t keep, LineEcho echo) {
  BeforeWait();
  std::string typed;
  // The bytes of each typed character, so Backspace takes a whole letter,
  // and whether it is shown.
  std::vector<std::size_t> lengths;
  std::vector<bool> shown;
  auto show = [&](std::uint8_t byte) {
    const bool fits = echo == LineEcho::Wrapping || screen_.cursor_column() < TextScreen::kColumns;
    if (fits) screen_.WriteChar(byte);
    shown.push_back(fits);
    // The echo is drawn, but it is no new wait: plain output prints once
    // per line read.
    devices_.text->Show(screen_);
  };
  reading_line_ = true;
  while (!input_ended_) {
    int k = TakeKey();
    if (k == kKeyInterrupted) break;
    if (k == kKeyEndOfInput) {
      // A last line without its Enter still ends like one.
      if (!typed.empty()) screen_.LineEnd();
      break;
    }
    if (k == kKeyEnter || k == '\n') {
      screen_.LineEnd();
      break;
    }
    if (k == kKeyBackspace || k == 127) {
      if (typed.empty()) continue;
      typed.resize(typed.size() - lengths.back());
      lengths.pop_back();
      const bool was_shown = shown.back();
      shown.pop_back();
      if (!was_shown) continue;
      int col = screen_.cursor_column();
      int row = screen_.cursor_row();
      if (col > 1) {
        --col;
      } else if (row > 1) {
        col = TextScreen::kColumns;
        --row;
      }
      screen_.GotoXY(col, row);
      screen_.WriteChar(' ');
      screen_.GotoXY(col, row);
      devices_.text->Show(screen_);
      continue;
    }
    if (IsTextKey(k)) {
      // Kept as UTF-8, shown as well as the code page allows.
      const std::size_t before = typed.size();
      AppendUtf8(typed, TextKeyCode(k));
      lengths.push_back(typed.size() - before);
      const int cp437 = UnicodeToCp437(TextKeyCode(k));
      show(static_cast<std::uint8_t>(cp437 != 0 ? cp437 : '?'));
      continue;
    }
    if (k < kKeySpace || k >= kKeySpecial) continue;
    typed.push_back(static_cast<char>(k));
    lengths.push_back(1);
    show(static_cast<std::uint8_t>(k));
  }
  reading_line_ = false;
  if (lengths.size() > keep) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < keep; ++i) bytes += lengths[i];
    typed.resize(bytes);
  }
  return typed;
}

// A pause is no wait for the keyboard: the terminal is brought up to date
// but plain output prints nothing, or an animation would print every step.
void Platform::Pause(int ms) {
  Present();
  devices_.clock->SleepPumping(ms, [this] { graphics_.Pump(); });
}

void Platform::ReportLine(const std::string& line) { devices_.text->ReportLine(line); }

void Platform::SetCursorShape(int start, int end) { screen_.SetCursorShape(start, end); }

int Platform::StartGraphics() { return graphics_.Start(); }

void Platform::LeaveGraphics() {
  graphics_.Leave();
  devices_.text->Show(screen_);
}

void Platform::Present() {
  devices_.text->Show(screen_);
  graphics_.Present();
}

void Platform::CatchInterrupts(bool on) {
  catch_interrupts_ = on;
  SetInterruptCatching(on);
}

bool Platform::Interrupted() const { return catch_interrupts_ && tsp::InterruptRequested(); }

bool Platform::InterruptRequested() const { return tsp::InterruptRequested(); }

bool Platform::EndRequested() const { return tsp::EndSignalRequested() != 0; }

void Platform::Finish() {
  if (finished_) return;
  finished_ = true;
  graphics_.Leave();
  devices_.text->Finish(screen_);
}

}  // namespace tsp
