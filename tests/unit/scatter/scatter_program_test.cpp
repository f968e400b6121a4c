#include "scatter/scatter_program.h"

#include <gtest/gtest.h>

#include "common/program_exit.h"

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/random.h"
#include "common/scratch_files.h"
#include "platform/number_format.h"
#include "platform/test_backend.h"

namespace tsp {
namespace {

using scratch::ExitCodeOf;
using scratch::ScratchDir;

// A count that does not fit 0..255 is refused, never cut to 8 bits.
TEST(ScatterParse, NodeCountIsAWholeNumberFrom0To255) {
  using Count = std::variant<std::uint8_t, std::string>;
  struct Case {
    const char* text;
    Count count;
  } const cases[] = {
      {"10", std::uint8_t{10}},
      {"0", std::uint8_t{0}},
      {"255", std::uint8_t{255}},
      {"+7", std::uint8_t{7}},
      {"256", "node count 256 outside 0..255"},  // once kept as 0
      {"300", "node count 300 outside 0..255"},  // once kept as 44
      {"-1", "node count -1 outside 0..255"},    // once kept as 255
      {"99999999999", "node count 99999999999 outside 0..255"},  // beyond 32 bits, still whole
      {"x", "node count x is not a whole number"},
      {"1.5", "node count 1.5 is not a whole number"},
      {"10 ", "node count 10  is not a whole number"},
      {"", "node count  is not a whole number"},
      {"-", "node count - is not a whole number"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNodeCount(c.text), c.count) << c.text;
}

TEST(ScatterParse, RangeIsARealWhoseRoundedValueLiesIn1To32767) {
  using Range = std::variant<double, std::string>;
  struct Case {
    const char* text;
    Range range;
  } const cases[] = {
      {"1000", 1000.0},
      {"1000.6", 1000.6},
      {"1e3", 1000.0},
      {"0.5", 0.5},
      {"32767.4", 32767.4},
      {"32767.5", "range 32767.5 outside 1..32767"},
      {"0.4", "range 0.4 outside 1..32767"},
      {"0", "range 0 outside 1..32767"},
      {"-5", "range -5 outside 1..32767"},
      {"2000000000", "range 2000000000 outside 1..32767"},
      {"1e300", "range 1e300 outside 1..32767"},
      {"1e999", "range 1e999 is not a number that fits"},  // beyond a double
      {"abc", "range abc is not a number that fits"},
      {"", "range  is not a number that fits"},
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
    EXPECT_EQ(s.Run(args), kExitUsage);
    EXPECT_EQ(s.tp.screen().PlainText(), "USE:  scatter file #nodes range\n\n  example:  scatter test 10 1000\n");
    EXPECT_FALSE(std::filesystem::exists(s.dir.Path("t.xy")));
  }
}

TEST(ScatterRun, WritesTheCountTheRangeAndOnePointPerLine) {
  Scatter s;
  EXPECT_EQ(s.Run({"t", "10", "1000.6"}, 42), 0);
  EXPECT_EQ(s.tp.screen().PlainText(), "wrote " + s.dir.Path("t.xy") + ": 10 nodes in 0..1001\n");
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

// The range in the head is rounded half away from zero, not to even.
TEST(ScatterRun, RangeOfAnExactHalfRoundsAwayFromZero) {
  struct Case {
    const char* range;
    const char* head;
  } const cases[] = {{"2.5", "    0       3\r\n"}, {"1000.5", "    0    1001\r\n"}, {"32766.5", "    0   32767\r\n"}};
  for (const Case& c : cases) {
    Scatter s;
    EXPECT_EQ(s.Run({"t", "0", c.range}), 0);
    EXPECT_EQ(s.File(), c.head) << c.range;
  }
}

TEST(ScatterRun, CountsFrom0To255) {
  struct Case {
    const char* count;
    const char* line_one;
    int points;
  } const cases[] = {{"0", "    0    1000\r\n", 0}, {"1", "    1    1000\r\n", 1}, {"255", "  255    1000\r\n", 255}};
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

// Every argument is checked before the file is created: a refusal names
// what was wrong, creates no file and leaves an existing one as it was.
TEST(ScatterRun, ABadCountOrRangeLeavesTheFileAlone) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } const cases[] = {
      {{"t", "ten", "1000"}, "node count ten is not a whole number"},
      {{"t", "ten", "x"}, "node count ten is not a whole number"},  // the count is looked at first
      {{"t", "300", "x"}, "node count 300 outside 0..255"},
      {{"t", "256", "1000"}, "node count 256 outside 0..255"},
      {{"t", "-1", "1000"}, "node count -1 outside 0..255"},
      {{"t", "10", "x"}, "range x is not a number that fits"},
      {{"t", "10", "3e9"}, "range 3e9 outside 1..32767"},
      {{"t", "10", "0"}, "range 0 outside 1..32767"},
      {{"t", "10", "-100"}, "range -100 outside 1..32767"},
      {{"t", "10", "32768"}, "range 32768 outside 1..32767"},
      {{"t", "10", "1e999"}, "range 1e999 is not a number that fits"},
  };
  const std::string old_file = "    2     100\r\n    10     20\r\n    30     40\r\n";
  for (const Case& c : cases) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(c.args[1] + " " + c.args[2] + (existing ? ", file existing" : ", no file"));
      Scatter s;
      if (existing) s.dir.Write("t.xy", old_file);
      EXPECT_EQ(s.Run(c.args), kExitRefused);
      EXPECT_EQ(s.tp.screen().PlainText(), std::string("napaka v ukazni vrstici\n") + c.why + "\n");
      EXPECT_EQ(s.tp.record().reports, std::vector<std::string>{std::string("scatter: ") + c.why});
      if (existing) {
        EXPECT_EQ(s.File(), old_file);
      } else {
        EXPECT_FALSE(std::filesystem::exists(s.dir.Path("t.xy")));
      }
    }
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
