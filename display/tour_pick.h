#pragma once
// Which tours of a solutions file become pictures: all of them, the ones
// --tour picks, or, for a long file, the first ones and the last.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsp {

// Without a pick a file of more tours gives this many and its last one.
inline constexpr int kUnpickedTours = 20;

// --tour K, K-L or last.
struct TourPick {
  int first = 0, last = 0;  // 1-based, first <= last
  bool last_tour = false;   // "last": the file's last tour
};

// The pick written as K, K-L or last; nothing for any other text.
std::optional<TourPick> ParseTourPick(std::string_view text);

struct ChosenTours {
  std::vector<int> numbers;  // ascending tour numbers
  bool limited = false;      // the first kUnpickedTours and the last of more
  std::string fault;         // the pick names a tour the file lacks
};

// The tours of a file of `count` to draw: the pick's, else all when `all`
// or when there are at most kUnpickedTours + 1, else the limited choice.
ChosenTours ChooseTours(const std::optional<TourPick>& pick, bool all, int count);

}  // namespace tsp
