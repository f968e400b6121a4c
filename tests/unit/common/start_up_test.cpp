#include "common/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/distance_matrix.h"
#include "common/file_lock.h"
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

// The dialog's rule, whoever starts with it: names from the command line
// are all claimed, then locked, before the first is handed out; typed
// names one by one, each before the next prompt. `refused_at` is how many
// names were handed out before the refusal (-1: none asked), or 3: no
// refusal at all.
TEST(CommonStartUpDialog, NamesAreClaimedAndLockedByOneRule) {
  struct Case {
    const char* what;
    std::vector<std::string> given;  // names in the scratch folder
    std::string typed;
    std::vector<std::pair<std::string, std::string>> others;
    int refused_at;
    std::string refusal;  // with the folder's path put in for @
  };
  const Case cases[] = {
      {"given names, all different", {"a.lst", "a.sol", "a.dis"}, "", {}, 3, ""},
      {"given: a clash at the last name stops before the first file", {"a.lst", "a.sol", "a.lst"}, "", {}, -1,
       "The list file @a.lst and the data file @a.lst are the same file"},
      {"given: an other file of the run is claimed too", {"a.lst", "a.sol", "a.dis"}, "", {{"csv file", "a.sol"}}, -1,
       "The solutions file @a.sol and the csv file @a.sol are the same file"},
      {"typed names, all different", {}, "@a.lst\n@a.sol\n@a.dis\n", {}, 3, ""},
      {"typed: the clash is refused at its own prompt", {}, "@a.lst\n@a.lst\n", {}, 1,
       "The list file @a.lst and the solutions file @a.lst are the same file"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string folder = dir.Path("");
    auto placed = [&](std::string text) {
      for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
      return text;
    };
    std::vector<std::string> given;
    for (const std::string& name : c.given) given.push_back(dir.Path(name));
    std::vector<OtherFile> others;
    for (const auto& [role, name] : c.others) others.push_back({role, dir.Path(name)});
    TestPlatform tp;
    tp.Type(placed(c.typed));
    FileLocks locks(false);
    std::vector<NamedFile> named;
    const std::optional<int> exit = ExitCodeOf([&] {
      StartUpDialog dialog(tp.platform(), locks,
                           {{20, 12, kListFileLabel, "list file", true},
                            {20, 14, kSolutionsFileLabel, "solutions file", true},
                            {20, 16, kDataFileLabel, "data file", false}},
                           given, GivenNames::Shown, others);
      // Given names: both locked files are there before the first name is
      // handed out; typed ones only as they are typed.
      EXPECT_EQ(std::filesystem::exists(dir.Path("a.lst")), !given.empty()) << c.what;
      EXPECT_EQ(std::filesystem::exists(dir.Path("a.sol")), !given.empty()) << c.what;
      for (int k = 0; k < 3; ++k) {
        named.push_back(dialog.Ask());
        if (given.empty() && k == 0) {
          EXPECT_FALSE(std::filesystem::exists(dir.Path("a.sol"))) << c.what;
        }
      }
    });
    EXPECT_EQ(static_cast<int>(named.size()), c.refused_at < 0 ? 0 : c.refused_at) << c.what;
    if (c.refused_at == 3) {
      EXPECT_FALSE(exit.has_value()) << c.what;
      EXPECT_EQ(named[0].name, dir.Path("a.lst")) << c.what;
      EXPECT_EQ(named[2].name, dir.Path("a.dis")) << c.what;
      EXPECT_TRUE(named[0].made && named[1].made && !named[2].made) << c.what;  // made by their locks
      EXPECT_EQ(tp.screen().RowText(16).substr(19, 19), kDataFileLabel) << c.what;
      continue;
    }
    EXPECT_EQ(exit, kExitRefused) << c.what;
    EXPECT_EQ(tp.record().reports, std::vector<std::string>{placed(c.refusal)}) << c.what;
    // Nothing the command line named was touched.
    if (!given.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir.Path("a.lst"))) << c.what;
    }
  }
}

// Names worked out from the command line may stay off the screen.
TEST(CommonStartUpDialog, UnseenGivenNamesLeaveTheScreenAlone) {
  ScratchDir dir;
  TestPlatform tp;
  FileLocks locks(false);
  StartUpDialog dialog(tp.platform(), locks, {{20, 12, kListFileLabel, "list file", true}}, {dir.Path("b.lst")},
                       GivenNames::Unseen);
  EXPECT_EQ(dialog.Ask().name, dir.Path("b.lst"));
  EXPECT_EQ(tp.screen().PlainText(), "");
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
