#pragma once
// Graphics screen services: start and leave graphics mode, the last
// result, the mode's size and aspect factors, lines in normal or
// exclusive-or mode, clear.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/framebuffer.h"

namespace tsp {

class Graphics {
 public:
  // The device decides on each Open where the picture goes.
  explicit Graphics(std::unique_ptr<GraphicsDevice> device);

  // Enters graphics mode; returns the result (0 on success), also kept for
  // Result(). The framebuffer is cleared and the drawing mode is Normal.
  int Start();
  // Back to text mode; the framebuffer and the mode's size stay known.
  void Leave();
  bool active() const { return active_; }
  int Result() const { return result_; }
  std::string ErrorMessage(int result) const;

  int MaxX() const { return Framebuffer::kWidth - 1; }
  int MaxY() const { return Framebuffer::kHeight - 1; }
  void AspectRatio(std::uint16_t& x, std::uint16_t& y) const { x = 10000; y = 10000; }

  void SetWriteMode(DrawMode m) { fb_.SetMode(m); }
  void Line(int x1, int y1, int x2, int y2) { fb_.Line(x1, y1, x2, y2); }
  void Clear() { fb_.Clear(); }

  // Shows what was drawn since the last call (the platform calls this at
  // pauses and waits), and lets the window deliver its events.
  void Present();
  void Pump();

  const Framebuffer& framebuffer() const { return fb_; }
  GraphicsDevice& device() { return *device_; }

 private:
  std::unique_ptr<GraphicsDevice> device_;
  Framebuffer fb_;
  bool active_ = false;
  int result_ = 0;
  std::uint64_t shown_version_ = ~0ull;
};

}  // namespace tsp
