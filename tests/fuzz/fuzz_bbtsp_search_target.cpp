// bbtsp's search fuzz target.
#include "fuzz_bbtsp_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tsp::FuzzBbtspSearch(data, size);
  return 0;
}
