#pragma once
// The unit tests' side of a fuzz target: every file of its seed and
// regression folders handed to the target's function whole, each named in
// the failure it may cause.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace tsp {

// The number of files replayed; a folder that does not exist is skipped.
inline int ReplayFuzzInputs(std::initializer_list<std::filesystem::path> dirs,
                            void (*run)(const std::uint8_t*, std::size_t)) {
  int count = 0;
  for (const std::filesystem::path& dir : dirs) {
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().filename().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++count;
    }
  }
  return count;
}

}  // namespace tsp
