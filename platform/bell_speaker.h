#pragma once
// The PC speaker on a machine without one: a sound rings the terminal bell
// once; silence and frequencies make no difference. Never blocks.
#include <functional>
#include <memory>

#include "platform/devices.h"

namespace tsp {

// `ring` sounds the bell; an empty one makes a silent speaker.
std::unique_ptr<Speaker> MakeBellSpeaker(std::function<void()> ring);

}  // namespace tsp
