// The TSPLIB fuzz target's seeds and every input that once failed it,
// through the same calls, in the sanitized test build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "tests/fuzz/fuzz_tsplib.h"

namespace tsp {
namespace {

namespace fs = std::filesystem;

TEST(TspconvFuzzInputs, SeedsAndFormerFindingsReadCleanly) {
  std::vector<fs::path> inputs;
  for (const fs::path& dir : {fs::path(TSP_EXAMPLES_DIR) / "tsplib", fs::path(TSP_FUZZ_DIR) / "seeds/tsplib",
                              fs::path(TSP_FUZZ_DIR) / "regressions/fuzz_tsplib"}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) inputs.push_back(entry.path());
  }
  ASSERT_GT(inputs.size(), 10u);
  for (const fs::path& p : inputs) {
    SCOPED_TRACE(p.filename().string());
    const std::string bytes = scratch::ReadFile(p);
    FuzzTsplib(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace
}  // namespace tsp
