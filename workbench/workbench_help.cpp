#include "workbench/workbench_help.h"

#include "workbench/batch_command.h"

namespace tsp {

namespace {

std::vector<std::string> Details(const std::string& program, const std::string& move, bool starts_on_window) {
  std::vector<std::string> d = {
      "Local search for the travelling salesman problem: run after run a start",
      "tour (the next tour of the solutions file, or a random shuffle) is",
      "improved by best-improvement " + move + " moves until no move gains; every",
      "run that ties or beats the best so far is logged, and added to the",
      "solutions file while start tours are random. The ten best runs are kept",
      "on the TOP TEN board.",
      "",
      "Files (asked for at prompts, or given in this order):",
      "  listfile   the report, appended to when it exists",
      "  solfile    start tours while it lasts; created, and filled with the",
      "             runs' tours, when it does not exist",
      "  datafile   the distance matrix (.dis), up to 100 nodes",
      "  xyfile     the node coordinates (.xy) for the pictures",
      "",
      "Keys between runs:",
      "  SPACE      the next run, then wait again",
      "  a letter   runs follow each other without waiting",
      "  G          switch between the TOP TEN board and the picture",
      "  ESC        stop after this run and write the report (Ctrl-C as well)",
      "Then any key at \"B Y E\" ends the program (through a pipe, a line);",
      "closing the window ends it at once. Continuous runs on a small problem",
      "log nearly every run, as each ties the best: step with SPACE there.",
      "",
      "It starts on the " + std::string(starts_on_window ? "picture" : "TOP TEN board") +
          ". The picture goes to a window when there is a",
      "display, otherwise into the terminal in braille characters.",
      "",
      "Options (in front of the names):",
      "  --seed S        seed the random start tours (0 to 2^64 - 1)",
      "  --runs N        N runs at full speed, no screen, no waits; the four",
      "                  names are required",
      "  --threads K     spread a batch over K threads (default: every core)",
      "  --csv FILE      a batch's runs, one row each",
      "  --plot FILE.png a picture of a batch's results (drawn by gnuplot)",
      "  --optimum C     the known optimum: a line in the plot, and the gaps of",
      "                  the best and the mean in the summary",
      "  --force         --csv and --plot may replace an existing file",
      "  --wait          wait for a list or solutions file another run holds",
      "                  (without it such a run is refused)",
      "  --help          this text",
      "  --version       the suite's version",
      "  --              ends the options: a name may then start with -",
      "",
      "See " + program + "(1) and tsp-suite(5).",
  };
  return d;
}

ProgramInfo WorkbenchInfo(const std::string& program, const std::string& move, bool starts_on_window) {
  return {program, WorkbenchOptions(), WorkbenchUsageLines(program), Details(program, move, starts_on_window)};
}

}  // namespace

OptionSet WorkbenchOptions() {
  return {{"--runs", "--seed", "--threads", "--csv", "--plot", "--optimum"}, {"--force", "--wait"}, false};
}

std::vector<std::string> WorkbenchNamesUsageLines(const std::string& program) {
  return {"USE:  " + program + " [listfile solfile datafile xyfile]", "",
          "  example:  " + program + " test.lst test.sol test.dis test.xy"};
}

std::vector<std::string> WorkbenchUsageLines(const std::string& program) {
  std::vector<std::string> lines = WorkbenchNamesUsageLines(program);
  for (const std::string& line : OptionsUsageLines(program)) lines.push_back(line);
  return lines;
}

ProgramInfo Opt3Info() { return WorkbenchInfo("opt3", "3-OPT", true); }
ProgramInfo Opt2Info() { return WorkbenchInfo("opt2", "2-OPT", false); }

}  // namespace tsp
