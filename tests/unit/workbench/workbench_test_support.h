#pragma once
// Fixtures shared by the workbench tests: list files read back, problem
// files, and a platform that keeps a picture of the text screen at
// every pause.
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/distance_matrix.h"
#include "common/random.h"
#include "platform/cp437.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace tsp {

// The lines of a CR LF file, each converted from code page 437 to UTF-8.
inline std::vector<std::string> ReadLinesCp437(const std::string& path) {
  const std::string bytes = scratch::ReadFile(path);
  std::vector<std::string> lines = scratch::CrLfLines(bytes);
  for (std::string& line : lines)
    if (line != "\f") line = Cp437ToUtf8(line);
  if (!bytes.empty() && !scratch::EndsInCrLf(bytes)) lines.back() += "<no line end>";
  return lines;
}

// A random n x n matrix with entries in [lo, hi]; symmetric on request.
inline DistanceMatrix RandomMatrix(int n, bool symmetric, std::uint64_t seed, int lo = 1, int hi = 999) {
  DistanceMatrix m(100);
  RandomReal r(seed);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      if (symmetric && j < i) {
        m(i, j) = m(j, i);
      } else {
        // In doubles: the width of [-2^30, 2^30] does not fit an int.
        m(i, j) = i == j ? 0 : static_cast<int>(lo + std::floor(r.Next() * (static_cast<double>(hi) - lo + 1)));
      }
    }
  return m;
}

// A data file of the matrix in the usual one-row-per-line layout.
inline std::string DataFileText(const std::string& name, const DistanceMatrix& m, int n) {
  std::string s = name + "\r\n" + std::to_string(n) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) s += " " + std::to_string(m(i, j));
    s += "\r\n";
  }
  return s;
}

// An xy file of n nodes on a circle-ish spread, range 1000.
inline std::string XyFileText(int n) {
  std::string s = std::to_string(n) + " 1000\r\n";
  for (int v = 1; v <= n; ++v) s += std::to_string(37 * v % 1000) + " " + std::to_string(91 * v % 1000) + "\r\n";
  return s;
}

// An exclusive-or framebuffer holding the frame of the drawing area.
inline Framebuffer FramePicture() {
  Framebuffer fb;
  fb.SetMode(DrawMode::ExclusiveOr);
  const int mx = Framebuffer::kWidth - 1, my = Framebuffer::kHeight - 1;
  fb.Line(5, my - 5, mx, my - 5);
  fb.Line(5, my - 5, 5, 5);
  fb.Line(5, 5, mx, 5);
  fb.Line(mx, my - 5, mx, 5);
  return fb;
}

// The text screen as it stood at one pause.
struct Snapshot {
  int ms = 0;
  std::vector<std::string> rows;  // RowText of rows 1..25
  std::vector<Attribute> attrs;   // 80 x 25, row by row
  Attribute attr(int column, int row) const { return attrs[(row - 1) * 80 + (column - 1)]; }
};

// A platform whose keyboard follows a script in which 0 means "no key is
// waiting at this look" (a wait moves past it), whose clock keeps a
// snapshot of the text screen at every pause, and whose graphics counts how
// often it was entered. The input ends after the script.
class ScriptPlatform {
 public:
  explicit ScriptPlatform(std::vector<int> script = {}) : keys_(script.begin(), script.end()) {
    Devices d;
    d.text = std::make_unique<NullText>();
    d.keys = std::make_unique<ScriptKeys>(keys_);
    d.clock = std::make_unique<SnapClock>(*this);
    d.speaker = std::make_unique<NullSpeaker>();
    d.graphics = std::make_unique<CountingGraphics>(graphics_opens);
    platform_ = std::make_unique<Platform>(std::move(d));
  }
  Platform& platform() { return *platform_; }
  // Keys of the script that nothing has taken yet.
  std::size_t keys_left() const { return keys_.size(); }

  std::vector<Snapshot> snapshots;
  int graphics_opens = 0;
  // Called at every pause with its number (from 0), e.g. to raise a signal.
  std::function<void(int)> on_pause;

 private:
  struct NullText : TextDevice {
    void Show(const TextScreen&) override {}
    void Finish(const TextScreen&) override {}
  };
  struct ScriptKeys : KeySource {
    explicit ScriptKeys(std::deque<int>& keys) : keys_(keys) {}
    int Peek() override {
      if (keys_.empty()) return kKeyEndOfInput;
      if (keys_.front() == 0) {
        keys_.pop_front();
        return 0;
      }
      return keys_.front();
    }
    int Take() override {
      int k = Peek();
      while (k == 0) k = Peek();
      if (k != kKeyEndOfInput) keys_.pop_front();
      return k;
    }
    bool WaitFor(int) override { return true; }
    std::deque<int>& keys_;
  };
  struct NullSpeaker : Speaker {
    void Sound(int) override {}
    void NoSound() override {}
  };
  struct CountingGraphics : GraphicsDevice {
    explicit CountingGraphics(int& opens) : opens_(opens) {}
    int Open() override { return ++opens_, 0; }
    std::string Message(int) const override { return {}; }
    void Show(const Framebuffer&) override {}
    void Close() override {}
    int& opens_;
  };
  struct SnapClock : Clock {
    explicit SnapClock(ScriptPlatform& owner) : owner_(owner) {}
    void Sleep(int ms) override {
      const TextScreen& screen = owner_.platform_->screen();
      Snapshot s;
      s.ms = ms;
      for (int r = 1; r <= 25; ++r) {
        s.rows.push_back(screen.RowText(r));
        for (int c = 1; c <= 80; ++c) s.attrs.push_back(screen.at(c, r).attr);
      }
      owner_.snapshots.push_back(std::move(s));
      if (owner_.on_pause) owner_.on_pause(static_cast<int>(owner_.snapshots.size()) - 1);
    }
    ScriptPlatform& owner_;
  };
  std::deque<int> keys_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace tsp
