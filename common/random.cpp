#include "common/random.h"

#include <chrono>

namespace tsp {

std::uint64_t RandomReal::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace tsp
