#include "enumerat/counter_row.h"

#include <algorithm>
#include <optional>

#include "enumerat/enumeration.h"
#include "platform/text_screen.h"

namespace tsp {

namespace {

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
// The widest counter, "-2147483648", fills columns 10 to 20.
constexpr int kWidestCounter = 11;

// The counter values whose written form takes at least `width` characters,
// as one interval of the counter's unsigned 32-bit pattern: the positive
// values from 10^(width-1) up and, past the wrap, the negative values down
// to -10^(width-2).
struct PatternRange {
  std::uint64_t lo, hi;
};

PatternRange PatternsOfWidth(int width) {
  std::uint64_t p = 1;
  for (int i = 0; i < width - 2; ++i) p *= 10;
  if (width > 10) return {kWrap / 2, kWrap - p};
  return {p * 10, kWrap - p};
}

// The last tour at or before `tours` whose counter takes at least `width`
// characters.
std::optional<std::uint64_t> LastTourOfWidth(std::int32_t start, std::uint64_t tours, int width) {
  const PatternRange r = PatternsOfWidth(width);
  const std::uint64_t u = static_cast<std::uint32_t>(CounterAt(start, tours));
  std::uint64_t back = 0;
  if (u > r.hi) {
    back = u - r.hi;
  } else if (u < r.lo) {
    back = u + kWrap - r.hi;
  }
  if (back >= tours) return std::nullopt;
  return tours - back;
}

struct RowWrite {
  std::uint64_t tour;
  std::optional<std::int16_t> cost;
};

}  // namespace

std::int32_t CounterAt(std::int32_t start, std::uint64_t tour) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(tour));
}

void RestoreCounterRow(TextScreen& screen, std::int32_t start, std::uint64_t tours,
                       const std::vector<CostedTour>& records) {
  if (tours == 0) return;
  // Each column is left by the last write that reached it: the last
  // counter of each width beyond 8, the last counter, and every record.
  std::vector<RowWrite> writes;
  for (const CostedTour& r : records) writes.push_back({r.tour, r.cost});
  for (int width = kCounterWidth + 1; width <= kWidestCounter; ++width) {
    if (auto t = LastTourOfWidth(start, tours, width)) writes.push_back({*t, std::nullopt});
  }
  writes.push_back({tours, std::nullopt});
  // A record's write includes its counter, so it stands for a plain
  // counter write of the same tour.
  std::stable_sort(writes.begin(), writes.end(), [](const RowWrite& a, const RowWrite& b) {
    return a.tour != b.tour ? a.tour < b.tour : a.cost.has_value() > b.cost.has_value();
  });
  std::uint64_t last = 0;
  for (const RowWrite& w : writes) {
    if (w.tour == last && !w.cost) continue;
    last = w.tour;
    screen.GotoXY(kCounterColumn, kCounterRow);
    screen.WriteInt(CounterAt(start, w.tour), kCounterWidth);
    if (w.cost) screen.WriteInt(*w.cost, kRecordWidth);
  }
}

}  // namespace tsp
