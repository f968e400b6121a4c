#pragma once
// Devices for tests: a scripted key queue, a clock that records every pause
// and returns at once, a speaker that records, and off-screen graphics.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tsp {

struct TestRecord {
  std::deque<int> keys;          // keys still to come; once empty, the input has ended
  std::vector<int> pauses;       // every pause, in milliseconds
  long long paused_ms = 0;       // their sum
  std::vector<int> sounds;       // frequencies sounded (0 for silence)
  int graphics_failure = 0;      // a non-zero result makes graphics start fail
  int graphics_opens = 0;
  int graphics_closes = 0;
  std::vector<std::string> reports;  // lines a script would see on standard error
};

// A platform whose devices report into `record`.
class TestPlatform {
 public:
  // With keys_typed the keys count as typed at a terminal, one at a time.
  explicit TestPlatform(bool keys_typed = false);
  Platform& platform() { return *platform_; }
  TextScreen& screen() { return platform_->screen(); }
  TestRecord& record() { return *record_; }

  // Queues bytes as keys ('\n' becomes Enter).
  void Type(std::string_view text);
  void TypeKey(int key) { record_->keys.push_back(key); }

 private:
  std::shared_ptr<TestRecord> record_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace tsp
