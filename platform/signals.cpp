#include "platform/signals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>

namespace tsp {

namespace {

// Signal handlers can reach nothing but globals, so the registry is one.
constexpr int kMaxGuards = 4;
std::array<std::atomic<ExitGuard*>, kMaxGuards> g_guards{};
std::atomic<bool> g_installed{false};
volatile sig_atomic_t g_catching = 0;
volatile sig_atomic_t g_interrupt = 0;
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_restoring = 0;
std::terminate_handler g_previous_terminate = nullptr;

// SIGPIPE too: output piped into a reader that quit must not leave the
// keyboard's terminal raw.
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGPIPE};
// What each signal did before, given back when it ends the program (so a
// sanitizer's crash report still comes).
std::array<struct sigaction, NSIG> g_previous{};

template <typename F>
void ForEachGuard(F f) {
  for (int i = kMaxGuards - 1; i >= 0; --i) {
    if (ExitGuard* g = g_guards[i].exchange(nullptr)) f(*g);
  }
}

void OnSignal(int sig) {
  if ((sig == SIGINT || sig == SIGTERM || sig == SIGHUP) && g_catching && !g_interrupt) {
    if (sig != SIGINT) g_end_signal = sig;
    g_interrupt = 1;
    return;
  }
  // A closed terminal hangs up twice (the terminal, then its shell's end):
  // one event, not a second request.
  if (sig == SIGHUP && g_catching && g_end_signal == SIGHUP) return;
  if (!g_restoring) {
    g_restoring = 1;
    ForEachGuard([sig](ExitGuard& g) { g.RestoreFromSignal(sig); });
  }
  // Die of the same signal, so the parent sees the true exit status.
  sigaction(sig, &g_previous[sig], nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void RestoreAll() {
  if (g_restoring) return;
  g_restoring = 1;
  ForEachGuard([](ExitGuard& g) { g.RestoreAtExit(); });
  g_restoring = 0;
}

void OnTerminate() {
  RestoreAll();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) {
    sigaction(sig, nullptr, &g_previous[sig]);
    // A signal ignored from the start (nohup, a background job) stays so.
    if (g_previous[sig].sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  std::atexit(RestoreAll);
  g_previous_terminate = std::set_terminate(OnTerminate);
}

}  // namespace

void InstallExitHandlers() {
  if (!g_installed.exchange(true)) InstallHandlers();
}

bool AddExitGuard(ExitGuard* guard) {
  InstallExitHandlers();
  for (auto& slot : g_guards) {
    ExitGuard* expected = nullptr;
    if (slot.compare_exchange_strong(expected, guard)) return true;
  }
  return false;
}

void RemoveExitGuard(ExitGuard* guard) {
  for (auto& slot : g_guards) {
    ExitGuard* expected = guard;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

void SetInterruptCatching(bool on) {
  InstallExitHandlers();
  if (on && !g_catching) {
    g_interrupt = 0;
    g_end_signal = 0;
  }
  g_catching = on ? 1 : 0;
}

bool InterruptRequested() { return g_interrupt != 0; }

bool InterruptCatching() { return g_catching != 0; }

int EndSignalRequested() { return g_end_signal; }

void EndBySignal(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  std::_Exit(128 + sig);
}

}  // namespace tsp
