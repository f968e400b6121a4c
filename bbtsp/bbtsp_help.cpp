#include "bbtsp/bbtsp_help.h"

namespace tsp {

std::vector<std::string> BbtspUsageLines() {
  return {"usage: bbtsp [LISTFILE SOLUTIONSFILE DATAFILE]",
          "  Solves a TSP of up to 50 nodes exactly by branch and bound.",
          "  Without names it asks for them; with them it asks nothing but a key."};
}

ProgramInfo BbtspInfo() {
  return {"bbtsp",
          {{}, {"--wait"}, false},
          BbtspUsageLines(),
          WithCommonOptions("bbtsp", {
              "A depth-first branch and bound on the cost matrix: row and column",
              "reduction for the lower bound, branching on the zero cell of largest",
              "penalty, the include branch before the exclude branch. The first upper",
              "bound is the cheapest tour of the solutions file, or 1, 2, ..., n.",
              "",
              "Files (asked for at prompts, or given in this order):",
              "  LISTFILE       the report, appended to when it exists",
              "  SOLUTIONSFILE  tours for the first bound; the optimal tour is added",
              "                 (the file is created when it does not exist)",
              "  DATAFILE       the distance matrix (.dis), 2 to 50 nodes",
              "",
              "Keys: before the search it waits at \"Press any key\": any key starts it.",
              "",
              "Options:",
              "  --wait     wait for a list or solutions file another run holds",
              "             (without it such a run is refused)",
          })};
}

}  // namespace tsp
