#include "display/tour_pick.h"

#include "common/leading_options.h"

namespace tsp {

namespace {

constexpr std::uint64_t kMaxTour = 2147483647;

std::optional<int> TourNumber(std::string_view text) {
  const auto k = ParseBoundedUnsigned(text, 1, kMaxTour);
  if (!k) return std::nullopt;
  return static_cast<int>(*k);
}

}  // namespace

std::optional<TourPick> ParseTourPick(std::string_view text) {
  if (text == "last") return TourPick{0, 0, true};
  const std::size_t dash = text.find('-');
  const std::optional<int> first = TourNumber(text.substr(0, dash));
  const std::optional<int> last = dash == std::string_view::npos ? first : TourNumber(text.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return TourPick{*first, *last, false};
}

ChosenTours ChooseTours(const std::optional<TourPick>& pick, bool all, int count) {
  ChosenTours chosen;
  const auto range = [&](int first, int last) {
    for (int k = first; k <= last; ++k) chosen.numbers.push_back(k);
  };
  if (pick && pick->last_tour) {
    if (count > 0) chosen.numbers.push_back(count);
    else chosen.fault = "holds no tour";
  } else if (pick) {
    if (pick->last > count) {
      chosen.fault = "holds " + std::to_string(count) + (count == 1 ? " tour" : " tours") + ", no tour " +
                     std::to_string(pick->last);
    } else {
      range(pick->first, pick->last);
    }
  } else if (all || count <= kUnpickedTours + 1) {
    range(1, count);
  } else {
    range(1, kUnpickedTours);
    chosen.numbers.push_back(count);
    chosen.limited = true;
  }
  return chosen;
}

}  // namespace tsp
