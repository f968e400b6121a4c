#pragma once
// Ending a program early with a given exit code: thrown, so that files are
// closed and the terminal restored on the way out to main.
namespace tsp {

struct ProgramExit {
  int code;
};

[[noreturn]] inline void EndProgram(int code) { throw ProgramExit{code}; }

}  // namespace tsp
