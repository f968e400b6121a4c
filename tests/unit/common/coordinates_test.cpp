#include "common/coordinates.h"

#include <gtest/gtest.h>

#include "common/program_exit.h"

#include "common/io_error.h"
#include "common/text_writer.h"
#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ExitCodeOf;
using scratch::ScratchDir;

TEST(CommonScreenMapping, MapsTheWorkedExamples) {
  // Largest coordinates 639 x 479, aspect 1, range 1000.
  struct Case {
    double x, y;
    int sx, sy;
  } const cases[] = {
      {0, 0, 5, 474},       {1000, 1000, 639, 0}, {500, 500, 322, 237},
      {250, 0, 164, 474},   // 163.5 rounds up
      {1, 1, 6, 474},       {-10, 1100, -1, -47},  // outside the square: nothing clips
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.x) + ", " + testing::PrintToString(c.y));
    EXPECT_EQ(ScreenColumn(c.x, 1000, 634), c.sx);
    EXPECT_EQ(ScreenRow(c.y, 1000, 1.0, 474), c.sy);
  }
  // The vertical scale is the aspect times the height only.
  EXPECT_EQ(ScreenRow(1000, 1000, 0.75, 474), 474 - 356);
  // Far outside: the low 16 bits of the 32-bit value.
  EXPECT_EQ(ScreenColumn(65536 + 100, 634, 634), static_cast<std::int16_t>(65536 + 105));
  EXPECT_EQ(ScreenColumn(1e30, 1, 634), ScreenColumn(1e30, 1, 634));  // defined, whatever it is
}

TEST(CommonScreenMapping, EchoLineWidthsAndUnsignedRows) {
  EXPECT_EQ(CoordinateEchoLine(500, 500, 322, 237), "   500   500     322   237");
  EXPECT_EQ(CoordinateEchoLine(1000.5, -3.5, 5, 474), "  1001    -4       5   474");
  EXPECT_EQ(CoordinateEchoLine(1234567, -0.4, -1, -47), "1234567     0   65535 65489");
  // Coordinates that fill their fields stay apart.
  EXPECT_EQ(CoordinateEchoLine(123456, 654321, 5, 474), "123456 654321       5   474");
  EXPECT_EQ(CoordinateEchoLine(-12345, -54321, 5, 474), "-12345 -54321       5   474");
}

TEST(CommonGraphicsStart, FailureReportsBeepsAndEndsWithOne) {
  TestPlatform tp;
  tp.record().graphics_failure = -3;
  tp.screen().GotoXY(10, 4);
  EXPECT_EQ(ExitCodeOf([&] { StartGraphics(tp.platform(), false); }), 1);
  const std::string message = tp.platform().graphics().ErrorMessage(-3);
  EXPECT_EQ(tp.screen().RowText(4), std::string(9, ' ') + message);
  EXPECT_EQ(tp.screen().cursor_row(), 4);  // no line end
  EXPECT_EQ(tp.record().sounds, (std::vector<int>{300, 0}));
  EXPECT_EQ(tp.record().pauses, (std::vector<int>{100}));
}

TEST(CommonGraphicsStart, SetsTheAspectAndTheDrawingMode) {
  TestPlatform tp;
  EXPECT_DOUBLE_EQ(StartGraphics(tp.platform(), true), 1.0);
  EXPECT_EQ(tp.platform().graphics().framebuffer().mode(), DrawMode::ExclusiveOr);
  StartGraphics(tp.platform(), false);
  EXPECT_EQ(tp.platform().graphics().framebuffer().mode(), DrawMode::Normal);
}

TEST(CommonCoordinates, WorkbenchMeasuresGraphicsAndEchoesEveryNode) {
  ScratchDir dir;
  TestPlatform tp;
  const std::string xy = dir.Write("t.xy", "3 1000 comment\r\n0 0\r\n1000 1000 text\r\n500.0 5e2\r\n9 9\r\n");
  Coordinates c;
  {
    TextWriter list(dir.Path("t.lst"), "list file", TextWriter::Mode::Create);
    c = ReadCoordinates(tp.platform(), xy, CoordinateUser::Workbench, &list);
    list.Close();
  }
  EXPECT_EQ(c.n, 3);
  EXPECT_EQ(c.m, 1000);
  EXPECT_EQ(c.W, 634);
  EXPECT_EQ(c.H, 474);
  EXPECT_EQ(c.sx.size(), 101u);
  EXPECT_EQ(c.sx[2], 639);
  EXPECT_EQ(c.sy[2], 0);
  EXPECT_EQ(c.sx[4], 0);  // beyond n stays zero
  EXPECT_EQ(dir.Read("t.lst"),
            "     0     0       5   474\r\n"
            "  1000  1000     639     0\r\n"
            "   500   500     322   237\r\n");
  // Graphics was started once to measure it and left again.
  EXPECT_EQ(tp.record().graphics_opens, 1);
  EXPECT_EQ(tp.record().graphics_closes, 1);
  EXPECT_FALSE(tp.platform().graphics().active());
}

TEST(CommonCoordinates, ViewerUsesTheGraphicsAlreadyOn) {
  ScratchDir dir;
  TestPlatform tp;
  StartGraphics(tp.platform(), false);
  const Coordinates c =
      ReadCoordinates(tp.platform(), dir.Write("t.xy", "2 100\n50 50\n"), CoordinateUser::Display, nullptr);
  EXPECT_EQ(c.sx.size(), 201u);
  EXPECT_EQ(c.sx[1], 322);
  EXPECT_EQ(c.sy[1], 237);
  // The file ended before node 2: it lies at (0, 0).
  EXPECT_EQ(c.sx[2], 5);
  EXPECT_EQ(c.sy[2], 474);
  EXPECT_EQ(tp.record().graphics_opens, 1);
  EXPECT_TRUE(tp.platform().graphics().active());
}

TEST(CommonCoordinates, CountsAndRangesOfLineOne) {
  struct Case {
    const char* what;
    const char* bytes;
    int n, m;
  } const cases[] = {
      {"n = 0 reads nothing more", "0 1000\r\n1 2\r\n", 0, 1000},
      {"16-bit n and m", "65537 66536\r\n7 7\r\n", 1, 1000},
      {"a negative n", "-5 0\r\n1 2\r\n", -5, 0},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform tp;
    StartGraphics(tp.platform(), false);
    const Coordinates got =
        ReadCoordinates(tp.platform(), dir.Write("t.xy", c.bytes), CoordinateUser::Display, nullptr);
    EXPECT_EQ(got.n, c.n);
    EXPECT_EQ(got.m, c.m);
  }
}

TEST(CommonCoordinates, AFileEndingAfterLineOneWritesOneAndEnds) {
  ScratchDir dir;
  for (const char* bytes : {"3 1000\r\n", "3 1000", "3 1000 x\r\n\x1a 1 2\r\n"}) {
    SCOPED_TRACE(bytes);
    for (CoordinateUser user : {CoordinateUser::Workbench, CoordinateUser::Display}) {
      TestPlatform tp;
      if (user == CoordinateUser::Display) StartGraphics(tp.platform(), false);
      EXPECT_EQ(ExitCodeOf([&] { ReadCoordinates(tp.platform(), dir.Write("t.xy", bytes), user, nullptr); }),
                kExitRefused);
      EXPECT_EQ(tp.screen().PlainText(), "1\n");
      EXPECT_EQ(tp.screen().cursor_column(), 2);
      EXPECT_FALSE(tp.platform().graphics().active());
      EXPECT_EQ(tp.record().graphics_opens, user == CoordinateUser::Display ? 1 : 0);
    }
  }
}

TEST(CommonCoordinates, RefusesWhatTheTablesOrTheMappingCannotTake) {
  struct Case {
    const char* what;
    CoordinateUser user;
    const char* line_one;
    const char* message;
  } const cases[] = {
      {"101 nodes in the workbench", CoordinateUser::Workbench, "101 1000", "Too many nodes in t.xy; at most 100"},
      {"201 nodes in the viewer", CoordinateUser::Display, "201 1000", "Too many nodes in t.xy; at most 200"},
      {"range 0", CoordinateUser::Display, "2 0", "Coordinate range 0 in t.xy"},
      {"range 65536 wraps to 0", CoordinateUser::Workbench, "2 65536", "Coordinate range 0 in t.xy"},
  };
  ScratchDir dir;
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlatform tp;
    if (c.user == CoordinateUser::Display) StartGraphics(tp.platform(), false);
    tp.Type("\n");
    dir.Write("t.xy", std::string(c.line_one) + "\r\n1 1\r\n");
    EXPECT_EQ(ExitCodeOf([&] { ReadCoordinates(tp.platform(), "t.xy", c.user, nullptr); }), kExitRefused);
    EXPECT_EQ(tp.screen().PlainText(), std::string(c.message) + "\n");
    EXPECT_FALSE(tp.platform().graphics().active());
  }
  // The largest tables are taken whole.
  TestPlatform tp;
  StartGraphics(tp.platform(), false);
  std::string full = "200 1000\r\n";
  for (int v = 1; v <= 200; ++v) full += std::to_string(v) + " " + std::to_string(v) + "\r\n";
  dir.Write("t.xy", full);
  EXPECT_EQ(ReadCoordinates(tp.platform(), "t.xy", CoordinateUser::Display, nullptr).sx[200], 132);
  std::filesystem::current_path(cwd);
}

TEST(CommonCoordinates, BadTokensAndMissingFilesAreIoErrors) {
  ScratchDir dir;
  struct Case {
    const char* bytes;
    int code;
  } const cases[] = {{"3 x\r\n1 1\r\n", 106}, {"3.5 100\r\n1 1\r\n", 106}, {"1 100\r\nabc 1\r\n", 106}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TestPlatform tp;
    try {
      ReadCoordinates(tp.platform(), dir.Write("t.xy", c.bytes), CoordinateUser::Workbench, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(e.where(), "reading xy file " + dir.Path("t.xy"));
    }
  }
  TestPlatform tp;
  try {
    ReadCoordinates(tp.platform(), dir.Path("none.xy"), CoordinateUser::Display, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 2);
  }
}

TEST(CommonDrawFrame, ClearsAndDrawsTheFourSides) {
  TestPlatform tp;
  StartGraphics(tp.platform(), false);
  Graphics& g = tp.platform().graphics();
  g.Line(100, 100, 200, 200);
  DrawFrame(tp.platform());
  const Framebuffer& fb = g.framebuffer();
  EXPECT_EQ(fb.pixel(150, 150), 0);
  for (auto [x, y] : {std::pair{5, 474}, {639, 474}, {5, 5}, {639, 5}, {300, 474}, {5, 200}, {300, 5}, {639, 200}}) {
    EXPECT_EQ(fb.pixel(x, y), 1) << x << ", " << y;
  }
  int lit = 0;
  for (std::uint8_t p : fb.pixels()) lit += p;
  EXPECT_EQ(lit, 2 * 635 + 2 * 470 - 4);
  for (auto [x, y] : {std::pair{4, 200}, {300, 475}, {300, 4}, {6, 200}}) EXPECT_EQ(fb.pixel(x, y), 0) << x << ", " << y;
}

}  // namespace
}  // namespace tsp
