#include "platform/key_decoding.h"

#ifndef __EMSCRIPTEN__
#include <curses.h>
#endif

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tsp {

int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // The upper half first, then the PC glyphs of the control codes.
  for (int b = 0x80; b < 0x100; ++b) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(b)) == c) return b;
  }
  for (int b = 1; b < 0x20; ++b) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(b)) == c) return b;
  }
  return 0;
}

void AppendTextKeys(std::string_view utf8, std::deque<int>& out) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead >= 0x80 && lead < 0xC0) {  // a stray continuation byte
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    std::size_t j = i + 1;
    for (; j < i + static_cast<std::size_t>(length) && j < utf8.size(); ++j) {
      const auto next = static_cast<std::uint8_t>(utf8[j]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    if (j == i + static_cast<std::size_t>(length) && c != 0 && c <= 0x10FFFF) {
      out.push_back(c < 0x80 ? static_cast<int>(c) : TextKey(c));
    }
    i = j;
  }
}

void ByteKeyDecoder::Feed(std::uint8_t byte, std::deque<int>& out) {
  const bool was_cr = std::exchange(after_cr_, byte == '\r');
  if (byte == '\n' && was_cr) return;
  if (byte == '\r' || byte == '\n') {
    out.push_back(kKeyEnter);
  } else if (byte == 0x7F) {
    out.push_back(kKeyBackspace);
  } else {
    out.push_back(byte);
  }
}

// A web page has no curses keys.
#ifndef __EMSCRIPTEN__
namespace {

struct CursesKey {
  int curses;
  int key;
};

constexpr std::array kFunctionKeys = {
    CursesKey{KEY_UP, kKeyUp},           CursesKey{KEY_DOWN, kKeyDown},
    CursesKey{KEY_LEFT, kKeyLeft},       CursesKey{KEY_RIGHT, kKeyRight},
    CursesKey{KEY_HOME, kKeyHome},       CursesKey{KEY_END, kKeyEnd},
    CursesKey{KEY_PPAGE, kKeyPageUp},    CursesKey{KEY_NPAGE, kKeyPageDown},
    CursesKey{KEY_IC, kKeyInsert},       CursesKey{KEY_DC, kKeyDelete},
    CursesKey{KEY_ENTER, kKeyEnter},     CursesKey{KEY_BACKSPACE, kKeyBackspace},
    CursesKey{KEY_A1, kKeyHome},         CursesKey{KEY_C1, kKeyEnd},
    CursesKey{KEY_A3, kKeyPageUp},       CursesKey{KEY_C3, kKeyPageDown},
    CursesKey{KEY_BTAB, kKeyTab},
};

}  // namespace

int KeyFromCurses(bool is_function_key, std::uint32_t code) {
  if (!is_function_key) {
    if (code == '\n' || code == '\r') return kKeyEnter;
    if (code == 0x7F) return kKeyBackspace;
    if (code < 0x80) return static_cast<int>(code);
    return code <= 0x10FFFF ? TextKey(code) : 0;
  }
  const int c = static_cast<int>(code);
  for (const CursesKey& k : kFunctionKeys) {
    if (k.curses == c) return k.key;
  }
  if (c >= KEY_F(1) && c <= KEY_F(10)) return kKeyF1 + (c - KEY_F(1));
  return 0;
}

#endif  // __EMSCRIPTEN__

}  // namespace tsp
