#include "platform/graphics.h"

namespace tsp {

Graphics::Graphics(std::unique_ptr<GraphicsDevice> device) : device_(std::move(device)) {}

int Graphics::Start() {
  if (active_) Leave();
  result_ = device_->Open();
  if (result_ != 0) return result_;
  active_ = true;
  fb_.Clear();
  fb_.SetMode(DrawMode::Normal);
  shown_version_ = ~0ull;
  return 0;
}

void Graphics::Leave() {
  if (!active_) return;
  // What was drawn since the last wait would only flash: it is not shown.
  device_->Close();
  active_ = false;
}

std::string Graphics::ErrorMessage(int result) const { return device_->Message(result); }

void Graphics::Present() {
  if (!active_) return;
  if (fb_.version() != shown_version_) {
    device_->Show(fb_);
    shown_version_ = fb_.version();
  }
  device_->Pump();
}

void Graphics::Pump() {
  if (active_) device_->Pump();
}

}  // namespace tsp
