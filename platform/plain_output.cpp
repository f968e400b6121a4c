/*
 * Writes the screen as plain text to a descriptor, skipping text identical to the last print.
 * Attach must come first, since the exit paths print through the screen pointer it stores. Waits
 * and the finish go through Print; a signal takes a separate path that builds no string.
 */
#include "platform/plain_output.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/fd_io.h"
#include "platform/signals.h"
#include "platform/text_screen.h"

namespace tsp {

namespace {

class PlainTextDevice final : public TextDevice, public ExitGuard {
 public:
  PlainTextDevice(int fd, bool report_refusals)
      : fd_(fd), report_refusals_(report_refusals), signal_text_(new char[TextScreen::kPlainTextMax]) {}
  // The guard registry holds a raw pointer, so it must go before the object does; after Finish
  // this finds nothing to remove.
  ~PlainTextDevice() override { RemoveExitGuard(this); }

  // A run stopped by Ctrl-C or a kill still leaves its last screen.
  void Attach(TextScreen& screen) override {
    screen_ = &screen;
    AddExitGuard(this);
  }
  // Only the waits and the end print: an animation would otherwise print
  // every step.
  void Show(const TextScreen&) override {}
  void BeforeWait(const TextScreen& screen) override { Print(screen); }
  void Finish(const TextScreen& screen) override {
    Print(screen);
    RemoveExitGuard(this);
  }
  void ReportLine(const std::string& line) override {
    if (!report_refusals_) return;
    const std::string text = line + "\n";
    WriteAll(STDERR_FILENO, text.data(), text.size());
  }

  void RestoreFromSignal(int sig) noexcept override {
    (void)sig;
    // Compares version numbers because comparing text would mean allocating, which a signal
    // handler must not do.
    if (screen_ == nullptr || screen_->version() == printed_version_) return;
    WriteAll(fd_, signal_text_.get(), screen_->PlainTextInto(signal_text_.get()));
  }
  void RestoreAtExit() noexcept override {
    if (screen_ != nullptr) Print(*screen_);
  }

 private:
  void Print(const TextScreen& screen) {
    printed_version_ = screen.version();
    std::string text = screen.PlainText();
    // The version is already recorded, so a redraw giving the same text also counts as printed for
    // the signal path.
    if (text == printed_) return;
    WriteAll(fd_, text.data(), text.size());
    printed_ = std::move(text);
  }

  int fd_;
  bool report_refusals_;
  std::string printed_;
  std::uint64_t printed_version_ = 0;
  const TextScreen* screen_ = nullptr;
  // Allocated up front, so the handler only fills it.
  std::unique_ptr<char[]> signal_text_;
};

}  // namespace

std::unique_ptr<TextDevice> MakePlainTextDevice(int fd, bool report_refusals) {
  return std::make_unique<PlainTextDevice>(fd, report_refusals);
}

}  // namespace tsp
