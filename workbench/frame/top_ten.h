#pragma once
// The TOP TEN board: the ten best results of the program run, shown on the
// text screen with a climbing animation and copied into the list file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/start_up.h"

namespace tsp {

class Platform;
class TextWriter;

// A slot whose value is at least this is empty.
inline constexpr double kTopTenEmptyValue = 1.0e30;

struct TopTenSlot {
  std::int64_t run = 0;
  double value = kTopTenEmptyValue;
};

// Slot 0 holds the newest result, slots 1..10 the places shown, slot 11 the
// place below them (compared, never shown). Values never decrease from slot
// 1 to slot 11.
struct TopTen {
  std::array<TopTenSlot, 12> slots{};
  int filled = 0;  // filled slots among 1..11
};

// What the board shows besides the results, passed in by the start-up.
struct BoardSettings {
  TitleBlock title;
  int decimals = 4;
  int step_delay_ms = 500;
};

// Slots 1..11 to run 0 and the empty value, filled count 0; draws nothing.
void EmptyTopTen(TopTen& board);

// Clears the text screen and draws the board at columns 30..68, rows 1..24;
// with `emptying` the storage is emptied first and every place drawn empty.
void DrawTopTenBoard(Platform& platform, TopTen& board, const BoardSettings& settings, bool emptying);

// Ranks slot 0 into slots 1..11 without showing anything and returns its
// place; `moved_down` (may be empty) is called with k each time the result
// in slot k - 1 has moved down to slot k.
int RankNewest(TopTen& board, const std::function<void(int k)>& moved_down);

// Ranks slot 0 into slots 1..11. In the text display the result is shown in
// the newest-result row and climbs to its place in high intensity; the waits
// of the climb happen in the graphics display too.
void InsertIntoTopTen(Platform& platform, TopTen& board, const BoardSettings& settings, bool text_display);

// The form feed line and the board's table as 39-character list-file lines.
void WriteTopTenToList(TextWriter& list, const TopTen& board, const BoardSettings& settings);

// The seven 39-character box lines, in code page 437.
struct BoxLines {
  std::string top, title, double_rule, table_head, table_foot, table_close, bottom;
};
const BoxLines& TopTenBoxLines();

}  // namespace tsp
