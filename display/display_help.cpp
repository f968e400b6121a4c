#include "display/display_help.h"

namespace tsp {

std::vector<std::string> DisplayUsageLines(const std::string& program) {
  return {"USE:  " + program + " file", "", "  example:  " + program + " test"};
}

ProgramInfo DisplayInfo(const std::string& program) {
  // The manual keeps its installed name whatever the command is called:
  // display(1) is another program's page.
  ProgramInfo info{program,
                   {{"--tour"}, {"--png", "--figure", "--svg", "--labels", "--all", "--force"}, false},
                   DisplayUsageLines(program),
                   WithCommonOptions("tsp-display", {
                       "Draws the tours of file.sol, one after another, over the points of",
                       "file.xy: in a window when there is a display, otherwise in the terminal",
                       "in braille characters.",
                       "",
                       "Files:",
                       "  file.xy    the node coordinates, up to 200 nodes",
                       "  file.sol   the tours, one per line",
                       "  file.dis   read by --figure when it is there: the problem's name and",
                       "             the cost of each tour",
                       "",
                       "Keys: Enter shows the next tour; ESC or q ends at once. Through a pipe",
                       "each line read shows the next tour.",
                       "",
                       "Options (pictures instead of the screen, no window and no waits; every",
                       "tour is checked first, one line of a permutation each):",
                       "  --png      the graphics screen of the k-th tour as file.k.png",
                       "  --figure   a figure of the k-th tour for a report as file.k.png:",
                       "             the nodes as dots, the tour as lines, one scale for both",
                       "             axes, a title with the problem, the tour and its cost",
                       "  --svg      with --figure: file.k.svg beside each PNG",
                       "  --labels   with --figure: the node numbers beside the dots",
                       "  --tour K   only tour K; K-L for tours K to L, last for the last",
                       "  --all      every tour; without it a file of more than 20 tours",
                       "             gives tours 1 to 20 and its last one",
                       "  --force    replace pictures that exist (otherwise nothing is written)",
                   })};
  return info;
}

}  // namespace tsp
