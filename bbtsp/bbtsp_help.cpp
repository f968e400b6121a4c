#include "bbtsp/bbtsp_help.h"

namespace tsp {

std::vector<std::string> BbtspUsageLines() {
  return {"usage: bbtsp [LISTFILE SOLUTIONSFILE DATAFILE]",
          "  Solves a TSP of up to 50 nodes exactly by branch and bound.",
          "  Without names it asks for them; with them it asks nothing but a key."};
}

ProgramInfo BbtspInfo() {
  return {"bbtsp",
          {{"--bound"}, {"--wait"}, false},
          BbtspUsageLines(),
          WithCommonOptions("bbtsp", {
              "A depth-first branch and bound on the cost matrix: row and column",
              "reduction for the lower bound, branching on the zero cell of largest",
              "penalty, the include branch before the exclude branch. The first upper",
              "bound is the cheapest tour of the solutions file, or 1, 2, ..., n.",
              "",
              "With --bound 1tree (symmetric matrices, up to 100 nodes) the lower",
              "bound is instead the cheapest 1-tree (a spanning tree of nodes 2..n",
              "plus two edges at node 1) under node penalties raised by subgradient",
              "steps, and the search branches on edges, excluding one before",
              "including it. A tour is a 1-tree of degrees all 2, so on symmetric",
              "problems this bound lies far closer to the optimum than the reduction.",
              "Its first upper bound is the cheaper of the solutions file's tour and",
              "a tour of its own (2-opt and or-opt moves); edges that the root's",
              "bound shows on no cheaper tour are left out of the whole search.",
              "",
              "Files (asked for at prompts, or given in this order):",
              "  LISTFILE       the report, appended to when it exists",
              "  SOLUTIONSFILE  tours for the first bound; the optimal tour is added",
              "                 (the file is created when it does not exist)",
              "  DATAFILE       the distance matrix (.dis), 2 to 50 nodes (100 with",
              "                 --bound 1tree)",
              "",
              "Keys: before the search it waits at \"Press any key\": any key starts it.",
              "",
              "Options:",
              "  --bound 1tree  the 1-tree bound instead of the reduction",
              "  --wait     wait for a list or solutions file another run holds",
              "             (without it such a run is refused)",
          })};
}

}  // namespace tsp
