#include "platform/bell_speaker.h"

#include <utility>

namespace tsp {

namespace {

class BellSpeaker : public Speaker {
 public:
  explicit BellSpeaker(std::function<void()> ring) : ring_(std::move(ring)) {}
  // A tone held on rings once, not at every call.
  void Sound(int hz) override {
    if (hz > 0 && !sounding_ && ring_) ring_();
    sounding_ = hz > 0;
  }
  void NoSound() override { sounding_ = false; }

 private:
  std::function<void()> ring_;
  bool sounding_ = false;
};

}  // namespace

std::unique_ptr<Speaker> MakeBellSpeaker(std::function<void()> ring) {
  return std::make_unique<BellSpeaker>(std::move(ring));
}

}  // namespace tsp
