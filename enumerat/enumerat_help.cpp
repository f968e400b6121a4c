#include "enumerat/enumerat_help.h"

namespace tsp {

std::vector<std::string> EnumeratUsageLines() {
  return {"USE:  enumerat file_lst file_dis file_sol", "", "  example:  enumerat test test test"};
}

ProgramInfo EnumeratInfo() {
  return {"enumerat",
          {{}, {"--wait"}, false},
          EnumeratUsageLines(),
          WithCommonOptions("enumerat", {
              "Solves a small TSP (up to 20 nodes) exactly by costing every tour",
              "through node 1; the cheapest is the result.",
              "",
              "Files: without arguments the three names are asked for; with three",
              "base names they are the first with .lst, the second with .dis and the",
              "third with .sol.",
              "  file_lst   the report, created anew (up to 7 nodes every tour is listed)",
              "  file_dis   the distance matrix, 1 to 20 nodes",
              "  file_sol   the optimal tour, created anew",
              "",
              "Keys: after the matrix it waits at \"Press any key\": any key starts it.",
              "",
              "Options:",
              "  --wait     wait for a list or solutions file another run holds",
              "             (without it such a run is refused)",
          })};
}

}  // namespace tsp
