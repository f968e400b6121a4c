#pragma once
// Ending a program early with a given exit code: thrown, so that files are
// closed and the terminal restored on the way out to main.
namespace tsp {

// Refused input, after its message.
inline constexpr int kExitRefused = 1;
// A wrong argument count, an unknown option or a bad option value.
inline constexpr int kExitUsage = 2;

struct ProgramExit {
  int code;
};

[[noreturn]] inline void EndProgram(int code) { throw ProgramExit{code}; }

}  // namespace tsp
