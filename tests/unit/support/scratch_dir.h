#pragma once
// A private folder for one test's files, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/file_text.h"

namespace tsp::scratch {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tsp-unit-XXXXXX").string();
    // Without its own folder a test would write into a shared one.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    dir_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& root() const { return dir_; }
  // The path of `name` inside the folder.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Writes `bytes` to `name` exactly; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteFile(Path(name), bytes);
    return Path(name);
  }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }

 private:
  std::filesystem::path dir_;
};

}  // namespace tsp::scratch
