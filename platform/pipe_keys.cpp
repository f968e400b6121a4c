#include "platform/pipe_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "platform/key_decoding.h"
#include "platform/keys.h"
#include "platform/signals.h"

namespace tsp {

namespace {

// A terminal in unbuffered, silent input mode for as long as it lives.
class RawTerminal final : public ExitGuard {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) return;
    active_ = true;
    AddExitGuard(this);
  }
  ~RawTerminal() override { RestoreAtExit(); }
  void RestoreFromSignal(int) noexcept override { tcsetattr(fd_, TCSANOW, &saved_); }
  void RestoreAtExit() noexcept override {
    if (!active_) return;
    active_ = false;
    RemoveExitGuard(this);
    tcsetattr(fd_, TCSANOW, &saved_);
  }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

class PipeKeys : public KeySource {
 public:
  PipeKeys(int fd, bool raw_terminal) : fd_(fd) {
    if (raw_terminal) raw_ = std::make_unique<RawTerminal>(fd);
  }

  int Peek() override {
    if (keys_.empty()) Fill(0);
    return Front();
  }
  int Take() override {
    while (keys_.empty() && !ended_) Fill(-1);
    const int key = Front();
    if (!keys_.empty()) keys_.pop_front();
    return key;
  }
  bool WaitFor(int ms) override {
    if (keys_.empty()) Fill(ms);
    return Front() != 0;
  }

 private:
  int Front() const {
    if (!keys_.empty()) return keys_.front();
    return ended_ ? kKeyEndOfInput : 0;
  }

  // Reads what has arrived, waiting up to `timeout_ms` (-1: no limit) for
  // the first byte. A pipe at its end polls readable for ever, so the end
  // is when read() gives 0, and then nothing is polled again.
  void Fill(int timeout_ms) {
    if (ended_) return;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    if (ready < 0) {
      if (errno != EINTR) ended_ = true;
      return;
    }
    if (ready == 0) return;
    unsigned char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0) {
      if (errno != EINTR && errno != EAGAIN) ended_ = true;
      return;
    }
    if (n == 0) ended_ = true;
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], keys_);
  }

  int fd_;
  std::unique_ptr<RawTerminal> raw_;
  ByteKeyDecoder decoder_;
  std::deque<int> keys_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<KeySource> MakePipeKeys(int fd, bool raw_terminal) {
  return std::make_unique<PipeKeys>(fd, raw_terminal);
}

}  // namespace tsp
