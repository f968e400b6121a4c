// Every seed of the fuzz targets and every input that once failed one,
// through the same reader calls, in the sanitized test build: a mended
// finding stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "tests/fuzz/fuzz_readers.h"

namespace tsp {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (fs::is_directory(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  }
  return files;
}

TEST(FuzzInputs, SeedsAndFormerFindingsReadCleanly) {
  const fs::path root = TSP_FUZZ_DIR;
  for (const FuzzReader& reader : kFuzzReaders) {
    std::vector<fs::path> inputs = FilesIn(root / "seeds" / reader.kind);
    ASSERT_FALSE(inputs.empty()) << reader.kind;
    for (const fs::path& p : FilesIn(root / "regressions" / reader.target)) inputs.push_back(p);
    for (const fs::path& p : inputs) {
      SCOPED_TRACE(std::string(reader.target) + " " + p.filename().string());
      const std::string bytes = scratch::ReadFile(p);
      reader.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
  }
}

}  // namespace
}  // namespace tsp
