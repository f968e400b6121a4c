#include "scatter/scatter_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/random.h"
#include "common/scratch_files.h"
#include "platform/number_format.h"
#include "platform/test_backend.h"

namespace tsp {
namespace {

using scratch::ExitCodeOf;
using scratch::ScratchDir;

TEST(ScatterParse, NodeCountKeepsTheLowEightBits) {
  struct Case {
    const char* text;
    std::optional<std::uint8_t> count;
  } const cases[] = {
      {"10", 10},  {"0", 0},   {"256", 0},  {"300", 44},           {"-1", 255},
      {"+7", 7},   {"x", {}},  {"1.5", {}}, {"", {}},              {"10 ", {}},
      {"99999999999", {}},  // beyond 32 bits: no whole number
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNodeCount(c.text), c.count) << c.text;
}

TEST(ScatterParse, RangeIsARealWhoseRoundedValueFits32Bits) {
  struct Case {
    const char* text;
    std::optional<double> range;
  } const cases[] = {
      {"1000", 1000.0},          {"1000.6", 1000.6},        {"1e3", 1000.0},  {"-5", -5.0},
      {"2147483647.4", 2147483647.4}, {"2147483647.5", {}}, {"-2147483648.4", -2147483648.4},
      {"-2147483648.5", {}},     {"1e300", {}},             {"abc", {}},      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRange(c.text), c.range) << c.text;
}

struct Scatter {
  ScratchDir dir;
  TestPlatform tp;
  std::optional<int> Run(std::vector<std::string> args, std::uint64_t seed = 1) {
    if (!args.empty()) args[0] = dir.Path(args[0]);
    std::optional<int> code;
    std::optional<int> exit = ExitCodeOf([&] { code = RunScatter(tp.platform(), args, seed); });
    return exit ? exit : code;
  }
  std::string File() { return dir.Read("t.xy"); }
};

TEST(ScatterRun, UsageUnlessThreeArguments) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"t"}, {"t", "10"}, {"t", "10", "1000", "x"}}) {
    Scatter s;
    EXPECT_EQ(s.Run(args), 0);
    EXPECT_EQ(s.tp.screen().PlainText(), "USE:  scatter file #nodes range\n\n  example:  scatter test 10 1000\n");
    EXPECT_FALSE(std::filesystem::exists(s.dir.Path("t.xy")));
  }
}

TEST(ScatterRun, WritesTheCountTheRangeAndOnePointPerLine) {
  Scatter s;
  EXPECT_EQ(s.Run({"t", "10", "1000.6"}, 42), 0);
  EXPECT_EQ(s.tp.screen().PlainText(), "");
  // The same draws, r1 for x first, rounded halves away from zero.
  RandomReal random(42);
  std::string expected = "   10    1001\r\n";
  for (int i = 0; i < 10; ++i) {
    const double x = RoundHalfAway(random.Next() * 1000.6);
    const double y = RoundHalfAway(random.Next() * 1000.6);
    char line[32];
    std::snprintf(line, sizeof line, "%6d %6d\r\n", static_cast<int>(x), static_cast<int>(y));
    expected += line;
  }
  EXPECT_EQ(s.File(), expected);
}

TEST(ScatterRun, CountsInEightBits) {
  struct Case {
    const char* count;
    const char* line_one;
    int points;
  } const cases[] = {{"0", "    0    1000\r\n", 0},
                     {"256", "    0    1000\r\n", 0},
                     {"300", "   44    1000\r\n", 44},
                     {"-1", "  255    1000\r\n", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Scatter s;
    EXPECT_EQ(s.Run({"t", c.count, "1000"}), 0);
    const std::string file = s.File();
    EXPECT_EQ(file.substr(0, 15), c.line_one);
    EXPECT_EQ(file.size(), 15u + 15u * c.points);
    std::istringstream in(file.substr(15));
    int x, y, seen = 0;
    while (in >> x >> y) {
      EXPECT_TRUE(x >= 0 && x <= 1000 && y >= 0 && y <= 1000) << x << " " << y;
      ++seen;
    }
    EXPECT_EQ(seen, c.points);
  }
}

TEST(ScatterRun, ABadCountOrRangeLeavesTheFileEmpty) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"t", "ten", "1000"}, {"t", "ten", "x"}, {"t", "10", "x"}, {"t", "10", "3e9"}}) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    Scatter s;
    EXPECT_EQ(s.Run(args), 0);
    EXPECT_EQ(s.tp.screen().PlainText(), "napaka v ukazni vrstici\n");
    EXPECT_TRUE(std::filesystem::exists(s.dir.Path("t.xy")));
    EXPECT_EQ(s.File(), "");
  }
}

TEST(ScatterRun, DifferentSeedsGiveDifferentPoints) {
  Scatter a, b;
  a.Run({"t", "20", "1000"}, 1);
  b.Run({"t", "20", "1000"}, 2);
  EXPECT_NE(a.File(), b.File());
}

}  // namespace
}  // namespace tsp
