#include "platform/graphics_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/key_decoding.h"
#include "platform/keys.h"

namespace tsp {

namespace {

constexpr int kWindowFailed = -1;
constexpr int kTitleBarRoom = 64;
constexpr std::uint32_t kBackground = 0xFF000000;
constexpr std::uint32_t kForeground = 0xFFFFFFFF;

struct SdlKey {
  SDL_Keycode sdl;
  int key;
};

constexpr std::array kSdlKeys = {
    SdlKey{SDLK_RETURN, kKeyEnter},      SdlKey{SDLK_KP_ENTER, kKeyEnter},
    SdlKey{SDLK_ESCAPE, kKeyEscape},     SdlKey{SDLK_BACKSPACE, kKeyBackspace},
    SdlKey{SDLK_TAB, kKeyTab},           SdlKey{SDLK_UP, kKeyUp},
    SdlKey{SDLK_DOWN, kKeyDown},         SdlKey{SDLK_LEFT, kKeyLeft},
    SdlKey{SDLK_RIGHT, kKeyRight},       SdlKey{SDLK_HOME, kKeyHome},
    SdlKey{SDLK_END, kKeyEnd},           SdlKey{SDLK_PAGEUP, kKeyPageUp},
    SdlKey{SDLK_PAGEDOWN, kKeyPageDown}, SdlKey{SDLK_INSERT, kKeyInsert},
    SdlKey{SDLK_DELETE, kKeyDelete},
};

class SdlGraphics : public GraphicsDevice {
 public:
  SdlGraphics(std::shared_ptr<WindowKeys> keys, std::string title)
      : keys_(std::move(keys)), title_(std::move(title)), pixels_(Framebuffer::kWidth * Framebuffer::kHeight) {}

  ~SdlGraphics() override {
    DestroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  int Open() override {
    if (window_ == nullptr && !CreateWindow()) return kWindowFailed;
    close_requested_ = false;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    std::fill(pixels_.begin(), pixels_.end(), kBackground);
    Upload();
    return 0;
  }

  std::string Message(int result) const override {
    if (result == kWindowFailed) return "Graphics window cannot be opened: " + failure_;
    return GraphicsDevice::Message(result);
  }

  void Show(const Framebuffer& fb) override {
    if (window_ == nullptr) return;
    const auto& source = fb.pixels();
    std::transform(source.begin(), source.end(), pixels_.begin(),
                   [](std::uint8_t p) { return p != 0 ? kForeground : kBackground; });
    Upload();
  }

  // The window stays, hidden, for the next start: a program that switches
  // graphics on and off keeps its window where the user put it.
  void Close() override {
    if (window_ != nullptr) SDL_HideWindow(window_);
  }

  bool CloseRequested() const override { return close_requested_; }

  void Pump() override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            close_requested_ = true;
            keys_->push_back(kKeyEscape);
          } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     event.window.event == SDL_WINDOWEVENT_SHOWN) {
            Present();
          }
          break;
        case SDL_KEYDOWN:
          if (const int key = KeyFromSdl(event.key.keysym.sym, (event.key.keysym.mod & KMOD_CTRL) != 0); key != 0) {
            keys_->push_back(key);
          }
          break;
        case SDL_TEXTINPUT:
          AppendTextKeys(event.text.text, *keys_);
          break;
        default:
          break;
      }
    }
  }

 private:
  bool CreateWindow() {
    SDL_Rect usable{0, 0, Framebuffer::kWidth, Framebuffer::kHeight + kTitleBarRoom};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = WindowScale(usable.w, usable.h);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               Framebuffer::kWidth * scale, Framebuffer::kHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr && window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
      SDL_RenderSetLogicalSize(renderer_, Framebuffer::kWidth, Framebuffer::kHeight);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   Framebuffer::kWidth, Framebuffer::kHeight);
    }
    if (texture_ == nullptr) {
      failure_ = SDL_GetError();
      DestroyWindow();
      return false;
    }
    return true;
  }

  void DestroyWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void Upload() {
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), Framebuffer::kWidth * sizeof(std::uint32_t));
    Present();
  }

  void Present() {
    if (renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  std::shared_ptr<WindowKeys> keys_;
  std::string title_;
  std::vector<std::uint32_t> pixels_;
  std::string failure_;
  SDL_Window* window_ = nullptr;
  bool close_requested_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<GraphicsDevice> MakeSdlGraphics(std::shared_ptr<WindowKeys> keys, std::string title) {
  // Only the displays the session names: without the list SDL quietly
  // falls back to its off-screen driver, and asking Wayland with no
  // session prints complaints over the terminal's screen.
  std::string drivers;
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0') drivers = "x11";
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w != nullptr && *w != '\0') {
    drivers += drivers.empty() ? "wayland" : ",wayland";
  }
  if (drivers.empty()) return nullptr;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // SIGINT and SIGTERM stay the program's: they end it, as they should.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<SdlGraphics>(std::move(keys), std::move(title));
}

int WindowScale(int usable_width, int usable_height) {
  const int scale = std::min(usable_width / Framebuffer::kWidth, (usable_height - kTitleBarRoom) / Framebuffer::kHeight);
  return std::max(scale, 1);
}

int KeyFromSdl(int sdl_keycode, bool ctrl) {
  for (const SdlKey& k : kSdlKeys) {
    if (k.sdl == sdl_keycode) return k.key;
  }
  if (sdl_keycode >= SDLK_F1 && sdl_keycode <= SDLK_F10) return kKeyF1 + (sdl_keycode - SDLK_F1);
  if (ctrl && sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) return sdl_keycode - SDLK_a + 1;
  return 0;
}

}  // namespace tsp
