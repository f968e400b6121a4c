// Whole program runs of opt3 and opt2 in-process: scripted keys, the
// recording clock, and the list and solutions files read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/program_exit.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_main.h"
#include "workbench/workbench_help.h"
#include "common/solutions_file.h"
#include "common/tour.h"
#include "platform/framebuffer.h"
#include "platform/number_format.h"
#include "platform/test_backend.h"
#include "tests/unit/common/scratch_files.h"
#include "workbench/variant.h"
#include "workbench/workbench_program.h"
#include "workbench_test_support.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

using Lines = std::vector<std::string>;

// Six nodes on a circle: sides 400, short diagonals 693, long ones 800. In
// convex position every local optimum of either step is the circle, 2400.
DistanceMatrix Hexagon() {
  DistanceMatrix m(100);
  const int by_steps[] = {0, 400, 693, 800};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      int d = std::abs(i - j);
      m(i, j) = by_steps[std::min(d, 6 - d)];
    }
  return m;
}

const char* const kHexagonXy =
    "    6    1000\r\n   900    500\r\n   700    846\r\n   300    846\r\n   100    500\r\n   300    154\r\n"
    "   700    154\r\n";

const std::string kCircle = "  1  2  3  4  5  6";
const std::string kCircleBack = "  1  6  5  4  3  2";

struct Session {
  explicit Session(const std::string& solutions = "", bool with_solutions = false) {
    scratch::WriteFile(data, DataFileText("hexagon", Hexagon(), 6));
    scratch::WriteFile(xy, kHexagonXy);
    if (with_solutions) scratch::WriteFile(sol, solutions);
  }
  // Runs the program with the four names as arguments and `keys` typed
  // ahead; the input ends after them (a closed keyboard reads ESC).
  int Run(const WorkbenchVariant& v, const std::string& keys, std::uint64_t seed = 7) {
    tp.Type(keys);
    return RunOn(tp.platform(), v, seed);
  }
  // Through the program frame, so refused input ends with its exit code.
  int RunOn(Platform& platform, const WorkbenchVariant& v, std::uint64_t seed = 7) {
    return RunProgramOn(platform, Opt3Info(), {list, sol, data, xy},
                        [&](Platform& p, const CommandLine& line) { return RunWorkbench(p, line.args, v, seed); });
  }
  // Every run ends on the circle and so is logged: one tour line per run.
  int LoggedRuns() const {
    int runs = 0;
    for (const std::string& line : RunLines()) runs += line.empty() ? 0 : 1;
    return runs;
  }
  Lines ListLines() const { return ReadLinesCp437(list); }
  // The list lines after the MATRIX block, up to the TOP TEN box.
  Lines RunLines() const {
    Lines all = ListLines();
    Lines runs;
    std::size_t i = 0;
    while (i < all.size() && all[i] != "MATRIX") ++i;
    for (i += 2; i < all.size() && !all[i].empty(); ++i) {
    }  // the matrix rows
    for (; i < all.size() && all[i] != "\f"; ++i) runs.push_back(all[i]);
    return runs;
  }

  scratch::ScratchDir dir;
  TestPlatform tp;
  std::string list = dir.Path("hexagon.lst"), sol = dir.Path("hexagon.sol"), data = dir.Path("hexagon.dis"),
              xy = dir.Path("hexagon.xy");
};

std::string TourLine(int run, int cost, const std::string& tour) {
  return FormatInt(run, 8) + FormatInt(cost, 9) + " > " + tour;
}

// The last line of the report.
std::string BestLine(int cost, const std::string& tour) { return std::string(8, ' ') + FormatInt(cost, 9) + " > " + tour; }

bool IsCircle(const std::string& tour) { return tour == kCircle || tour == kCircleBack; }

// The tour part of a tour line.
std::string TourOf(const std::string& line) { return line.substr(line.find(" > ") + 3); }

TEST(WorkbenchRun, ListFileHeadAndReport) {
  Session s;
  ASSERT_EQ(s.Run(Opt3Variant(), "\x1b"), 0);
  const Lines expected_head = {
      " Local optimization - examples       ",
      " Traveling salesman problem / 3-OPT  ",
      " Restarts improved one move at a time",
      "",
      "list file        = " + s.list,
      "solutions file   = " + s.sol,
      "data file        = " + s.data,
      "TSP problem      = hexagon",
      "number of nodes  =     6",
      "",
      "xy file          = " + s.xy,
      "   900   500     576   237",
      "   700   846     449    73",
      "   300   846     195    73",
      "   100   500      68   237",
      "   300   154     195   401",
      "   700   154     449   401",
      "",
      "MATRIX",
      "",
      "   X  400  693  800  693  400 ",
      " 400    X  400  693  800  693 ",
      " 693  400    X  400  693  800 ",
      " 800  693  400    X  400  693 ",
      " 693  800  693  400    X  400 ",
      " 400  693  800  693  400    X ",
  };
  Lines lines = s.ListLines();
  ASSERT_GE(lines.size(), expected_head.size() + 3);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + expected_head.size()), expected_head);
  // ESC typed ahead: exactly one run, then the report.
  Lines runs = s.RunLines();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], "");
  EXPECT_TRUE(IsCircle(TourOf(runs[1]))) << runs[1];
  EXPECT_EQ(runs[1].substr(0, 20), "       1     2400 > ");
  const Lines tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail[0], "╚═════════════════════════════════════╝");
  EXPECT_EQ(tail[1], "Shortest cycle: ");
  EXPECT_EQ(tail[2], "");
  EXPECT_EQ(tail[3], BestLine(2400, TourOf(runs[1])));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "║              1  │        2400.0000  ║"), lines.end());
  EXPECT_EQ(s.tp.screen().RowText(12), "                             B Y E");
  // Random starts: the run's tour went to the new solutions file.
  EXPECT_EQ(ReadLinesCp437(s.sol), Lines{TourOf(runs[1])});
}

TEST(WorkbenchRun, StartToursFromTheSolutionsFileThenTheSwitchRun) {
  const std::string tours = " 1  2  3  4  5  6\r\n 3  4  5  6  1  2\r\n 6  5  4  3  2  1\r\n 1  3  2  4  5  6\r\n";
  for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
    SCOPED_TRACE(v->program);
    Session s(tours, true);
    ASSERT_EQ(s.Run(*v, "abcde"), 0);  // five keys: six runs, one per pass
    Lines runs = s.RunLines();
    ASSERT_EQ(runs.size(), 12u);
    EXPECT_EQ(runs[1], TourLine(1, 2400, kCircle));
    EXPECT_EQ(runs[3], TourLine(2, 2400, kCircle));    // rebuilt from node 1
    EXPECT_EQ(runs[5], TourLine(3, 2400, kCircleBack));
    for (int r = 4; r <= 6; ++r) {
      EXPECT_EQ(runs[2 * r - 1].substr(0, 20), TourLine(r, 2400, "").substr(0, 20));
      EXPECT_TRUE(IsCircle(TourOf(runs[2 * r - 1]))) << runs[2 * r - 1];
    }
    if (v == &Opt3Variant()) {
      // The switch run starts from run 4's final tour, unshuffled.
      EXPECT_EQ(TourOf(runs[9]), TourOf(runs[7]));
    }
    // From the switch run on, the runs' tours are added to the file.
    Lines sol = ReadLinesCp437(s.sol);
    Lines expected_sol = {" 1  2  3  4  5  6", " 3  4  5  6  1  2", " 6  5  4  3  2  1", " 1  3  2  4  5  6",
                          TourOf(runs[9]), TourOf(runs[11])};
    EXPECT_EQ(sol, expected_sol);
    Lines lines = s.ListLines();
    EXPECT_EQ(lines.back(), BestLine(2400, kCircle));
    EXPECT_EQ(lines[lines.size() - 4], "╚═════════════════════════════════════╝");
    // Equal results: the older run keeps the better place.
    for (int p = 1; p <= 6; ++p) {
      std::string row = "║" + FormatInt(p, 3) + " │" + FormatInt(p, 10) + "  │        2400.0000  ║";
      EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end()) << row;
    }
  }
}

TEST(WorkbenchRun, EmptySolutionsFileSwitchesInRunOne) {
  Session s("", true);
  ASSERT_EQ(s.Run(Opt3Variant(), "\x1b"), 0);
  // opt3's switch run starts from 1, 2, ..., n, which is already the circle.
  EXPECT_EQ(s.RunLines()[1], TourLine(1, 2400, kCircle));
  EXPECT_EQ(ReadLinesCp437(s.sol), Lines{kCircle});
}

TEST(WorkbenchRun, HundredRunsFillTheBoardAndWriteTheTotalsLine) {
  Session s;
  ASSERT_EQ(s.Run(Opt2Variant(), std::string(99, 'x')), 0);
  Lines runs = s.RunLines();
  // Every run ends on the circle, so every run is logged: 100 pairs of lines,
  // and after run 100's the totals line.
  ASSERT_EQ(runs.size(), 201u);
  EXPECT_EQ(runs[199].substr(0, 20), "     100     2400 > ");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(runs[200], m, std::regex(R"(     100 {2,}(\d+) {2,}(\d+))"))) << runs[200];
  ASSERT_EQ(runs[200].size(), 32u);
  long long moves = std::stoll(m[1]), total = std::stoll(m[2]);
  EXPECT_EQ(moves % 9, 0);  // 9 pairs per scan at n = 6
  EXPECT_EQ(total % 9, 0);
  EXPECT_GE(total, 100 * 9);
  // Runs 1..10 take the places (equal results keep their order), each after
  // one wait; later runs only replace the hidden slot 11, without a wait.
  EXPECT_EQ(s.tp.record().paused_ms, 10 * 500);
  Lines lines = s.ListLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "║ 10 │        10  │        2400.0000  ║"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "║            100  │        2400.0000  ║"), lines.end());
  EXPECT_EQ(lines[lines.size() - 4], "╚═════════════════════════════════════╝");
  EXPECT_EQ(lines[lines.size() - 3], "Shortest cycle");
}

// The rows of the mode tables: what the keys read between runs do. In a
// script 0 means that no key is waiting when the program looks.
TEST(WorkbenchRun, KeysBetweenRuns) {
  struct Case {
    const char* what;
    const WorkbenchVariant* variant;
    std::vector<int> script;
    int runs;
    int opens;  // graphics entered, beyond the start-up's measuring
  };
  const std::vector<Case> cases = {
      {"ESC typed ahead: one run", &Opt2Variant(), {27}, 1, 0},
      {"step mode waits after every run", &Opt2Variant(), {0, ' ', 0, 27}, 2, 0},
      {"a letter in step mode: runs follow without a key", &Opt2Variant(), {'x', 0, 0, 27}, 4, 0},
      {"continuous mode takes one key per pass", &Opt2Variant(), {'x', 'y', 300, 27}, 4, 0},
      {"SPACE in continuous mode waits in the same pass", &Opt2Variant(), {'x', ' ', 0, 0, 'y', 27}, 3, 0},
      {"G in step mode: one run at once, then a wait", &Opt2Variant(), {0, 'G', 0, 27}, 2, 1},
      {"g in continuous mode: one more run, then step mode", &Opt2Variant(), {'x', 'g', 0, 27}, 3, 1},
      {"opt3 starts in graphics; G to the board and back", &Opt3Variant(), {0, 'G', 0, 'g', 0, 27}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    ScriptPlatform sp(c.script);
    ASSERT_EQ(s.RunOn(sp.platform(), *c.variant), 0);
    EXPECT_EQ(s.LoggedRuns(), c.runs);
    EXPECT_EQ(sp.graphics_opens, c.opens + 1);
    EXPECT_FALSE(sp.platform().graphics().active());
  }
}

// A first SIGINT, SIGTERM or SIGHUP stops the loop after the current run,
// at full speed, and the report is still written. Only SIGINT then waits at
// "B Y E" for a line: after the other two nobody is there to type it.
TEST(WorkbenchRun, InterruptEndsTheLoopAfterTheRun) {
  struct Case {
    int sig;
    bool waits_at_bye;
  };
  for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, false}, Case{SIGHUP, false}}) {
    SCOPED_TRACE(c.sig);
    Session s;
    // opt3 starts in graphics and the signal comes in the first run's
    // pause, so the loop takes no key: the two letters are what a line
    // read at "B Y E" would take.
    ScriptPlatform sp({'a', 'b'});
    sp.on_pause = [&c](int pause) {
      if (pause == 0) std::raise(c.sig);
    };
    ASSERT_EQ(s.RunOn(sp.platform(), Opt3Variant()), 0);
    EXPECT_EQ(s.LoggedRuns(), 1);
    EXPECT_EQ(sp.snapshots.size(), 1u);  // the pauses after the request are skipped
    Lines lines = s.ListLines();
    EXPECT_EQ(lines[lines.size() - 3], "Shortest cycle: ");
    EXPECT_EQ(sp.keys_left(), c.waits_at_bye ? 0u : 2u);
    EXPECT_EQ(sp.platform().EndRequested(), !c.waits_at_bye);
    // Leave no request behind for the next case or test in this process.
    sp.platform().CatchInterrupts(true);
    sp.platform().CatchInterrupts(false);
    EXPECT_FALSE(sp.platform().InterruptRequested());
    EXPECT_FALSE(sp.platform().EndRequested());
  }
}

TEST(WorkbenchRun, GraphicsPausesOfARun) {
  // opt3 in the graphics display, one run from a circle tour that no move
  // improves: the start tour's 1000 ms, the run's 1000 ms. The board's wait
  // at place 1 belongs to the text display.
  Session s(" 1  2  3  4  5  6\r\n", true);
  ASSERT_EQ(s.Run(Opt3Variant(), "\x1b"), 0);
  EXPECT_EQ(s.tp.record().pauses, (std::vector<int>{1000, 1000}));
  // A start tour with one crossing: one move, 500 ms, before the run's end.
  Session t(" 1  3  2  4  5  6\r\n", true);
  ASSERT_EQ(t.Run(Opt3Variant(), "\x1b"), 0);
  EXPECT_EQ(t.tp.record().pauses, (std::vector<int>{1000, 500, 1000}));
  // Toggling the move's edges left the picture of the final tour: the frame
  // and the circle, as if drawn afresh.
  Framebuffer expected = FramePicture();
  const int sx[] = {0, 576, 449, 195, 68, 195, 449}, sy[] = {0, 237, 73, 73, 237, 401, 401};
  for (int v = 1; v <= 6; ++v) {
    int w = v % 6 + 1, lo = std::min(v, w), hi = std::max(v, w);
    expected.Line(sx[lo], sy[lo], sx[hi], sy[hi]);
  }
  EXPECT_TRUE(t.tp.platform().graphics().framebuffer().pixels() == expected.pixels());
}

TEST(WorkbenchRun, MalformedStartTourStopsWithItsFileAndLine) {
  struct Case {
    const char* what;
    const char* tours;
    const char* line;   // the line the message names
    int logged_runs;    // runs written to the list file before the stop
  };
  const Case cases[] = {
      {"node outside 1..n", " 1  2  3  4  5  6\r\n 1  2  3  4  5  7\r\n", "line 2", 1},
      {"node 0", " 0  1  2  3  4  5\r\n", "line 1", 0},
      {"repeated node", " 1  2  2  4  5  6\r\n", "line 1", 0},
      {"cut short by the end of the file", " 1  2  3  4  5  6\r\n 1  2  3\r\n", "line 2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(c.tours, true);
    EXPECT_EQ(s.Run(Opt3Variant(), "abc"), kExitRefused);
    std::string screen = s.tp.screen().PlainText();
    EXPECT_THAT(screen, HasSubstr(s.sol));
    EXPECT_THAT(screen, HasSubstr(c.line));
    const Lines all = s.ListLines();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.find(" > ") != l.npos; }),
              c.logged_runs);
    EXPECT_EQ(all.back().rfind("Bad tour in the solutions file: " + s.sol + ", " + c.line + ": ", 0), 0u);
    EXPECT_EQ(s.ListLines()[18], "MATRIX");
    EXPECT_EQ(scratch::ReadFile(s.sol), c.tours);  // the file is only read
  }
}

// Blank lines after the last tour (editors add them) are no tour: the runs
// go on from random starts as after any last tour.
TEST(WorkbenchRun, BlankLinesAfterTheLastTourAreNoTour) {
  Session s(" 1  2  3  4  5  6\r\n\r\n\r\n", true);
  ASSERT_EQ(s.Run(Opt3Variant(), "ab\x1b"), 0);
  EXPECT_EQ(s.LoggedRuns(), 3);
  EXPECT_EQ(s.ListLines().back().substr(0, 8), "        ");  // the report's best tour
}

TEST(WorkbenchRun, ArgumentCountOtherThanFourWritesUsage) {
  for (std::size_t count : {1u, 2u, 3u, 5u}) {
    TestPlatform tp;
    scratch::ScratchDir dir;
    std::vector<std::string> args(count, dir.Path("x"));
    EXPECT_EQ(RunWorkbench(tp.platform(), args, Opt3Variant(), 1), kExitUsage);
    EXPECT_EQ(tp.screen().RowText(1).rfind("USE:  opt3 ", 0), 0u) << tp.screen().PlainText();
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x")));
  }
}

TEST(WorkbenchRun, TypedNamesAndAnExistingListFile) {
  Session s;
  scratch::WriteFile(s.list, "old report\r\n\x1a");
  // A name is taken whole, however long: the first 40 letters name no file.
  const std::string long_sol = s.sol + std::string(40 - s.sol.size(), 'z') + "kept";
  s.tp.Type(s.list + "\n" + long_sol + "\n" + s.data + "\n" + s.xy + "\n\x1b");
  ASSERT_EQ(RunWorkbench(s.tp.platform(), {}, Opt2Variant(), 3), 0);
  Lines lines = s.ListLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "old report");
  EXPECT_EQ(lines[1], " Local optimization - examples       ");
  EXPECT_EQ(lines[2], " Traveling salesman problem / 2-OPT  ");
  EXPECT_EQ(lines[6], "solutions file   = " + long_sol);
  EXPECT_TRUE(std::filesystem::exists(long_sol));
  EXPECT_FALSE(std::filesystem::exists(long_sol.substr(0, 40)));
}

// An xy file of other nodes than the matrix would drop nodes out of every
// tour or give them costs of 0: refused, naming both files and counts.
TEST(WorkbenchRun, FilesOfOtherNodeCountsAreRefused) {
  struct Case {
    const char* what;
    std::string xy;
    std::string data;
    int xy_nodes;  // 0: the data file is refused first
  };
  const Case cases[] = {
      {"fewer xy nodes", XyFileText(4), DataFileText("hexagon", Hexagon(), 6), 4},
      {"more xy nodes", XyFileText(51), DataFileText("hexagon", Hexagon(), 6), 51},
      {"an empty data file", XyFileText(6), "", 0},
      {"a node count of 0", XyFileText(6), "none\r\n0\r\n", 0},
  };
  for (const Case& c : cases) {
    for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
      SCOPED_TRACE(testing::Message() << v->program << ": " << c.what);
      Session t;
      scratch::WriteFile(t.xy, c.xy);
      scratch::WriteFile(t.data, c.data);
      ASSERT_EQ(t.Run(*v, "\n"), kExitRefused);
      const std::string message =
          c.xy_nodes == 0 ? "Too few nodes; n = 0"
                          : "The xy file " + t.xy + " has " + std::to_string(c.xy_nodes) + " nodes, the data file " +
                                t.data + " 6";
      EXPECT_EQ(scratch::Unwrapped(t.tp.screen().PlainText()), message);
      EXPECT_EQ(t.ListLines().back(), message);
      EXPECT_FALSE(t.tp.platform().graphics().active());
      EXPECT_EQ(scratch::ReadFile(t.sol), "");  // created, but no run wrote to it
    }
  }
}

// Node counts without moves: every run keeps its start tour, nothing is read
// outside the tables.
TEST(WorkbenchRun, TinyNodeCounts) {
  struct Case {
    int n;
    const char* tour;  // opt3's switch run keeps 1, 2, ..., n
    int cost;
  };
  const Case cases[] = {{1, "  1", 0}, {2, "  1  2", 800}, {3, "  1  2  3", 1493}};
  for (const Case& c : cases) {
    for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
      SCOPED_TRACE(testing::Message() << v->program << " n " << c.n);
      Session s("", true);
      std::string xy = std::to_string(c.n) + " 1000\r\n";
      for (int i = 0; i < c.n; ++i) xy += "500 500\r\n";
      scratch::WriteFile(s.xy, xy);
      scratch::WriteFile(s.data, DataFileText("tiny", Hexagon(), c.n));
      ASSERT_EQ(s.Run(*v, "ab"), 0);
      ASSERT_EQ(s.LoggedRuns(), 3);
      Lines runs = s.RunLines();
      if (v == &Opt3Variant()) {
        EXPECT_EQ(runs[1], TourLine(1, c.cost, c.tour));
      }
      for (int r = 1; r <= 3; ++r) EXPECT_EQ(runs[2 * r - 1].substr(0, 17), TourLine(r, c.cost, "").substr(0, 17));
      EXPECT_EQ(s.ListLines().back(), BestLine(c.cost, TourOf(runs[1])));
    }
  }
}


// The numbers of a list line, split at blanks; the " > " is dropped.
std::vector<std::int64_t> NumbersOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::int64_t> numbers;
  for (std::string word; in >> word;)
    if (word != ">") numbers.push_back(std::stoll(word));
  return numbers;
}

// The real cost of a reported tour, after checking that it is one.
std::int64_t CostOfReported(const DistanceMatrix& m, int n, const std::vector<std::int64_t>& tour) {
  std::vector<int> seen(n + 1, 0);
  for (std::int64_t v : tour) {
    if (v < 1 || v > n || seen[v]++ != 0) ADD_FAILURE() << "not a tour: node " << v;
    if (v < 1 || v > n) return 0;
  }
  EXPECT_EQ(static_cast<int>(tour.size()), n) << "not a tour of " << n << " nodes";
  std::int64_t cost = 0;
  for (std::size_t i = 0; i < tour.size(); ++i)
    cost += m(static_cast<int>(tour[i]), static_cast<int>(tour[(i + 1) % tour.size()]));
  return cost;
}

// n nodes on a line, every edge 40000 plus 54 per step: the tour 1, 2, ...,
// n is optimal, and the entries are past 16 bits.
DistanceMatrix WideLine(int n) {
  DistanceMatrix m(100);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) m(i, j) = i == j ? 0 : 40000 + 54 * std::abs(i - j);
  return m;
}

// 1, 2, ..., 100 with 21..40 walked backwards: a few moves from the optimum.
std::string NearLineTour() {
  Tour t(101);
  for (int i = 1; i <= 100; ++i) t[i] = i >= 21 && i <= 40 ? 61 - i : i;
  return TourText(t, 100) + "\r\n";
}

// Entries beyond 16 bits, costs beyond 32: every cost in the list file is
// the real cost of the tour beside it, and every tour line reads back as
// its numbers (no two of them fused).
TEST(WorkbenchRun, WideEntriesReportTheRealCostOfEachTour) {
  struct Case {
    const char* what;
    const WorkbenchVariant* variant;
    int n;
    DistanceMatrix m;
    std::string start_tours;  // the solutions file; none when empty
    const char* keys;
  };
  DistanceMatrix doubled = RandomMatrix(76, true, 5, 1, 45348);
  doubled(1, 2) = doubled(2, 1) = 45348;
  doubled(3, 4) = doubled(4, 3) = 40000;
  const Case cases[] = {
      {"opt2, 76 nodes, entries up to 45348", &Opt2Variant(), 76, doubled, "", "ab"},
      {"opt3, 100 nodes from 40000 on: node 100 in the report", &Opt3Variant(), 100, WideLine(100), NearLineTour(),
       "a"},
      {"opt2, asymmetric entries up to 2^30", &Opt2Variant(), 40, RandomMatrix(40, false, 6, 0, 1 << 30), "", "ab"},
      {"opt3, entries from -2^30 to 2^30", &Opt3Variant(), 20, RandomMatrix(20, true, 7, -(1 << 30), 1 << 30), "",
       "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(c.start_tours, !c.start_tours.empty());
    scratch::WriteFile(s.data, DataFileText("wide", c.m, c.n));
    scratch::WriteFile(s.xy, XyFileText(c.n));
    ASSERT_EQ(s.Run(*c.variant, c.keys), 0);
    std::int64_t best = std::numeric_limits<std::int64_t>::max(), run = 0;
    for (const std::string& line : s.RunLines()) {
      if (line.empty()) continue;
      const std::vector<std::int64_t> numbers = NumbersOf(line);
      ASSERT_GE(numbers.size(), 2u) << line;
      EXPECT_GT(numbers[0], run) << line;
      run = numbers[0];
      EXPECT_EQ(numbers[1], CostOfReported(c.m, c.n, {numbers.begin() + 2, numbers.end()})) << line;
      EXPECT_LE(numbers[1], best) << line;  // only a cost not above the best is logged
      best = numbers[1];
    }
    EXPECT_NE(run, 0) << "run 1 is always logged";
    const Lines lines = s.ListLines();
    const std::vector<std::int64_t> report = NumbersOf(lines.back());
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], best);
    EXPECT_EQ(report[0], CostOfReported(c.m, c.n, {report.begin() + 1, report.end()})) << lines.back();
    // The board holds the best cost exactly.
    const std::string place1 = "  │" + FormatFixed(static_cast<double>(best), 17, 4) + "  ║";
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind("║  1 │", 0) == 0 && l.ends_with(place1); }),
              lines.end());
  }
}

}  // namespace
}  // namespace tsp
