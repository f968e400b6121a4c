#include "platform/graphics_choice.h"

#include <utility>

namespace tsp {

namespace {

class ChosenGraphics : public GraphicsDevice {
 public:
  explicit ChosenGraphics(GraphicsChooser choose) : choose_(std::move(choose)) {}
  int Open() override {
    if (chosen_ == nullptr) chosen_ = choose_();
    return chosen_->Open();
  }
  std::string Message(int result) const override {
    return chosen_ != nullptr ? chosen_->Message(result) : GraphicsDevice::Message(result);
  }
  void Show(const Framebuffer& fb) override {
    if (chosen_ != nullptr) chosen_->Show(fb);
  }
  void Close() override {
    if (chosen_ != nullptr) chosen_->Close();
  }
  bool CloseRequested() const override { return chosen_ != nullptr && chosen_->CloseRequested(); }
  void Pump() override {
    if (chosen_ != nullptr) chosen_->Pump();
  }

 private:
  GraphicsChooser choose_;
  std::unique_ptr<GraphicsDevice> chosen_;
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeChosenGraphics(GraphicsChooser choose) {
  return std::make_unique<ChosenGraphics>(std::move(choose));
}

}  // namespace tsp
