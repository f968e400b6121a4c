// An 8-column counter rewritten at one place on the screen, as the
// enumeration does for every tour: on the model alone, with the terminal
// backend throttled as the programs use it, and with a plain backend that
// redraws the terminal after every write (the reference).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/terminal_ncurses.h"
#include "platform/text_screen.h"

namespace {

// A pseudo-terminal whose other end is read and thrown away, as fast as a
// terminal emulator would take it.
class DrainedTerminal {
 public:
  DrainedTerminal() {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("TERM", "xterm-256color", 0);
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = std::fopen(ptsname(master_), "r+");
    if (slave_ == nullptr) throw std::runtime_error("no pty slave");
    drain_ = std::thread([fd = master_] {
      char buffer[65536];
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
    });
    terminal_ = tsp::CursesTerminal::Open(slave_, slave_);
    if (terminal_ == nullptr) throw std::runtime_error("ncurses cannot drive the pty");
  }
  ~DrainedTerminal() {
    terminal_.reset();
    std::fclose(slave_);
    close(master_);
    drain_.join();
  }
  tsp::CursesTerminal& terminal() { return *terminal_; }

 private:
  int master_ = -1;
  FILE* slave_ = nullptr;
  std::thread drain_;
  std::shared_ptr<tsp::CursesTerminal> terminal_;
};

void WriteCounter(tsp::TextScreen& screen, std::int64_t i) {
  screen.GotoXY(30, 12);
  screen.WriteInt(i, 8);
}

void BM_CounterOnModel(benchmark::State& state) {
  tsp::TextScreen screen;
  std::int64_t i = 0;
  for (auto _ : state) WriteCounter(screen, ++i);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CounterOnModel);

void BM_CounterOnThrottledTerminal(benchmark::State& state) {
  DrainedTerminal pty;
  tsp::TextScreen screen;
  pty.terminal().Attach(screen);
  std::int64_t i = 0;
  for (auto _ : state) WriteCounter(screen, ++i);
  pty.terminal().ShowText(true);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CounterOnThrottledTerminal);

void BM_CounterOnTerminalRedrawnEveryWrite(benchmark::State& state) {
  DrainedTerminal pty;
  tsp::TextScreen screen;
  pty.terminal().Attach(screen);
  screen.SetObserver(nullptr);
  std::int64_t i = 0;
  for (auto _ : state) {
    WriteCounter(screen, ++i);
    pty.terminal().ShowText(true);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CounterOnTerminalRedrawnEveryWrite);

}  // namespace
