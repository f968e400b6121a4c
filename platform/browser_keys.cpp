#include "platform/browser_devices.h"
#include "platform/browser_page.h"
#include "platform/keys.h"

namespace tsp {

namespace {

class BrowserKeys final : public KeySource {
 public:
  // A program that checks for a key during long work lets the page run
  // now and then, or no key could ever arrive.
  int Peek() override {
    page::YieldIfDue();
    return page::PeekKey();
  }
  int Take() override {
    while (page::PeekKey() == 0) page::WaitForKey(-1);
    return page::TakeKey();
  }
  bool WaitFor(int ms) override {
    if (page::PeekKey() == 0) page::WaitForKey(ms);
    return page::PeekKey() != 0;
  }
};

class BrowserClock final : public Clock {
 public:
  void Sleep(int ms) override { page::Sleep(ms); }
  void Yield() override { page::YieldIfDue(); }
};

}  // namespace

std::unique_ptr<KeySource> MakeBrowserKeys() { return std::make_unique<BrowserKeys>(); }
std::unique_ptr<Clock> MakeBrowserClock() { return std::make_unique<BrowserClock>(); }

}  // namespace tsp
