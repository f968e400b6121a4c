#pragma once
// Real time: pauses sleep (no busy loop) and pump the window meanwhile.
#include <memory>

#include "platform/devices.h"

namespace tsp {

std::unique_ptr<Clock> MakeSystemClock();

}  // namespace tsp
