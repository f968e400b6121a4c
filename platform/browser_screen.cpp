#include <array>
#include <cstdint>

#include "platform/browser_devices.h"
#include "platform/browser_page.h"
#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace tsp {

namespace {

class BrowserScreen final : public TextDevice, public ScreenObserver {
 public:
  void Attach(TextScreen& screen) override {
    screen_ = &screen;
    screen.SetObserver(this);
  }
  void Show(const TextScreen& screen) override {
    if (screen.version() == shown_version_) return;
    shown_version_ = screen.version();
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        const Cell& cell = screen.at(column, row);
        const int i = (row - 1) * TextScreen::kColumns + (column - 1);
        chars_[i] = static_cast<std::uint16_t>(Cp437ToUnicode(cell.ch));
        attrs_[i] = cell.attr == Attribute::High ? 1 : 0;
      }
    }
    page::ShowScreen(chars_.data(), attrs_.data(), screen.cursor_column(), screen.cursor_row(),
                     screen.cursor_visible());
  }
  void Finish(const TextScreen& screen) override {
    if (screen_ != nullptr) screen_->SetObserver(nullptr);
    screen_ = nullptr;
    Show(screen);
  }
  // Long output without a wait (a search's progress) is still shown, at
  // the pace the page gets to run and draw it (as a terminal's refresh is
  // throttled), and the page keeps answering meanwhile.
  void OnScreenWrites() override {
    if (screen_ == nullptr || !page::YieldDue()) return;
    Show(*screen_);
    page::YieldIfDue();
  }

 private:
  TextScreen* screen_ = nullptr;
  std::uint64_t shown_version_ = ~0ull;
  std::array<std::uint16_t, TextScreen::kColumns * TextScreen::kRows> chars_{};
  std::array<std::uint8_t, TextScreen::kColumns * TextScreen::kRows> attrs_{};
};

}  // namespace

std::unique_ptr<TextDevice> MakeBrowserScreen() { return std::make_unique<BrowserScreen>(); }

}  // namespace tsp
