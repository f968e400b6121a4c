#include "common/start_up.h"

#include <gtest/gtest.h>

#include "common/distance_matrix.h"
#include "common/program_exit.h"
#include "common/text_writer.h"
#include "platform/test_backend.h"
#include "scratch_files.h"

namespace tsp {
namespace {

using scratch::ExitCodeOf;
using scratch::ScratchDir;

const TitleBlock kTitle{" Local optimization - examples       ", " 3-OPT method                        ",
                        " a TSP teaching suite                "};

TEST(CommonStartUp, TitleBlockOnTheScreenAndInTheList) {
  TestPlatform tp;
  tp.screen().Write("old");
  ShowTitleBlock(tp.platform(), kTitle);
  EXPECT_EQ(tp.screen().RowBytes(1), std::string(80, ' '));
  EXPECT_EQ(tp.screen().RowBytes(6).substr(19, 37), kTitle.t1);
  EXPECT_EQ(tp.screen().RowBytes(8).substr(19, 37), kTitle.t3);
  ScratchDir dir;
  TextWriter out(dir.Path("t.lst"), "list file", TextWriter::Mode::Create);
  WriteTitleBlock(out, kTitle);
  out.Close();
  EXPECT_EQ(dir.Read("t.lst"), kTitle.t1 + "\r\n" + kTitle.t2 + "\r\n" + kTitle.t3 + "\r\n");
}

TEST(CommonStartUp, AskFileNameReadsWholeNamesAndAsksAgainWhenEmpty) {
  TestPlatform tp;
  tp.Type("\nabcdefgh\n");
  EXPECT_EQ(AskFileName(tp.platform(), {20, 12, kListFileLabel}, std::nullopt), "abcdefgh");
  EXPECT_EQ(tp.screen().RowText(12), std::string(19, ' ') + "list file        = abcdefgh");
  EXPECT_EQ(tp.screen().cursor_row(), 13);
}

// A name longer than the field is read whole; the row shows what fits and
// the rows below stay as they were, typed or given.
TEST(CommonStartUp, ALongNameKeepsToItsRow) {
  const std::string name = std::string(60, 'a') + std::string(40, 'b') + ".lst";
  const std::string shown = std::string(19, ' ') + "list file        = " + name.substr(0, 41);
  TestPlatform typed;
  typed.screen().GotoXY(1, 13);
  typed.screen().Write("below");
  typed.Type(name + "\x7f\x7f\n");
  EXPECT_EQ(AskFileName(typed.platform(), {20, 12, kListFileLabel}, std::nullopt), name.substr(0, name.size() - 2));
  EXPECT_EQ(typed.screen().RowText(12), shown);
  EXPECT_EQ(typed.screen().RowText(13), "below");
  TestPlatform given;
  EXPECT_EQ(AskFileName(given.platform(), {20, 12, kListFileLabel}, name), name);
  EXPECT_EQ(given.screen().RowText(12), shown);
  EXPECT_EQ(given.screen().RowText(13), "");
  EXPECT_EQ(given.screen().cursor_row(), 13);
}

TEST(CommonStartUp, AGivenNameIsShownAsIfTyped) {
  TestPlatform tp;
  EXPECT_EQ(AskFileName(tp.platform(), {20, 14, kDataFileLabel}, std::string("test.dis")), "test.dis");
  EXPECT_EQ(tp.screen().RowText(14), std::string(19, ' ') + "data file        = test.dis");
  EXPECT_EQ(tp.screen().cursor_row(), 15);
  EXPECT_TRUE(tp.record().keys.empty());
  // Kept whole, and shown as the code page allows.
  TestPlatform utf8;
  EXPECT_EQ(AskFileName(utf8.platform(), {1, 1, kDataFileLabel}, std::string("dat\xc3\xb3.dis")), "dat\xc3\xb3.dis");
  EXPECT_EQ(utf8.screen().RowText(1), std::string(kDataFileLabel) + "dat\u00f3.dis");
}

TEST(CommonStartUp, AnEmptyNameAtTheEndOfInputIsRefused) {
  TestPlatform tp;  // no keys: the input has ended
  EXPECT_EQ(ExitCodeOf([&] { AskFileName(tp.platform(), {20, 12, kListFileLabel}, std::nullopt); }), kExitRefused);
  EXPECT_EQ(tp.screen().RowText(13), "No file name given.");
  EXPECT_EQ(tp.record().reports, std::vector<std::string>{"No file name given."});
}

TEST(CommonStartUp, ARefusalEndsAsRefusedAndTellsScripts) {
  TestPlatform tp;
  EXPECT_EQ(ExitCodeOf([&] { Refuse(tp.platform(), std::string(100, 'x')); }), kExitRefused);
  EXPECT_EQ(tp.screen().RowText(1), std::string(80, 'x'));
  // One line, however long: a pipe's reader can grep it.
  EXPECT_EQ(tp.record().reports, std::vector<std::string>{std::string(100, 'x')});
}

TEST(CommonStartUp, MatrixEchoRows) {
  DistanceMatrix m(3);
  m(1, 2) = 12;
  m(1, 3) = -5;
  m(2, 1) = 12345;
  m(3, 3) = 1073741823;
  const std::vector<std::string> rows = MatrixEchoRows(m, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "   X   12   -5 ");
  EXPECT_EQ(rows[1], "12345    X    0 ");
  EXPECT_EQ(rows[2], "   0    0    X ");
  EXPECT_TRUE(MatrixEchoRows(m, 0).empty());
}

}  // namespace
}  // namespace tsp
