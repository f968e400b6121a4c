#pragma once
// The pauses that pace the workbench's animation.
#include "platform/platform.h"

namespace tsp {

// Pauses `ms` milliseconds, unless the user has asked the program to stop:
// the run then finishes at full speed, with the same results, and the
// report follows at once.
inline void AnimationPause(Platform& platform, int ms) {
  if (!platform.InterruptRequested()) platform.Pause(ms);
}

}  // namespace tsp
