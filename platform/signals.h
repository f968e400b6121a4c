#pragma once
// The terminal is put back on every way out: a signal that ends the
// program, a crash, exit() and std::terminate.
namespace tsp {

// Something to undo on the way out.
class ExitGuard {
 public:
  virtual ~ExitGuard() = default;
  // Called from a signal handler, so it may use async-signal-safe calls
  // only. `sig` is the signal that ends the program.
  virtual void RestoreFromSignal(int sig) noexcept = 0;
  // Called at exit() or std::terminate when the guard is still registered.
  virtual void RestoreAtExit() noexcept = 0;
};

// Installs the handlers below now; call it before a library that would
// put in its own (ncurses does for INT and TERM, and exits with 1). Safe to
// call more than once.
void InstallExitHandlers();

// Registers a guard; the handlers for INT, TERM, HUP, QUIT, SEGV, ABRT and
// PIPE, the atexit hook and the terminate handler are installed on the
// first call. Each guard runs at most once. Returns false when all slots
// are taken.
bool AddExitGuard(ExitGuard* guard);
// Unregisters a guard (its owner has restored the terminal itself).
void RemoveExitGuard(ExitGuard* guard);

// While on, a first SIGINT, SIGTERM or SIGHUP only sets the flag below; a
// second one ends the program as usual (but not a repeated SIGHUP: a
// closed terminal sends two). Turning it on clears the flag.
void SetInterruptCatching(bool on);
bool InterruptRequested();
// Interrupts are being caught: a first one only sets the flag above.
bool InterruptCatching();
// The caught SIGTERM or SIGHUP, 0 when none came: the program is asked to
// end, not only to stop its work, so it waits for nobody on the way out.
int EndSignalRequested();
// Ends the process by `sig` with its default action, so the parent sees
// how it ended; for after the program has restored everything itself.
[[noreturn]] void EndBySignal(int sig);

}  // namespace tsp
