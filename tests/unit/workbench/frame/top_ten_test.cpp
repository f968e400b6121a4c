// The TOP TEN board: its picture, the ranking of new results with the climb
// and its waits, and the list-file copy.
#include "workbench/frame/top_ten.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_writer.h"
#include "platform/cp437.h"
#include "platform/test_backend.h"
#include "tests/unit/workbench/workbench_test_support.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

// Checks a ranking board by running it on a test platform and comparing the drawn rows, the cell
// attributes, the stored slots and the waited time. A new result enters through slot 0, is ranked
// among slots 1 to 11 and climbs past the results it beats; ten of those places are drawn, the
// eleventh is ranked but hidden. The bottom row shows slot 0, whatever place that result took.
// Tests that insert first empty the board, either directly or by drawing it with the emptying
// flag, because the ranking reads the slots and the filled count. The last test prints the same
// slots to a list file instead.
BoardSettings Settings() {
  BoardSettings s;
  // Each text is padded to 37 columns, the inner width of the frame. The first two belong to the
  // head, the third stands below the newest result, so a change here must also be made in the
  // expected pictures.
  s.title = TitleBlock{" Local optimization - examples       ", " Traveling salesman problem / 3-OPT  ",
                       " Restarts improved one move at a time"};
  return s;
}

// The first six lines, the same on the screen and in the list file.
const std::vector<std::string> kBoardHead = {
      "╔═════════════════════════════════════╗",
      "╟────────    T O P   T E N    ────────╢",
      "╠═════════════════════════════════════╣",
      "║ Local optimization - examples       ║",
      "║ Traveling salesman problem / 3-OPT  ║",
      "╠════╤════════════╤═══════════════════╣",
};

// Columns 30 onwards of every board row, as the user reads them.
std::vector<std::string> BoardRows(const TextScreen& screen) {
  std::vector<std::string> rows;
  // Screen row r ends up at index r - 1: the head takes 0 to 5, places 1 to 10 take 6 to 15, and
  // the newest result is at 17. The length test keeps substr from throwing on a short row and
  // shows its text in the failure message instead.
  for (int r = 1; r <= 24; ++r) {
    std::string text = screen.RowText(r);
    rows.push_back(text.size() >= 29 ? text.substr(29) : "<short: " + text + ">");
  }
  return rows;
}

void Insert(Platform& platform, TopTen& board, std::int64_t run, double value, bool text = true) {
  // Slot 0 is the hand-over point: the ranking takes the new result from there, so it must be set
  // before the call.
  board.slots[0] = TopTenSlot{run, value};
  InsertIntoTopTen(platform, board, Settings(), text);
}

TEST(WorkbenchTopTen, EmptyBoardPicture) {
  TestPlatform tp;
  TopTen board;
  // A stale count, so that the zero expected below proves that drawing with the emptying flag
  // resets it.
  board.filled = 5;
  DrawTopTenBoard(tp.platform(), board, Settings(), true);
  std::vector<std::string> expected = kBoardHead;
  const std::vector<std::string> places = {
      "║  1 │            │                   ║",
      "║  2 │            │                   ║",
      "║  3 │            │                   ║",
      "║  4 │            │                   ║",
      "║  5 │            │                   ║",
      "║  6 │            │                   ║",
      "║  7 │            │                   ║",
      "║  8 │            │                   ║",
      "║  9 │            │                   ║",
      "║ 10 │            │                   ║",
      "╟────┴────────────┼───────────────────╢",
      "║                 │                   ║",
      "╠═════════════════╧═══════════════════╣",
      "║ Restarts improved one move at a time║",
      "╠═════════════════════════════════════╣",
      "║ ESC   - stop      G - graphic       ║",
      "║ SPACE - step                        ║",
      "╚═════════════════════════════════════╝",
  };
  expected.insert(expected.end(), places.begin(), places.end());
  EXPECT_EQ(BoardRows(tp.screen()), expected);
  EXPECT_EQ(board.filled, 0);
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(board.slots[s].value, kTopTenEmptyValue) << s;
  // BoardRows stops at row 24, so the row below the frame needs its own check.
  EXPECT_TRUE(tp.screen().RowText(25).empty());
}

TEST(WorkbenchTopTen, RedrawWithoutEmptyingShowsPlaces) {
  TestPlatform tp;
  TopTen board;
  EmptyTopTen(board);
  board.slots[1] = {7, 1234};
  // Nine digits push the separator and the value one column to the right. The right border stays
  // where it is, so one blank instead of two is left in front of it.
  board.slots[2] = {123456789, -56};
  board.filled = 2;
  DrawTopTenBoard(tp.platform(), board, Settings(), false);
  std::vector<std::string> rows = BoardRows(tp.screen());
  EXPECT_EQ(rows[6], "║  1 │         7  │        1234.0000  ║");
  // A run number wider than its 8 columns widens the field.
  EXPECT_EQ(rows[7], "║  2 │  123456789  │         -56.0000 ║");
  EXPECT_EQ(rows[8], "║  3 │            │                   ║");
  EXPECT_EQ(board.filled, 2);
}

// Where each result ends and what the board waits, for the ranking rules.
TEST(WorkbenchTopTen, RankingAndWaits) {
  struct Case {
    const char* what;
    std::vector<double> before;  // values of the filled places, best first
    double value;
    int place;       // where the new result lands (11: the hidden slot)
    int text_waits;  // 500 ms waits in the text display
  };
  // A result enters at the first free slot, or at slot 11 of a full board, and waits once per step
  // up and once more at its place. Beating three results from slot 4 gives 3 + 1 = 4 waits; going
  // from slot 11 to place 1 gives 10 + 1 = 11. Ending in slot 11 costs no wait, and even a worse
  // result replaces what was there.
  const std::vector<Case> cases = {
      {"first result: one wait, no climb", {}, 50, 1, 1},
      {"worse than all on a part-filled board", {10, 20, 30}, 40, 4, 1},
      {"equal to place 3, better than 4: older keeps its place", {10, 20, 30, 40}, 30, 4, 2},
      {"new best on a part-filled board climbs", {10, 20, 30}, 5, 1, 4},
      {"new best on a full board climbs from 10 to 1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 1, 11},
      {"equal to slot 11 on a full board: replaces slot 11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11, 11, 0},
      {"worse than slot 11 on a full board", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 99, 11, 0},
      {"between places 10 and 11 of a full board", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 11, 11, 0},
      {"better than place 10 of a full board", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 9.5, 10, 2},
  };
  for (const Case& c : cases) {
    for (bool text : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (text ? " (text)" : " (graphics)"));
      TestPlatform tp;
      TopTen board;
      EmptyTopTen(board);
      // The earlier runs are numbered from 1 and stay below 12, so run 100 identifies the new
      // result even where its value equals an older one.
      for (std::size_t i = 0; i < c.before.size(); ++i) board.slots[i + 1] = {static_cast<std::int64_t>(i + 1), c.before[i]};
      board.filled = static_cast<int>(c.before.size());
      Insert(tp.platform(), board, 100, c.value, text);
      EXPECT_EQ(board.slots[c.place].run, 100);
      EXPECT_EQ(board.slots[c.place].value, c.value);
      // The count stops at 11, so a full board drops one result for each new one.
      EXPECT_EQ(board.filled, std::min<int>(static_cast<int>(c.before.size()) + 1, 11));
      for (int s = 2; s <= board.filled; ++s) EXPECT_LE(board.slots[s - 1].value, board.slots[s].value) << s;
      // The last wait, at the place, belongs to the text display only.
      int waits = c.text_waits - (!text && c.place <= 10 ? 1 : 0);
      // The platform adds up the pauses. The climb to place 1 of a full board takes 11 waits or
      // 5500 ms in text and 10 or 5000 ms in graphics; a first result in graphics takes none.
      EXPECT_EQ(tp.record().paused_ms, 500LL * waits);
    }
  }
}

TEST(WorkbenchTopTen, NewestRowAndPlacesAfterInsertion) {
  TestPlatform tp;
  TopTen board;
  DrawTopTenBoard(tp.platform(), board, Settings(), true);
  Insert(tp.platform(), board, 1, 300);
  Insert(tp.platform(), board, 2, 200);
  Insert(tp.platform(), board, 3, 400);
  std::vector<std::string> rows = BoardRows(tp.screen());
  EXPECT_EQ(rows[6], "║  1 │         2  │         200.0000  ║");
  EXPECT_EQ(rows[7], "║  2 │         1  │         300.0000  ║");
  EXPECT_EQ(rows[8], "║  3 │         3  │         400.0000  ║");
  // The bottom row repeats run 3 because it was inserted last, not because of its rank.
  EXPECT_EQ(rows[17], "║              3  │         400.0000  ║");
  // Run 2 climbed past run 1, so this also proves that no highlighted cell is left behind.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(tp.screen().at(c, r).attr, Attribute::Normal) << c << "," << r;
}

TEST(WorkbenchTopTen, GraphicsDisplayDrawsNothing) {
  TestPlatform tp;
  TopTen board;
  EmptyTopTen(board);
  Insert(tp.platform(), board, 1, 300, false);
  Insert(tp.platform(), board, 2, 100, false);
  EXPECT_EQ(tp.screen().PlainText(), "");
  // The ranking must still work when nothing is drawn: run 2 has overtaken run 1.
  EXPECT_EQ(board.slots[1].run, 2);
  EXPECT_EQ(board.slots[2].run, 1);
}

// While a result climbs, the row it has reached shows it in high intensity,
// its value at the left of the value column; the passed results move down.
TEST(WorkbenchTopTen, ClimbShowsTheResultInHighIntensity) {
  ScriptPlatform sp;
  TopTen board;
  DrawTopTenBoard(sp.platform(), board, Settings(), true);
  for (int i = 1; i <= 3; ++i) Insert(sp.platform(), board, i, 100.0 * i);
  // The three insertions above have waited too, and each wait leaves a snapshot; only those of the
  // next insertion are wanted.
  sp.snapshots.clear();
  Insert(sp.platform(), board, 4, 50);
  ASSERT_EQ(sp.snapshots.size(), 4u);  // three climbing steps and the last wait
  const Snapshot& first = sp.snapshots[0];
  // After the first step: place 3's old result moved to place 4, the new one
  // is shown on place 3's row.
  EXPECT_EQ(first.rows[9].substr(29), "║  4 │         3  │         300.0000  ║");
  EXPECT_EQ(first.rows[8].substr(29), "║  3 │         4  │  50.0000          ║");
  // Rows of a snapshot count from 0 but attr takes a column and a row counted from 1, so row 9
  // here is rows[8] above. Column 38 lies in the run field and column 49 is the first, blank cell
  // of the value column: the highlight covers blanks as well.
  EXPECT_EQ(first.attr(38, 9), Attribute::High);
  EXPECT_EQ(first.attr(49, 9), Attribute::High);
  EXPECT_EQ(first.attr(38, 10), Attribute::Normal);
  const Snapshot& at_place = sp.snapshots[3];
  // During the last wait the value is still at the left; only after it is the row redrawn in the
  // normal layout, as checked below.
  EXPECT_EQ(at_place.rows[6].substr(29), "║  1 │         4  │  50.0000          ║");
  std::vector<std::string> rows = BoardRows(sp.platform().screen());
  EXPECT_EQ(rows[6], "║  1 │         4  │          50.0000  ║");
  EXPECT_EQ(rows[7], "║  2 │         1  │         100.0000  ║");
  EXPECT_EQ(sp.platform().screen().at(38, 7).attr, Attribute::Normal);
}

TEST(WorkbenchTopTen, ListCopy) {
  scratch::ScratchDir dir;
  const std::string path = dir.Path("board.lst");
  TopTen board;
  EmptyTopTen(board);
  board.slots[1] = {3, 1234};
  board.slots[2] = {1, 1300};
  board.filled = 2;
  // Set directly without ranking, so 1500 may appear only in the bottom row and not among the
  // places.
  board.slots[0] = {5, 1500};
  {
    // The inner block ends the writer's life before the file is read back.
    TextWriter list(path, "list file", TextWriter::Mode::Create);
    WriteTopTenToList(list, board, Settings());
  }
  std::vector<std::string> lines = ReadLinesCp437(path);
  // The copy starts with a form feed on a line of its own. It differs from the screen in two more
  // ways: unused places print run 0 beside a blank value, and the rows with the keys are left out.
  std::vector<std::string> expected = {"\f"};
  expected.insert(expected.end(), kBoardHead.begin(), kBoardHead.end());
  const std::vector<std::string> places = {
      "║  1 │         3  │        1234.0000  ║",
      "║  2 │         1  │        1300.0000  ║",
      "║  3 │         0  │                   ║",
      "║  4 │         0  │                   ║",
      "║  5 │         0  │                   ║",
      "║  6 │         0  │                   ║",
      "║  7 │         0  │                   ║",
      "║  8 │         0  │                   ║",
      "║  9 │         0  │                   ║",
      "║ 10 │         0  │                   ║",
      "╟────┴────────────┼───────────────────╢",
      "║              5  │        1500.0000  ║",
      "╠═════════════════╧═══════════════════╣",
      "║ Restarts improved one move at a time║",
      "╚═════════════════════════════════════╝",
  };
  expected.insert(expected.end(), places.begin(), places.end());
  EXPECT_EQ(lines, expected);
  // The lines compared above carry no line ends, so CR LF has to be looked for in the raw bytes.
  EXPECT_THAT(scratch::ReadFile(path), HasSubstr("\r\n"));
}

}  // namespace
}  // namespace tsp
