#pragma once
// Tiny fixture files in a private directory, screen text unwrapped, and
// the exit code of code that ends the program.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/program_exit.h"
#include "support/scratch_dir.h"

namespace tsp::scratch {

// Screen text with the row ends taken out, for one message that wraps
// because it names a long scratch path.
inline std::string Unwrapped(std::string text) {
  std::erase(text, '\n');
  return text;
}

// Runs `f`; the exit code when it ends the program, nothing when it returns.
template <class F>
std::optional<int> ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const ProgramExit& e) {
    return e.code;
  }
  return std::nullopt;
}

}  // namespace tsp::scratch
