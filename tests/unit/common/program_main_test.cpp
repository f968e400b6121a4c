// How a program's body ends: its result, an early exit, a failed file
// operation with its report, refused input.
#include "common/program_main.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/program_exit.h"
#include "common/program_help.h"
#include "common/start_up.h"
#include "platform/test_backend.h"

namespace tsp {
namespace {

TEST(PlatformProgramMain, ResultOfTheBodyIsTheExitCode) {
  TestPlatform t;
  std::vector<std::string> seen;
  const int code = RunProgramOn(t.platform(), ProgramInfo{}, {"a", "b"}, [&seen](Platform&, const CommandLine& line) {
    seen = line.args;
    return 7;
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(PlatformProgramMain, EarlyExitGivesItsCode) {
  TestPlatform t;
  EXPECT_EQ(RunProgramOn(t.platform(), ProgramInfo{}, {}, [](Platform&, const auto&) -> int { EndProgram(1); }), 1);
}

TEST(PlatformProgramMain, FailedFileOperationIsReportedWithItsNumber) {
  struct Case {
    int code;
    const char* where;
    const char* reason;
    const char* report;
  };
  const Case cases[] = {
      {2, "opening data file test.dis", "", "Runtime error 002 at opening data file test.dis."},
      {2, "opening data file test.dis", "No such file or directory", "Runtime error 002 at opening data file test.dis."},
      {106, "reading data file test.dis", "", "Runtime error 106 at reading data file test.dis."},
      {101, "writing list file out.lst", "", "Runtime error 101 at writing list file out.lst."},
  };
  for (const Case& c : cases) {
    TestPlatform t;
    t.screen().Write("half a line");
    const int code = RunProgramOn(t.platform(), ProgramInfo{}, {}, [&c](Platform&, const auto&) -> int {
      throw IoError(c.code, c.where, c.reason);
    });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(t.screen().RowText(1), "half a line");
    EXPECT_EQ(t.screen().RowText(2), c.report);  // on a line of its own
    EXPECT_EQ(t.screen().RowText(3), c.reason);  // and the reason on the next
  }
}

TEST(PlatformProgramMain, RefusedInputWaitsForEnterAndEndsAsRefused) {
  TestPlatform t;
  t.Type("ignored\n");
  bool went_on = false;
  const int code = RunProgramOn(t.platform(), ProgramInfo{}, {}, [&went_on](Platform& p, const auto&) {
    Refuse(p, "too many nodes", RefusalScreen::AtCursor);
    went_on = true;
    return 5;
  });
  EXPECT_EQ(code, kExitRefused);
  EXPECT_FALSE(went_on);
  EXPECT_TRUE(t.record().keys.empty());  // the Enter was waited for
  EXPECT_EQ(t.screen().RowText(1), "too many nodesignored");
}

TEST(PlatformProgramMain, GraphicsStartFailureCanBeForced) {
  TestPlatform t;
  t.record().graphics_failure = -2;
  Platform& p = t.platform();
  const int result = p.StartGraphics();
  EXPECT_EQ(result, -2);
  EXPECT_EQ(p.graphics().Result(), -2);
  EXPECT_FALSE(p.graphics().active());
  EXPECT_FALSE(p.graphics().ErrorMessage(result).empty());
  EXPECT_EQ(t.record().graphics_opens, 0);
}

TEST(PlatformProgramMain, GraphicsStartClearsAndLeaveKeepsTheMode) {
  TestPlatform t;
  Platform& p = t.platform();
  ASSERT_EQ(p.StartGraphics(), 0);
  p.graphics().SetWriteMode(DrawMode::ExclusiveOr);
  p.graphics().Line(0, 0, 9, 0);
  p.LeaveGraphics();
  EXPECT_EQ(p.graphics().MaxX(), 639);  // still known after leaving
  EXPECT_EQ(p.graphics().MaxY(), 479);
  ASSERT_EQ(p.StartGraphics(), 0);
  EXPECT_EQ(p.graphics().framebuffer().pixel(0, 0), 0);
  EXPECT_EQ(p.graphics().framebuffer().mode(), DrawMode::Normal);
  std::uint16_t ax = 0, ay = 0;
  p.graphics().AspectRatio(ax, ay);
  EXPECT_EQ(ax, 10000);
  EXPECT_EQ(ay, 10000);
  EXPECT_EQ(t.record().graphics_opens, 2);
  EXPECT_EQ(t.record().graphics_closes, 1);
}

}  // namespace
}  // namespace tsp
