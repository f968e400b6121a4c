// The enumerat program on a test platform: command-line forms, prompts,
// the list file from head to report, the solutions file, refusals.
#include "enumerat/enumerat_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/program_exit.h"
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_main.h"
#include "enumerat/enumerat_help.h"
#include "common/tour.h"
#include "enumeration_fixture.h"
#include "held_karp.h"
#include "platform/test_backend.h"

namespace tsp::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char* const kThreeNodes = "three nodes\r\n3\r\n0 1 2\r\n3 0 4\r\n5 6 0\r\n";

// Runs the program in a directory of its own, as from a shell there.
class EnumeratProgramTest : public ::testing::Test {
 protected:
  EnumeratProgramTest() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.root()); }
  ~EnumeratProgramTest() override { std::filesystem::current_path(old_); }

  void Put(const std::string& name, const std::string& content) { std::ofstream(name, std::ios::binary) << content; }
  int Run(const std::vector<std::string>& args) { return RunProgramOn(tp_.platform(), EnumeratInfo(), args, RunEnumerat); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir_.root())) names.push_back(f.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Row(int r) { return tp_.screen().RowText(r); }

  scratch::ScratchDir dir_;
  std::filesystem::path old_;
  TestPlatform tp_;
};

TEST(EnumeratFileNames, BaseNamesGetTheirExtensionsWhole) {
  struct Case {
    std::vector<std::string> args;
    EnumeratFiles names;
  };
  const Case cases[] = {
      {{"test", "test", "test"}, {"test.lst", "test.dis", "test.sol"}},
      {{"abcdefghij", "x", "y"}, {"abcdefghij.lst", "x.dis", "y.sol"}},  // past the old 12 letters
      {{"../p/d\xc3\xb3 t", "a/b", "-c"}, {"../p/d\xc3\xb3 t.lst", "a/b.dis", "-c.sol"}},  // paths, spaces, UTF-8
  };
  for (const Case& c : cases) {
    const EnumeratFiles got = FileNamesFromArguments(c.args);
    EXPECT_EQ(got.list, c.names.list);
    EXPECT_EQ(got.data, c.names.data);
    EXPECT_EQ(got.solutions, c.names.solutions);
  }
}

TEST_F(EnumeratProgramTest, OtherArgumentCountsShowUsageAndTouchNoFile) {
  const std::vector<std::vector<std::string>> arg_lists = {{"t"}, {"t", "t"}, {"t", "t", "t", "t"}};
  for (const auto& args : arg_lists) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(Run(args), kExitUsage);
    EXPECT_EQ(Row(6), "                    Optimization - examples");
    EXPECT_EQ(Row(7), "                    Traveling salesman by enumeration");
    EXPECT_EQ(tp_.screen().RowBytes(8).substr(19, 37).size(), 37u);
    EXPECT_EQ(Row(9), "");
    EXPECT_EQ(Row(10), "USE:  enumerat file_lst file_dis file_sol");
    EXPECT_EQ(Row(11), "");
    EXPECT_EQ(Row(12), "  example:  enumerat test test test");
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(EnumeratProgramTest, ThreeArgumentsRunTheExampleToTheReport) {
  Put("test.dis", kThreeNodes);
  Put("test.sol", " 3 2 1\r\n 1 3 2\r\n");  // replaced, not appended to
  tp_.Type("\n");                           // "Press any key"
  EXPECT_EQ(Run({"test", "test", "test"}), 0);
  const std::string title3 = scratch::CrLfLines(scratch::ReadFile("test.lst"))[2];
  EXPECT_EQ(title3.size(), 37u);
  EXPECT_EQ(scratch::ReadFile("test.lst"),
            " Optimization - examples             \r\n"
            " Traveling salesman by enumeration   \r\n" +
                title3 +
                "\r\n"
                "\r\n"
                "list file        = test.lst\r\n"
                "data file        = test.dis\r\n"
                "solutions file   = test.sol\r\n"
                "TSP problem      = three nodes\r\n"
                "number of nodes  =     3\r\n"
                "\r\n"
                "\r\n"
                "MATRIX\r\n"
                "\r\n"
                "   X    1    2 \r\n"
                "   3    X    4 \r\n"
                "   5    6    X \r\n"
                "       1 >   1  2  3      10\r\n"
                "       1    10\r\n"
                "       2 >   1  3  2      11\r\n"
                "\r\n"
                "Shortest cycle: \r\n"
                "\r\n"
                "  1  2  3\r\n"
                "cost = 10\r\n"
                "count = 2\r\n"
                "\r\n");
  EXPECT_EQ(scratch::ReadFile("test.sol"), "  1  2  3\r\n");
  // The report ends the screen: the tour, cost and count, an empty line.
  EXPECT_EQ(Row(21), "  1  2  3");
  EXPECT_EQ(Row(22), "cost = 10");
  EXPECT_EQ(Row(23), "count = 2");
  EXPECT_EQ(Row(24), "");
}

TEST_F(EnumeratProgramTest, PromptsAskForTheThreeNames) {
  Put("p.dis", kThreeNodes);
  tp_.Type("p.lst\np.dis\np.sol\n");
  // The input ends at "Press any key": the run still goes on to the end.
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(scratch::CrLfLines(scratch::ReadFile("p.lst"))[4], "list file        = p.lst");
  EXPECT_EQ(scratch::ReadFile("p.sol"), "  1  2  3\r\n");
  EXPECT_THAT(tp_.screen().PlainText(), HasSubstr("count = 2"));
}

TEST_F(EnumeratProgramTest, PromptsStandAtRowsTwelveFourteenSixteen) {
  Put("p.dis", kThreeNodes);
  tp_.Type("p.lst\np.dis\n");  // the input ends at the third prompt
  EXPECT_EQ(Run({}), kExitRefused);
  EXPECT_EQ(Row(12), "                   list file        = p.lst");
  EXPECT_EQ(Row(14), "                   data file        = p.dis");
  EXPECT_EQ(tp_.screen().RowBytes(16).substr(0, 38), "                   solutions file   = ");
}

TEST_F(EnumeratProgramTest, EightNodesGoTheFastWayWithTheSameReport) {
  DistanceMatrix m = RandomMatrix(8, 0, 9, 88);
  std::string dis = "eight\r\n8\r\n";
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 8; ++j) dis += std::to_string(m(i, j)) + " ";
    dis += "\r\n";
  }
  Put("e.dis", dis);
  tp_.Type("\n");
  EXPECT_EQ(Run({"e", "e", "e"}), 0);
  // The plain enumeration of the same matrix, for what the list must hold.
  Enumeration plain = StartEnumeration(m, 8);
  const EnumerationRun expected = RunEnumeration(plain, dir_.Path("plain.lst"), PlainPath);
  const std::string list = scratch::ReadFile("e.lst");
  const std::size_t lines_end = list.find("\r\n\r\nShortest cycle: ");
  ASSERT_NE(lines_end, std::string::npos);
  EXPECT_EQ(list.substr(lines_end - expected.list.size() + 2, expected.list.size()), expected.list);
  EXPECT_THAT(list, HasSubstr("count = 5040\r\n"));
  EXPECT_THAT(list, Not(HasSubstr(" > ")));
}

TEST_F(EnumeratProgramTest, WholeCostsReachTheReportAndTheSolutionsFile) {
  struct Case {
    const char* what;
    DistanceMatrix m;
    int n;
  };
  const Case cases[] = {
      {"every tour at 60000, the plain way", MatrixOf(3, {0, 20000, 20000, 20000, 0, 20000, 20000, 20000, 0}), 3},
      {"8 points in 8000, the fast way", EuclideanMatrix(8, 8000, 8), 8},
      {"entries near 2^31", RandomMatrix(8, 2000000000, 2147483647, 31), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dis = "big\r\n" + std::to_string(c.n) + "\r\n";
    for (int i = 1; i <= c.n; ++i) {
      for (int j = 1; j <= c.n; ++j) dis += std::to_string(c.m(i, j)) + " ";
      dis += "\r\n";
    }
    Put("w.dis", dis);
    tp_.Type("\n");
    EXPECT_EQ(Run({"w", "w", "w"}), 0);
    const std::int64_t optimum = HeldKarpOptimum(c.m, c.n);
    const std::vector<std::string> lines = scratch::CrLfLines(scratch::ReadFile("w.lst"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cost = " + std::to_string(optimum)), lines.end());
    Tour tour{0};
    std::istringstream sol(scratch::ReadFile("w.sol"));
    for (int node = 0; sol >> node;) tour.push_back(node);
    ASSERT_EQ(tour.size(), static_cast<std::size_t>(c.n) + 1);
    EXPECT_FALSE(TourFault(tour, c.n).has_value());
    EXPECT_EQ(TourCost(c.m, tour, c.n), optimum);
  }
}

TEST_F(EnumeratProgramTest, MissingDataFileKeepsTheListHead) {
  tp_.Type("\n");
  EXPECT_EQ(Run({"m", "none", "m"}), 2);
  EXPECT_THAT(tp_.screen().PlainText(), HasSubstr("Runtime error 002 at "));
  const std::vector<std::string> lines = scratch::CrLfLines(scratch::ReadFile("m.lst"));
  EXPECT_EQ(lines.back(), "list file        = m.lst");
  EXPECT_FALSE(std::filesystem::exists("m.sol"));
}

TEST_F(EnumeratProgramTest, NodeCountsWithoutAnEnumeration) {
  struct Case {
    const char* what;
    const char* dis;
    const char* message;
  };
  const Case cases[] = {
      {"above 20", "big\r\n21\r\n", "Too many nodes; nmax =  20"},
      {"no node", "none\r\n0\r\n", "Too few nodes; n = 0"},
      {"negative", "minus\r\n-3\r\n", "Too few nodes; n = -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("n.dis", c.dis);
    Put("n.sol", "  1  2\r\n");
    tp_.Type("\n");
    EXPECT_EQ(Run({"n", "n", "n"}), kExitRefused);
    EXPECT_EQ(Row(1), c.message);
    // Only a result replaces the solutions file of an earlier run.
    EXPECT_EQ(scratch::ReadFile("n.sol"), "  1  2\r\n");
  }
}

}  // namespace
}  // namespace tsp::test
