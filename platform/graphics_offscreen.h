#pragma once
// Graphics with nowhere to show them: start succeeds, the framebuffer is
// drawn, nothing is displayed.
#include <memory>

#include "platform/framebuffer.h"

namespace tsp {

std::unique_ptr<GraphicsDevice> MakeOffscreenGraphics();

}  // namespace tsp
