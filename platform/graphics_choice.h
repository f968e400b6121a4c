#pragma once
// Where the graphics screen goes, decided when graphics is first started:
// programs that never draw never touch a display.
#include <functional>
#include <memory>

#include "platform/framebuffer.h"

namespace tsp {

// Gives the device to use; called once, at the first Open.
using GraphicsChooser = std::function<std::unique_ptr<GraphicsDevice>()>;

// A device that asks `choose` for the real one at the first Open and
// passes everything on to it from then on.
std::unique_ptr<GraphicsDevice> MakeChosenGraphics(GraphicsChooser choose);

}  // namespace tsp
