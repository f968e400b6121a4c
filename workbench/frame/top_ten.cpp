#include "workbench/frame/top_ten.h"

#include <functional>
#include <string_view>

#include "common/text_writer.h"
#include "platform/number_format.h"
#include "platform/platform.h"
#include "workbench/frame/animation_pause.h"

namespace tsp {
namespace {

// Code page 437 box-drawing characters.
constexpr char kVertical = static_cast<char>(186);       // ║
constexpr char kThinVertical = static_cast<char>(179);   // │

constexpr int kBoardColumn = 30;     // left frame
constexpr int kBoardRightColumn = 68;
constexpr int kRunColumn = 38;
constexpr int kValueColumn = 49;
constexpr int kInnerColumn = 48;     // the │ between run and value
constexpr int kPlaceRowOffset = 6;   // place p is on row p + 6
constexpr int kNewestRow = 18;
constexpr int kRunWidth = 8;
constexpr int kValueWidth = 17;

std::string Repeat(int code, int count) { return std::string(static_cast<std::size_t>(count), static_cast<char>(code)); }

std::string Char(int code) { return std::string(1, static_cast<char>(code)); }

BoxLines MakeBoxLines() {
  BoxLines b;
  b.top = Char(201) + Repeat(205, 37) + Char(187);
  b.title = Char(199) + Repeat(196, 8) + "    T O P   T E N    " + Repeat(196, 8) + Char(182);
  b.double_rule = Char(204) + Repeat(205, 37) + Char(185);
  b.table_head = Char(204) + Repeat(205, 4) + Char(209) + Repeat(205, 12) + Char(209) + Repeat(205, 19) + Char(185);
  b.table_foot = Char(199) + Repeat(196, 4) + Char(193) + Repeat(196, 12) + Char(197) + Repeat(196, 19) + Char(182);
  b.table_close = Char(204) + Repeat(205, 17) + Char(207) + Repeat(205, 19) + Char(185);
  b.bottom = Char(200) + Repeat(205, 37) + Char(188);
  return b;
}

bool IsFilled(const TopTenSlot& s) { return s.value < kTopTenEmptyValue; }

void WriteAt(TextScreen& screen, int column, int row, std::string_view text) {
  screen.GotoXY(column, row);
  screen.Write(text);
}

// ║ text ║ on one board row.
void FramedRow(TextScreen& screen, int row, std::string_view inner) {
  WriteAt(screen, kBoardColumn, row, std::string(1, kVertical));
  screen.Write(inner);
  WriteAt(screen, kBoardRightColumn, row, std::string(1, kVertical));
}

// The run number and value of a slot in a row, in the normal widths.
void ShowResult(TextScreen& screen, int row, const TopTenSlot& s, int decimals) {
  WriteAt(screen, kRunColumn, row, FormatInt(s.run, kRunWidth));
  WriteAt(screen, kValueColumn, row, FormatFixed(s.value, kValueWidth, decimals));
}

void DrawPlaceRow(TextScreen& screen, int place, const TopTenSlot& s, int decimals) {
  int row = place + kPlaceRowOffset;
  WriteAt(screen, kBoardColumn, row, std::string(1, kVertical) + FormatInt(place, 3) + " " + kThinVertical);
  if (IsFilled(s)) {
    WriteAt(screen, kRunColumn, row,
            FormatInt(s.run, kRunWidth) + "  " + kThinVertical + FormatFixed(s.value, kValueWidth, decimals));
  } else {
    WriteAt(screen, kInnerColumn, row, std::string(1, kThinVertical));
  }
  WriteAt(screen, kBoardRightColumn, row, std::string(1, kVertical));
}

}  // namespace

const BoxLines& TopTenBoxLines() {
  static const BoxLines lines = MakeBoxLines();
  return lines;
}

void EmptyTopTen(TopTen& board) {
  for (int s = 1; s <= 11; ++s) board.slots[s] = TopTenSlot{};
  board.filled = 0;
}

void DrawTopTenBoard(Platform& platform, TopTen& board, const BoardSettings& settings, bool emptying) {
  TextScreen& screen = platform.screen();
  const BoxLines& box = TopTenBoxLines();
  if (emptying) EmptyTopTen(board);
  screen.Clear();
  WriteAt(screen, kBoardColumn, 1, box.top);
  WriteAt(screen, kBoardColumn, 2, box.title);
  WriteAt(screen, kBoardColumn, 3, box.double_rule);
  FramedRow(screen, 4, settings.title.t1);
  FramedRow(screen, 5, settings.title.t2);
  WriteAt(screen, kBoardColumn, 6, box.table_head);
  for (int p = 1; p <= 10; ++p) DrawPlaceRow(screen, p, board.slots[p], settings.decimals);
  WriteAt(screen, kBoardColumn, 17, box.table_foot);
  WriteAt(screen, kBoardColumn, kNewestRow, std::string(1, kVertical));
  WriteAt(screen, kInnerColumn, kNewestRow, std::string(1, kThinVertical));
  WriteAt(screen, kBoardRightColumn, kNewestRow, std::string(1, kVertical));
  WriteAt(screen, kBoardColumn, 19, box.table_close);
  FramedRow(screen, 20, settings.title.t3);
  WriteAt(screen, kBoardColumn, 21, box.double_rule);
  FramedRow(screen, 22, " ESC   - stop      G - graphic");
  FramedRow(screen, 23, " SPACE - step   ");
  WriteAt(screen, kBoardColumn, 24, box.bottom);
}

int RankNewest(TopTen& board, const std::function<void(int k)>& moved_down) {
  auto& slot = board.slots;
  const TopTenSlot fresh = slot[0];
  if (board.filled < 11) ++board.filled;
  int k = board.filled;
  // Strict comparisons: of equal results the older keeps the better place.
  if (slot[k].value > fresh.value) {
    while (slot[k - 1].value > fresh.value) {
      slot[k] = slot[k - 1];
      if (moved_down) moved_down(k);
      --k;
    }
  }
  slot[k] = fresh;
  return k;
}

void InsertIntoTopTen(Platform& platform, TopTen& board, const BoardSettings& settings, bool text_display) {
  TextScreen& screen = platform.screen();
  auto& slot = board.slots;
  const TopTenSlot fresh = slot[0];
  if (text_display) ShowResult(screen, kNewestRow, fresh, settings.decimals);
  // Each step of the climb: the passed result one row down, the new one
  // shown a row up in high intensity, then the wait.
  const int k = RankNewest(board, [&](int k) {
    if (text_display && k <= 10) ShowResult(screen, k + kPlaceRowOffset, slot[k], settings.decimals);
    if (text_display) {
      screen.SetAttribute(Attribute::High);
      WriteAt(screen, kRunColumn, k + kPlaceRowOffset - 1, FormatInt(fresh.run, kRunWidth));
      WriteAt(screen, kValueColumn, k + kPlaceRowOffset - 1,
              FormatFixed(fresh.value, 9, settings.decimals) + std::string(8, ' '));
      screen.SetAttribute(Attribute::Normal);
    }
    AnimationPause(platform, settings.step_delay_ms);
  });
  if (k <= 10 && text_display) {
    AnimationPause(platform, settings.step_delay_ms);
    ShowResult(screen, k + kPlaceRowOffset, slot[k], settings.decimals);
  }
}

void WriteTopTenToList(TextWriter& list, const TopTen& board, const BoardSettings& settings) {
  const BoxLines& box = TopTenBoxLines();
  const std::string v(1, kVertical);
  const std::string thin(1, kThinVertical);
  list.WriteLine("\f");
  list.WriteLine(box.top);
  list.WriteLine(box.title);
  list.WriteLine(box.double_rule);
  list.WriteLine(v + settings.title.t1 + v);
  list.WriteLine(v + settings.title.t2 + v);
  list.WriteLine(box.table_head);
  for (int p = 1; p <= 10; ++p) {
    const TopTenSlot& s = board.slots[p];
    std::string line = v + FormatInt(p, 3) + " " + thin + FormatInt(s.run, 10) + "  " + thin;
    line += IsFilled(s) ? FormatFixed(s.value, kValueWidth, settings.decimals) : std::string(kValueWidth, ' ');
    line += "  " + v;
    list.WriteLine(line);
  }
  list.WriteLine(box.table_foot);
  const TopTenSlot& last = board.slots[0];
  list.WriteLine(v + FormatInt(last.run, 15) + "  " + thin + FormatFixed(last.value, kValueWidth, settings.decimals) +
                 "  " + v);
  list.WriteLine(box.table_close);
  list.WriteLine(v + settings.title.t3 + v);
  list.WriteLine(box.bottom);
}

}  // namespace tsp
