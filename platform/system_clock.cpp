#include "platform/system_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tsp {

namespace {

// How long a window may go unanswered during a pause.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

class SystemClock : public Clock {
 public:
  void Sleep(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  // Sleeps towards one deadline, so the pumping does not stretch the pause.
  void SleepPumping(int ms, const std::function<void()>& pump) override {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
      pump();
      const Steady::time_point now = Steady::now();
      if (now >= end) return;
      std::this_thread::sleep_for(std::min<Steady::duration>(end - now, kPumpInterval));
    }
  }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace tsp
