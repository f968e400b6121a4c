#include "platform/test_backend.h"

#include "platform/keys.h"
#include "platform/text_screen.h"

namespace tsp {

namespace {

class NullTextDevice : public TextDevice {
 public:
  explicit NullTextDevice(std::shared_ptr<TestRecord> r) : r_(std::move(r)) {}
  void Show(const TextScreen&) override {}
  void Finish(const TextScreen&) override {}
  void ReportLine(const std::string& line) override { r_->reports.push_back(line); }

 private:
  std::shared_ptr<TestRecord> r_;
};

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::shared_ptr<TestRecord> r) : r_(std::move(r)) {}
  int Peek() override {
    if (!r_->keys.empty()) return r_->keys.front();
    // A test cannot block: an empty queue always reads as the end of input.
    return kKeyEndOfInput;
  }
  int Take() override {
    int k = Peek();
    if (!r_->keys.empty()) r_->keys.pop_front();
    return k;
  }
  bool WaitFor(int) override { return true; }

 private:
  std::shared_ptr<TestRecord> r_;
};

class RecordingClock : public Clock {
 public:
  explicit RecordingClock(std::shared_ptr<TestRecord> r) : r_(std::move(r)) {}
  void Sleep(int ms) override {
    r_->pauses.push_back(ms);
    r_->paused_ms += ms;
  }

 private:
  std::shared_ptr<TestRecord> r_;
};

class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(std::shared_ptr<TestRecord> r) : r_(std::move(r)) {}
  void Sound(int hz) override { r_->sounds.push_back(hz); }
  void NoSound() override { r_->sounds.push_back(0); }

 private:
  std::shared_ptr<TestRecord> r_;
};

class TestGraphicsDevice : public GraphicsDevice {
 public:
  explicit TestGraphicsDevice(std::shared_ptr<TestRecord> r) : r_(std::move(r)) {}
  int Open() override {
    if (r_->graphics_failure != 0) return r_->graphics_failure;
    ++r_->graphics_opens;
    return 0;
  }
  std::string Message(int result) const override {
    return "Graphics cannot start (error " + std::to_string(result) + ")";
  }
  void Show(const Framebuffer&) override {}
  void Close() override { ++r_->graphics_closes; }

 private:
  std::shared_ptr<TestRecord> r_;
};

}  // namespace

TestPlatform::TestPlatform(bool keys_typed) : record_(std::make_shared<TestRecord>()) {
  Devices d;
  d.keys_typed = keys_typed;
  d.text = std::make_unique<NullTextDevice>(record_);
  d.keys = std::make_unique<ScriptedKeys>(record_);
  d.clock = std::make_unique<RecordingClock>(record_);
  d.speaker = std::make_unique<RecordingSpeaker>(record_);
  d.graphics = std::make_unique<TestGraphicsDevice>(record_);
  platform_ = std::make_unique<Platform>(std::move(d));
}

void TestPlatform::Type(std::string_view text) {
  for (char ch : text) record_->keys.push_back(ch == '\n' ? kKeyEnter : static_cast<unsigned char>(ch));
}

}  // namespace tsp
