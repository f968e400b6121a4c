#pragma once
// The 640 x 480 graphics screen as the programs see it: one byte per pixel,
// 0 background, 1 the default colour.
#include <cstdint>
#include <string>
#include <vector>

namespace tsp {

enum class DrawMode : std::uint8_t { Normal, ExclusiveOr };

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Framebuffer() : pixels_(kWidth * kHeight, 0) {}

  void Clear();
  void SetMode(DrawMode m) { mode_ = m; }
  DrawMode mode() const { return mode_; }
  // Bresenham line from (x1, y1) to (x2, y2), both ends included. The same
  // end points in the same order cover the same pixels every time; pixels
  // off the screen are skipped, so any 16-bit coordinates are safe (the
  // coordinates are taken as signed 16-bit values; wider ones wrap).
  void Line(int x1, int y1, int x2, int y2);
  std::uint8_t pixel(int x, int y) const { return pixels_[y * kWidth + x]; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t version() const { return version_; }

 private:
  void Plot(int x, int y);
  std::vector<std::uint8_t> pixels_;
  DrawMode mode_ = DrawMode::Normal;
  std::uint64_t version_ = 0;
};

// Where the framebuffer is shown: a window, the terminal, or nowhere.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  // Opens the display; 0 on success, otherwise a result code for Message.
  virtual int Open() = 0;
  // One line for a result of Open; this default serves the devices that
  // cannot fail.
  virtual std::string Message(int result) const;
  // Shows the framebuffer (called at pauses and waits, and when closing).
  virtual void Show(const Framebuffer& fb) = 0;
  // Back to text mode.
  virtual void Close() = 0;
  // Delivers pending window events; keys typed into the window are queued
  // for the keyboard, a closed window queues ESC.
  virtual void Pump() {}
  // The user closed the window since it was last opened.
  virtual bool CloseRequested() const { return false; }
};

}  // namespace tsp
