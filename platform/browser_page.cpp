// The calls into the page, as JavaScript run by Emscripten. `Module` is
// the program's module; the runtime puts its page in Module.tspPage.
#include "platform/browser_page.h"

#include <emscripten.h>

#include <csignal>
#include <cstdlib>

#include "platform/signals.h"

namespace tsp::page {

namespace {

// How long long work may keep the page from its event loop: a key typed
// meanwhile reaches the program within about this time, and the page's
// drawing follows at this pace. Each return to the event loop costs an
// unwind of the stack (ASYNCIFY), so not much less.
constexpr double kYieldIntervalMs = 25.0;

EM_JS(void, js_show_screen, (const std::uint16_t* chars, const std::uint8_t* attrs, int column, int row, int cursor),
      { Module.tspPage.showScreen(HEAPU16.slice(chars >> 1, (chars >> 1) + 2000), HEAPU8.slice(attrs, attrs + 2000),
                                  column, row, cursor !== 0); });
EM_JS(int, js_take_key, (), { return Module.tspPage.takeKey(); });
EM_JS(int, js_peek_key, (), { return Module.tspPage.peekKey(); });
EM_ASYNC_JS(void, js_wait_for_key, (int ms), { await Module.tspPage.waitForKey(ms); });
EM_ASYNC_JS(void, js_yield, (), { await Module.tspPage.yieldToPage(); });
EM_JS(void, js_show_graphics, (int on), { Module.tspPage.showGraphics(on !== 0); });
EM_JS(void, js_show_pixels, (const std::uint8_t* pixels),
      { Module.tspPage.showPixels(HEAPU8.subarray(pixels, pixels + 640 * 480)); });
EM_JS(void, js_bell, (), { Module.tspPage.bell(); });
// The PNG's length, its bytes in a buffer of malloc's at *out.
EM_ASYNC_JS(int, js_encode_png, (const std::uint8_t* pixels, std::uint8_t** out), {
  const bytes = await Module.tspPage.encodePng(HEAPU8.slice(pixels, pixels + 640 * 480));
  if (!bytes) return 0;
  const at = _malloc(bytes.length);
  HEAPU8.set(bytes, at);
  HEAPU32[out >> 2] = at;
  return bytes.length;
});

double last_yield = 0;

}  // namespace

// Ctrl-C in the page: where the program catches interrupts (a batch, the
// workbench's runs) it stops as after SIGINT at a terminal. Elsewhere a
// terminal's SIGINT would end the program at once; a page has no such
// end, so the key is dropped there. A second one is dropped too.
extern "C" EMSCRIPTEN_KEEPALIVE void tsp_page_interrupt() {
  if (InterruptCatching() && !InterruptRequested()) std::raise(SIGINT);
}

void ShowScreen(const std::uint16_t* chars, const std::uint8_t* attrs, int column, int row, bool cursor_visible) {
  js_show_screen(chars, attrs, column, row, cursor_visible ? 1 : 0);
}

int TakeKey() { return js_take_key(); }
int PeekKey() { return js_peek_key(); }

void WaitForKey(int ms) {
  js_wait_for_key(ms);
  last_yield = emscripten_get_now();
}

void ShowGraphics(bool on) { js_show_graphics(on ? 1 : 0); }
void ShowPixels(const std::uint8_t* pixels) { js_show_pixels(pixels); }
void Bell() { js_bell(); }

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels) {
  std::uint8_t* bytes = nullptr;
  const int length = js_encode_png(pixels, &bytes);
  std::vector<std::uint8_t> png(bytes, bytes + (length > 0 ? length : 0));
  std::free(bytes);
  return png;
}

void Sleep(int ms) {
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
  last_yield = emscripten_get_now();
}

bool YieldDue() { return emscripten_get_now() - last_yield >= kYieldIntervalMs; }

void YieldIfDue() {
  if (!YieldDue()) return;
  js_yield();
  last_yield = emscripten_get_now();
}

}  // namespace tsp::page
