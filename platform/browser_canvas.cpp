/*
 * Passes each graphics call straight to the page and keeps no state of its own; pixels go over as
 * a bare pointer without a size.
 */
#include "platform/browser_devices.h"
#include "platform/browser_page.h"

namespace tsp {

namespace {

class BrowserCanvas final : public GraphicsDevice {
 public:
  int Open() override {
    page::ShowGraphics(true);
    return 0;
  }
  void Show(const Framebuffer& fb) override { page::ShowPixels(fb.pixels().data()); }
  void Close() override { page::ShowGraphics(false); }
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeBrowserCanvas() { return std::make_unique<BrowserCanvas>(); }

}  // namespace tsp
