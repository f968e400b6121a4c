#include "platform/graphics_offscreen.h"

namespace tsp {

namespace {

class OffscreenGraphics : public GraphicsDevice {
 public:
  int Open() override { return 0; }
  void Show(const Framebuffer&) override {}
  void Close() override {}
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeOffscreenGraphics() { return std::make_unique<OffscreenGraphics>(); }

}  // namespace tsp
