#include "bbtsp/bbtsp_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/program_exit.h"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bbtsp/bbtsp_help.h"
#include "bbtsp_test_support.h"
#include "common/program_main.h"
#include "platform/test_backend.h"
#include "tests/unit/common/scratch_files.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every run works in a scratch directory of its own under short names.
class BbtspProgram : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path(""));
  }
  void TearDown() override { std::filesystem::current_path(home_); }

  void Write(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  std::string Read(const std::string& name) { return dir_.Read(name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_.Path(name)); }

  // One run: `typed` goes to the keyboard, then the input ends.
  int Run(const std::string& typed, const std::vector<std::string>& args = {}) {
    tp_ = std::make_unique<TestPlatform>();
    tp_->Type(typed);
    return RunProgramOn(tp_->platform(), BbtspInfo(), args, RunBbtsp);
  }
  TextScreen& screen() { return tp_->screen(); }
  std::string Screen() { return screen().PlainText(); }

  scratch::ScratchDir dir_;
  std::filesystem::path home_;
  std::unique_ptr<TestPlatform> tp_;
};

const char* const kFourNodes =
    "four nodes\r\n4\r\n"
    "0 5 8 3\r\n"
    "4 0 7 6\r\n"
    "9 2 0 4\r\n"
    "3 6 5 0\r\n";

// Cycle 1-2-3-4-5 costs 25 either way round; 1 3 2 4 5 costs 30.
const char* const kFiveNodes =
    "five nodes\r\n5\r\n"
    "0 5 8 10 5\r\n"
    "5 0 5 7 10\r\n"
    "8 5 0 5 10\r\n"
    "10 7 5 0 5\r\n"
    "5 10 10 5 0\r\n";

const char* const kHead =
    " Optimization - examples             \r\n"
    " Traveling salesman by Branch&Bound  \r\n"
    " Reduced matrices, penalties, bounds \r\n"
    "\r\n";

TEST_F(BbtspProgram, FourNodeExampleWithoutSolutionsFile) {
  Write("a.dis", kFourNodes);
  EXPECT_EQ(Run("a.lst\na.sol\na.dis\n\n"), 0);
  EXPECT_EQ(Read("a.lst"), std::string(kHead) +
                               "list file        = a.lst\r\n"
                               "solutions file   = a.sol\r\n"
                               "data file        = a.dis\r\n"
                               "TSP problem      = four nodes\r\n"
                               "number of nodes  =     4\r\n"
                               "\r\n"
                               "\r\n"
                               "MATRIX\r\n"
                               "\r\n"
                               "   X    5    8    3 \r\n"
                               "   4    X    7    6 \r\n"
                               "   9    2    X    4 \r\n"
                               "   3    6    5    X \r\n"
                               "\r\n"
                               "\r\n"
                               "counter =      3\r\n"
                               "Shortest cycle:\r\n"
                               "  1  4  3  2\r\n"
                               "cost = 14\r\n"
                               "\r\n");
  EXPECT_EQ(Read("a.sol"), "  1  4  3  2\r\n");

  // "Press any key" and its Enter scroll the screen up by two rows, the
  // report by three more: the dialog and the echo stand five rows higher,
  // the progress lines of the last call three, and line B was written over
  // "Press any key" without clearing it.
  EXPECT_EQ(screen().RowText(8 - 5), "                    Reduced matrices, penalties, bounds");
  EXPECT_EQ(screen().RowText(12 - 5), "                   list file        = a.lst");
  EXPECT_EQ(screen().RowText(16 - 5), "                   data file        = a.dis");
  EXPECT_EQ(screen().RowText(20 - 5), "   X    5    8    3");
  EXPECT_EQ(screen().RowText(21 - 5), "   4    X    7    6");
  EXPECT_EQ(screen().RowText(22 - 3), "                   3 size =   2 cost =        14");
  EXPECT_EQ(screen().RowText(23 - 3), "Press any key      2 r =   2 c =   2 most =     10");
  EXPECT_EQ(screen().RowText(21), "Shortest cycle:");
  EXPECT_EQ(screen().RowText(22), "  1  4  3  2");
  EXPECT_EQ(screen().RowText(23), "cost = 14");
}

TEST_F(BbtspProgram, StartsFromTheFirstCheapestTourAndAppendsTheOptimum) {
  Write("p.dis", kFiveNodes);
  Write("p.sol",
        "  1  3  2  4  5\r\n"
        "  3  4  5  1  2\r\n"
        "  1  5  4  3  2\r\n");
  EXPECT_EQ(Run("p.lst\np.sol\np.dis\n\n"), 0);
  const std::string list = Read("p.lst");
  EXPECT_THAT(list, HasSubstr("   5   10   10    5    X \r\n"
                              "    1. cycle cost =     30\r\n"
                              "    2. cycle cost =     25\r\n"
                              "    3. cycle cost =     25\r\n"
                              "\r\n\r\ncounter = "))
      << list;
  // The second tour, rotated to node 1 in its own direction (the third
  // would give 1 5 4 3 2).
  EXPECT_THAT(list, HasSubstr("Shortest cycle:\r\n  1  2  3  4  5\r\ncost = 25\r\n"));
  EXPECT_EQ(Read("p.sol"),
            "  1  3  2  4  5\r\n"
            "  3  4  5  1  2\r\n"
            "  1  5  4  3  2\r\n"
            "  1  2  3  4  5\r\n");

  // A second run on the same files appends to both.
  EXPECT_EQ(Run("p.lst\np.sol\np.dis\n\n"), 0);
  EXPECT_EQ(Read("p.sol"),
            "  1  3  2  4  5\r\n"
            "  3  4  5  1  2\r\n"
            "  1  5  4  3  2\r\n"
            "  1  2  3  4  5\r\n"
            "  1  2  3  4  5\r\n");
  const std::string twice = Read("p.lst");
  EXPECT_EQ(twice.substr(0, list.size()), list);
  EXPECT_THAT(twice.substr(list.size()), HasSubstr("    4. cycle cost =     25\r\n"));
}

TEST_F(BbtspProgram, EmptySolutionsFileGetsTheTourAsItsFirstLine) {
  Write("a.dis", kFourNodes);
  Write("a.sol", "");
  EXPECT_EQ(Run("a.lst\na.sol\na.dis\n\n"), 0);
  EXPECT_THAT(Read("a.lst"), Not(HasSubstr("cycle cost")));
  EXPECT_EQ(Read("a.sol"), "  1  4  3  2\r\n");
}

TEST_F(BbtspProgram, EchoesTheMatrixUpToTenNodes) {
  for (int n : {10, 11}) {
    std::string data = "ring\r\n" + std::to_string(n) + "\r\n";
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) data += std::to_string(i == j ? 0 : (j == i % n + 1 ? 1 : 9)) + " ";
      data += "\r\n";
    }
    Write("r.dis", data);
    std::filesystem::remove(dir_.Path("r.lst"));
    std::filesystem::remove(dir_.Path("r.sol"));
    EXPECT_EQ(Run("r.lst\nr.sol\nr.dis\n\n"), 0);
    const bool echoed = Read("r.lst").find("MATRIX\r\n\r\n   X    1    9") != std::string::npos;
    EXPECT_EQ(echoed, n == 10) << "n = " << n;
    EXPECT_EQ(Screen().find("MATRIX") != std::string::npos, n == 10) << "n = " << n;
    EXPECT_THAT(Read("r.lst"), HasSubstr("cost = " + std::to_string(n)));
  }
}

TEST_F(BbtspProgram, BadTourIsRefusedNamingFileAndLine) {
  struct Case {
    const char* sol;
    const char* message;
  };
  const Case cases[] = {
      {"  1  2  3  4\r\n  1  9  3  4\r\n", "Bad tour in the solutions file: b.sol, line 2: node 9 outside 1..4"},
      {"  1  2  2  4\r\n", "Bad tour in the solutions file: b.sol, line 1: node 2 repeated"},
      {"  1  2  3  4\r\n  2  1\r\n",
       "Bad tour in the solutions file: b.sol, line 2: tour cut short by the end of the file after 2 of 4 nodes"},
  };
  Write("b.dis", kFourNodes);
  for (const Case& c : cases) {
    Write("b.sol", c.sol);
    std::filesystem::remove(dir_.Path("b.lst"));
    EXPECT_EQ(Run("b.lst\nb.sol\nb.dis\n\n"), kExitRefused);
    const std::string where = std::string(c.message).substr(0, 24);  // the rest may wrap
    EXPECT_THAT(Screen(), HasSubstr(where));
    const std::string list = Read("b.lst");
    EXPECT_THAT(list, HasSubstr("number of nodes  =     4\r\n"));
    EXPECT_THAT(list, HasSubstr(std::string(c.message) + "\r\n"));
    EXPECT_EQ(Read("b.sol"), c.sol) << "the solutions file is left as it was";
  }
}

TEST_F(BbtspProgram, CostsBeyondThirtyTwoBitsNeverWrap) {
  // Every cell lies above infinity, so no tour avoids the forbidden edges;
  // the cheapest through them is the file's (3.3e9), not 1 2 3 (6e9).
  Write("h.dis",
        "huge\r\n3\r\n"
        "0 2000000000 1100000000\r\n"
        "1100000000 0 2000000000\r\n"
        "2000000000 1100000000 0\r\n");
  Write("h.sol", "  1  3  2\r\n");
  EXPECT_EQ(Run("h.lst\nh.sol\nh.dis\n\n"), kExitRefused);
  const std::string list = Read("h.lst");
  EXPECT_THAT(list, HasSubstr("    1. cycle cost = 3300000000\r\n"));
  EXPECT_THAT(list, HasSubstr("No tour without a forbidden edge:\r\n  1  3  2\r\n"
                              "cost = 3300000000 (the cheapest tour through forbidden edges)\r\n"))
      << list;
  EXPECT_EQ(Read("h.sol"), "  1  3  2\r\n") << "a tour through a forbidden edge is no solution";
}

// The cheapest tour of every tour, by trying them all.
std::int64_t CheapestOfAll(const DistanceMatrix& m, int n) {
  std::vector<int> rest;
  for (int v = 2; v <= n; ++v) rest.push_back(v);
  std::int64_t best = INT64_MAX;
  do {
    Tour t{0, 1};
    t.insert(t.end(), rest.begin(), rest.end());
    best = std::min(best, TourCost(m, t, n));
  } while (std::next_permutation(rest.begin(), rest.end()));
  return best;
}

TEST_F(BbtspProgram, WhenEveryTourTakesAForbiddenEdgeTheCheapestIsFoundAndMarked) {
  std::mt19937 gen(23);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int n = 3 + round % 5;
    // Node 2 leaves only by forbidden edges; elsewhere a mix of both kinds.
    DistanceMatrix m(50);
    std::string data = "forbidden\r\n" + std::to_string(n) + "\r\n";
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        const bool forbidden = i == 2 || gen() % 3 == 0;
        m(i, j) = i == j ? 0
                         : static_cast<std::int32_t>(forbidden ? bbtsp_test::kInf + gen() % 1000000000
                                                               : gen() % 1000);
        data += std::to_string(m(i, j)) + " ";
      }
      data += "\r\n";
    }
    Write("y.dis", data);
    std::filesystem::remove(dir_.Path("y.lst"));
    std::filesystem::remove(dir_.Path("y.sol"));
    EXPECT_EQ(Run("y.lst\ny.sol\ny.dis\n\n"), kExitRefused);
    const std::string list = Read("y.lst");
    EXPECT_THAT(list, Not(HasSubstr("Shortest cycle")));
    EXPECT_THAT(list, HasSubstr("cost = " + std::to_string(CheapestOfAll(m, n)) +
                                " (the cheapest tour through forbidden edges)\r\n"))
        << list;
    EXPECT_THAT(Screen(), HasSubstr("No tour without a forbidden edge:"));
    EXPECT_FALSE(Exists("y.sol"));
  }
}

TEST_F(BbtspProgram, NegativeCostsAreSolvedAndShownAsRead) {
  // The four-node example with 10 taken off row 1: every tour costs 10
  // less, so the optimum is the same tour at 4. The search runs on row 1
  // lifted by 7 and makes the example's three calls.
  Write("n.dis",
        "negative\r\n4\r\n"
        "0 -5 -2 -7\r\n"
        "4 0 7 6\r\n"
        "9 2 0 4\r\n"
        "3 6 5 0\r\n");
  Write("n.sol", "  1  2  3  4\r\n");
  EXPECT_EQ(Run("n.lst\nn.sol\nn.dis\n\n"), 0);
  const std::string list = Read("n.lst");
  EXPECT_THAT(list, HasSubstr("MATRIX\r\n\r\n   X   -5   -2   -7 \r\n   4    X    7    6 \r\n"));
  EXPECT_THAT(list, HasSubstr("    1. cycle cost =      9\r\n"
                              "\r\n\r\n"
                              "counter =      3\r\n"
                              "Shortest cycle:\r\n"
                              "  1  4  3  2\r\n"
                              "cost = 4\r\n"))
      << list;
  EXPECT_EQ(Read("n.sol"), "  1  2  3  4\r\n  1  4  3  2\r\n");
  // Line A shows bounds of the matrix as read: the example's 14 less 10.
  EXPECT_EQ(screen().RowText(22 - 3), "                   3 size =   2 cost =         4");
  EXPECT_EQ(screen().RowText(23 - 3), "Press any key      2 r =   2 c =   2 most =     10");
  EXPECT_EQ(screen().RowText(23), "cost = 4");
}

// Entries at the ends of the 32-bit range and next to infinity: solved
// exactly when the negative rows can be lifted, refused clearly when not.
TEST_F(BbtspProgram, ExtremeEntriesAreSolvedExactlyOrRefused) {
  constexpr std::int32_t kInf = bbtsp_test::kInf;
  constexpr std::int32_t kMin = INT32_MIN;
  constexpr std::int32_t kMax = INT32_MAX;
  constexpr std::int32_t kLow = -1073741826;  // the most a row holding -2^31 may reach
  struct Case {
    const char* what;
    std::vector<std::vector<std::int32_t>> rows;
    const char* refusal;  // "" when solved
  } const cases[] = {
      {"every entry -2^31 or close: the cost passes 32 bits",
       {{0, kMin, kLow, kMin}, {kLow, 0, kMin, kLow}, {kMin, kLow, 0, kLow}, {kLow, kLow, kMin, 0}}, ""},
      {"forbidden cells and the last finite value; the start tour runs through a forbidden cell",
       {{0, kInf, -1, 5}, {kInf - 1, 0, 0, kMax}, {3, kMax, 0, 1}, {2, 7, kInf - 1, 0}}, ""},
      {"-2^31 beside 0",
       {{0, 1, 1}, {kMin, 0, 0}, {1, 1, 0}},
       "Negative costs: row 2 cannot be shifted, its finite entries -2147483648 to 0 lie more than 1073741822 "
       "apart"},
      {"-1 beside the last finite value",
       {{0, -1, kInf - 1}, {1, 0, 1}, {1, 1, 0}},
       "Negative costs: row 1 cannot be shifted, its finite entries -1 to 1073741822 lie more than 1073741822 "
       "apart"},
      {"-2^31 beside a forbidden 2^31 - 1",
       {{0, 1, 1}, {1, 0, 1}, {kMin, kMax, 0}},
       "Negative costs: row 3 cannot be shifted, its forbidden entry 2147483647 raised by 2147483648 would not "
       "fit in 32 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.rows.size());
    std::string data = "extreme\r\n" + std::to_string(n) + "\r\n";
    for (const std::vector<std::int32_t>& row : c.rows) {
      for (std::int32_t x : row) data += std::to_string(x) + " ";
      data += "\r\n";
    }
    Write("x.dis", data);
    std::filesystem::remove(dir_.Path("x.lst"));
    std::filesystem::remove(dir_.Path("x.sol"));
    EXPECT_EQ(Run("x.lst\nx.sol\nx.dis\n\n"), *c.refusal != '\0' ? kExitRefused : 0);
    const std::string list = Read("x.lst");
    if (*c.refusal != '\0') {
      EXPECT_THAT(list, HasSubstr(std::string("\r\n") + c.refusal + "\r\n"));
      EXPECT_THAT(Screen(), HasSubstr(std::string(c.refusal).substr(0, 40)));
      EXPECT_THAT(list, Not(HasSubstr("Shortest cycle")));
      EXPECT_FALSE(Exists("x.sol"));
      continue;
    }
    const DistanceMatrix m = bbtsp_test::MatrixFromRows(c.rows);
    const std::int64_t optimum = bbtsp_test::HeldKarpOptimum(m, n);
    const std::size_t at = list.find("Shortest cycle:\r\n");
    ASSERT_NE(at, std::string::npos) << list;
    std::istringstream report(list.substr(at + 17));
    Tour tour(1, 0);
    for (int k = 0, v = 0; k < n && report >> v; ++k) tour.push_back(v);
    std::string cost_label, equals;
    std::int64_t cost = 0;
    report >> cost_label >> equals >> cost;
    EXPECT_EQ(cost, optimum) << list;
    EXPECT_EQ(TourCost(m, tour, n), optimum) << "the reported cost is the reported tour's";
  }
}

TEST_F(BbtspProgram, RefusesFewerThanTwoNodes) {
  Write("o.dis", "one\r\n1\r\n0\r\n");
  EXPECT_EQ(Run("o.lst\no.sol\no.dis\n\n"), kExitRefused);
  EXPECT_THAT(Screen(), HasSubstr("Too few nodes; a tour needs at least 2"));
  EXPECT_FALSE(Exists("o.sol"));
}

TEST_F(BbtspProgram, MissingDataFileStopsWithTheRuntimeError) {
  EXPECT_EQ(Run("m.lst\nm.sol\nnone.dis\n"), 2);
  EXPECT_THAT(Screen(), HasSubstr("Runtime error 002 at"));
  EXPECT_EQ(Read("m.lst"), std::string(kHead) + "list file        = m.lst\r\nsolutions file   = m.sol\r\n");
  EXPECT_FALSE(Exists("m.sol"));
}

TEST_F(BbtspProgram, NamesFromTheCommandLine) {
  Write("a.dis", kFourNodes);
  EXPECT_EQ(Run("\n", {"c.lst", "c.sol", "a.dis"}), 0);
  EXPECT_EQ(Read("c.sol"), "  1  4  3  2\r\n");
  EXPECT_THAT(Read("c.lst"), HasSubstr("data file        = a.dis\r\n"));

  EXPECT_EQ(Run("", {"c.lst", "c.sol"}), kExitUsage);
  EXPECT_THAT(Screen(), HasSubstr("usage: bbtsp"));
  EXPECT_EQ(Read("c.sol"), "  1  4  3  2\r\n") << "nothing touched";
}

// Names are whole: a name that begins like an existing file is another
// file, and a path is opened as given.
TEST_F(BbtspProgram, LongNamesAreTakenWhole) {
  Write("important_no", "keep\r\n");
  std::filesystem::create_directories(dir_.Path("problems/deeper"));
  Write("problems/deeper/p.dis", kFourNodes);
  EXPECT_EQ(Run("important_notes.txt\nabcdefghijklmnop.sol\nproblems/deeper/p.dis\n\n"), 0);
  EXPECT_EQ(Read("important_no"), "keep\r\n");
  EXPECT_THAT(Read("important_notes.txt"), HasSubstr("data file        = problems/deeper/p.dis\r\n"));
  EXPECT_EQ(Read("abcdefghijklmnop.sol"), "  1  4  3  2\r\n");
}

// The same-file check reads names to their last letter: twelve-letter
// names one letter apart are two files, typed or given.
TEST_F(BbtspProgram, NamesThatDifferInTheirLastLetterAreTwoFiles) {
  Write("abcdefgh.dis", kFourNodes);
  EXPECT_EQ(Run("", {"abcdefgh.ls1", "abcdefgh.ls2", "abcdefgh.dis"}), 0);
  EXPECT_EQ(Read("abcdefgh.ls2"), "  1  4  3  2\r\n") << Screen();
  Write("abcdefgh.di1", kFourNodes);
  EXPECT_EQ(Run("abcdefgh.di2\nabcdefgh.di3\nabcdefgh.di1\n\n"), 0);
  EXPECT_EQ(Read("abcdefgh.di3"), "  1  4  3  2\r\n") << Screen();
}

// The 1-tree bound: the same head and report, the optimum in the
// solutions file; an asymmetric matrix is a wrong command line.
TEST_F(BbtspProgram, OneTreeBoundKeepsTheReportAndRefusesAsymmetricMatrices) {
  Write("s.dis", kFiveNodes);
  EXPECT_EQ(Run("", {"--bound", "1tree", "s.lst", "s.sol", "s.dis"}), 0);
  EXPECT_THAT(Read("s.lst"), HasSubstr("Shortest cycle:\r\n  1  2  3  4  5\r\ncost = 25\r\n"));
  EXPECT_EQ(Read("s.sol"), "  1  2  3  4  5\r\n");
  Write("a.dis", kFourNodes);
  EXPECT_EQ(Run("", {"--bound", "1tree", "a.lst", "a.sol", "a.dis"}), kExitUsage);
  EXPECT_THAT(tp_->record().reports, testing::Contains(HasSubstr("symmetric")));
  EXPECT_EQ(Run("", {"--bound", "2tree", "b.lst", "b.sol", "s.dis"}), kExitUsage);
}

// Up to 100 nodes with the 1-tree bound, 50 without it.
TEST_F(BbtspProgram, OneTreeBoundTakesAHundredNodes) {
  // Points on a circle, every third one in turn: the tour goes round it.
  std::vector<double> x(101), y(101);
  for (int i = 1; i <= 100; ++i) {
    const double angle = 2 * 3.14159265358979 * ((i * 3) % 100) / 100;
    x[i] = 1000 * std::cos(angle);
    y[i] = 1000 * std::sin(angle);
  }
  std::ostringstream dis;
  dis << "hundred\r\n100\r\n";
  for (int i = 1; i <= 100; ++i) {
    for (int j = 1; j <= 100; ++j) dis << std::lround(std::hypot(x[i] - x[j], y[i] - y[j])) << ' ';
    dis << "\r\n";
  }
  Write("h.dis", dis.str());
  EXPECT_EQ(Run("\n", {"h.lst", "h.sol", "h.dis"}), kExitRefused);
  EXPECT_THAT(Screen(), HasSubstr("Too many nodes"));
  EXPECT_EQ(Run("", {"--bound", "1tree", "i.lst", "i.sol", "h.dis"}), 0);
  EXPECT_THAT(Read("i.lst"), HasSubstr("Shortest cycle:"));
}

// A bundled problem proved at its published optimum.
TEST_F(BbtspProgram, OneTreeBoundProvesEil51) {
  EXPECT_EQ(Run("", {"--bound", "1tree", "e.lst", "e.sol", TSP_EXAMPLES_DIR "/eil51.dis"}), 0);
  EXPECT_THAT(Read("e.lst"), HasSubstr("cost = 426\r\n"));
}

// The bundled 100-node problem, proved at its published optimum.
TEST_F(BbtspProgram, OneTreeBoundProvesKroA100) {
  EXPECT_EQ(Run("", {"--bound", "1tree", "k.lst", "k.sol", TSP_EXAMPLES_DIR "/kroA100.dis"}), 0);
  EXPECT_THAT(Read("k.lst"), HasSubstr("cost = 21282\r\n"));
}

}  // namespace
}  // namespace tsp
