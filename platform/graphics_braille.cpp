#include "platform/graphics_braille.h"

#include <utility>

namespace tsp {

namespace {

class BrailleGraphics : public GraphicsDevice {
 public:
  explicit BrailleGraphics(std::shared_ptr<CursesTerminal> t) : terminal_(std::move(t)) {}
  int Open() override {
    terminal_->EnterGraphics();
    return 0;
  }
  void Show(const Framebuffer& fb) override { terminal_->ShowGraphics(fb); }
  void Close() override { terminal_->LeaveGraphics(); }

 private:
  std::shared_ptr<CursesTerminal> terminal_;
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeBrailleGraphics(std::shared_ptr<CursesTerminal> terminal) {
  return std::make_unique<BrailleGraphics>(std::move(terminal));
}

}  // namespace tsp
