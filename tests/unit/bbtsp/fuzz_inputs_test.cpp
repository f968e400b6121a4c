// The search fuzz target's seeds and every input that once failed it,
// through the same calls, in the sanitized test build.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_bbtsp_search.h"
#include "tests/fuzz/fuzz_replay.h"

namespace tsp {
namespace {

TEST(BbtspFuzzInputs, SeedsAndFormerFindingsSearchAlike) {
  const std::filesystem::path root = TSP_FUZZ_DIR;
  EXPECT_GT(ReplayFuzzInputs({root / "seeds/matrix", root / "regressions/fuzz_bbtsp_search"}, FuzzBbtspSearch), 0);
}

}  // namespace
}  // namespace tsp
