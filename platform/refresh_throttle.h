#pragma once
// Keeps a terminal from being redrawn more often than the eye can follow,
// however often the screen model changes.
#include <chrono>

namespace tsp {

class RefreshThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RefreshThrottle(Clock::duration interval) : interval_(interval) {}

  // True when at least one interval has passed since the last Mark.
  bool Due(Clock::time_point now) const { return now - last_ >= interval_; }
  // Records a redraw made at `now`.
  void Mark(Clock::time_point now) { last_ = now; }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
};

}  // namespace tsp
