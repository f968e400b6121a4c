#pragma once
// Row 24 of the screen as the plain enumeration leaves it, rebuilt from the
// records alone: the fast path cannot afford a screen write per tour.
#include <cstdint>
#include <vector>

namespace tsp {

class TextScreen;

// A tour by its number (from 1, counted from the start of the enumeration)
// and its cost: a record, or a line of the list file.
struct CostedTour {
  std::uint64_t tour;
  std::int16_t cost;
  bool operator==(const CostedTour&) const = default;
};

// The counter shown for tour number `tour` when the counter stood at
// `start` before the first tour: 32-bit, wrapping.
std::int32_t CounterAt(std::int32_t start, std::uint64_t tour);

// Writes row 24 so that it ends exactly as after `tours` tours with the
// counter written at (10, 24) for each and the cost written behind it for
// each of `records` (in tour order). Only the writes that leave a visible
// trace are made, in their original order.
void RestoreCounterRow(TextScreen& screen, std::int32_t start, std::uint64_t tours,
                       const std::vector<CostedTour>& records);

}  // namespace tsp
