#include "scatter/scatter_help.h"

namespace tsp {

std::vector<std::string> ScatterUsageLines() {
  return {"USE:  scatter file #nodes range", "", "  example:  scatter test 10 1000"};
}

ProgramInfo ScatterInfo() {
  return {"scatter",
          {{"--seed"}, {}, false},
          ScatterUsageLines(),
          WithCommonOptions("scatter", {
              "Writes file.xy with #nodes random points (0 to 255) in the square from",
              "0 to range (1 to 32767) on both axes; the coordinates are whole",
              "numbers. Every argument is checked before the file is written; then",
              "it says what it wrote: \"wrote test.xy: 10 nodes in 0..1000\".",
              "",
              "Files:",
              "  file.xy    created anew: #nodes in 5 columns and range in 8, then x",
              "             and y of each point in 6 columns",
              "",
              "Options (in front of the arguments):",
              "  --seed S   seed the random numbers (0 to 2^64 - 1); otherwise the clock",
          })};
}

}  // namespace tsp
