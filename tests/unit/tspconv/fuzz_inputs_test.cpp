// The TSPLIB fuzz target's seeds and every input that once failed it,
// through the same calls, in the sanitized test build.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_replay.h"
#include "tests/fuzz/fuzz_tsplib.h"

namespace tsp {
namespace {

TEST(TspconvFuzzInputs, SeedsAndFormerFindingsReadCleanly) {
  const std::filesystem::path fuzz = TSP_FUZZ_DIR;
  EXPECT_GT(ReplayFuzzInputs({std::filesystem::path(TSP_EXAMPLES_DIR) / "tsplib", fuzz / "seeds/tsplib",
                              fuzz / "regressions/fuzz_tsplib"},
                             FuzzTsplib),
            10);
}

}  // namespace
}  // namespace tsp
