#pragma once
// A platform on the real devices that need no terminal: keys from a pipe,
// the screen printed as plain text into another pipe, the system clock.
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/bell_speaker.h"
#include "platform/graphics_offscreen.h"
#include "platform/pipe_keys.h"
#include "platform/plain_output.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

namespace tsp {

class PipePlatform {
 public:
  PipePlatform() {
    if (pipe(keys_) != 0 || pipe(output_) != 0) throw std::runtime_error("pipe");
    Devices d;
    d.text = MakePlainTextDevice(output_[1], false);
    d.keys = MakePipeKeys(keys_[0]);
    d.clock = MakeSystemClock();
    d.speaker = MakeBellSpeaker(nullptr);
    d.graphics = MakeOffscreenGraphics();
    window_keys_ = d.window_keys;
    platform_ = std::make_unique<Platform>(std::move(d));
  }
  ~PipePlatform() {
    platform_.reset();
    for (int fd : {keys_[0], keys_[1], output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  Platform& platform() { return *platform_; }
  WindowKeys& window_keys() { return *window_keys_; }

  // Sends bytes down the key pipe.
  void Type(const std::string& bytes) { (void)!write(keys_[1], bytes.data(), bytes.size()); }
  // Closes the key pipe: the input ends.
  void EndInput() {
    close(keys_[1]);
    keys_[1] = -1;
  }
  // Everything printed so far (the output pipe is read without waiting).
  std::string Printed() {
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd p{output_[0], POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) return out;
      const ssize_t n = read(output_[0], buffer, sizeof buffer);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int keys_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  std::shared_ptr<WindowKeys> window_keys_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace tsp
