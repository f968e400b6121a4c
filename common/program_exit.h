#pragma once
// Ending a program early with a given exit code: thrown, so that files are
// closed and the terminal restored on the way out to main.
#include <string>

namespace tsp {

// Exit codes a script can tell apart: refused input (a bad tour, too many
// nodes, two roles on one file, ...) and a command line that is wrong (an
// argument count, an unknown option, a bad option value). A runtime error
// ends with its own number, a normal end with 0.
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct ProgramExit {
  int code;
};

[[noreturn]] inline void EndProgram(int code) { throw ProgramExit{code}; }

// A command line the program does not take: the one line that says why
// goes to standard error, and the program ends with kExitUsage.
struct UsageError {
  std::string line;
};

[[noreturn]] inline void EndWithUsageError(std::string line) { throw UsageError{std::move(line)}; }

// Refused input met inside a reader, which has no screen to say it on:
// the program's main refuses it the way Refuse does.
struct RefusedInput {
  std::string message;
};

[[noreturn]] inline void RefuseInput(std::string message) { throw RefusedInput{std::move(message)}; }

}  // namespace tsp
