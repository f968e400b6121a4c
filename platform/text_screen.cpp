#include "platform/text_screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/number_format.h"

namespace tsp {

void TextScreen::Clear() {
  cells_.fill(Cell{});
  col_ = 1;
  row_ = 1;
  Touch();
}

void TextScreen::GotoXY(int column, int row) {
  col_ = std::clamp(column, 1, kColumns);
  row_ = std::clamp(row, 1, kRows);
}

void TextScreen::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{});
}

// A PC console puts the character, then moves on; writing into the last
// cell of the last row scrolls at once.
void TextScreen::Put(std::uint8_t ch) {
  cells_[(row_ - 1) * kColumns + (col_ - 1)] = Cell{ch, attr_};
  if (++col_ > kColumns) {
    col_ = 1;
    if (++row_ > kRows) {
      row_ = kRows;
      ScrollUp();
    }
  }
}

void TextScreen::Write(std::string_view bytes) {
  const int len = static_cast<int>(bytes.size());
  if (len > 0 && col_ + len - 1 < kColumns) {
    // The common case, text that ends inside its row: no wrap to check.
    Cell* cell = &cells_[(row_ - 1) * kColumns + (col_ - 1)];
    for (char ch : bytes) *cell++ = Cell{static_cast<std::uint8_t>(ch), attr_};
    col_ += len;
  } else {
    for (char ch : bytes) Put(static_cast<std::uint8_t>(ch));
  }
  Touch();
}

void TextScreen::WriteChar(std::uint8_t ch) {
  Put(ch);
  Touch();
}

// Counters are rewritten for every tour of an enumeration, so this avoids
// building a string: the digits go straight into the row when they fit.
void TextScreen::WriteInt(std::int64_t v, int width) {
  char digits[kMaxIntChars];
  const int len = DigitsLastFirst(v, digits);
  const int pad = width > len ? width - len : 0;
  if (col_ + pad + len - 1 <= kColumns) {
    Cell* cell = &cells_[(row_ - 1) * kColumns + (col_ - 1)];
    for (int i = 0; i < pad; ++i) *cell++ = Cell{' ', attr_};
    for (int i = len; i > 0; --i) *cell++ = Cell{static_cast<std::uint8_t>(digits[i - 1]), attr_};
    col_ += pad + len;
    if (col_ > kColumns) {
      col_ = 1;
      if (++row_ > kRows) {
        row_ = kRows;
        ScrollUp();
      }
    }
  } else {
    for (int i = 0; i < pad; ++i) Put(' ');
    for (int i = len; i > 0; --i) Put(static_cast<std::uint8_t>(digits[i - 1]));
  }
  Touch();
}

void TextScreen::LineEnd() {
  col_ = 1;
  if (++row_ > kRows) {
    row_ = kRows;
    ScrollUp();
  }
  Touch();
}

void TextScreen::WriteLine(std::string_view bytes) {
  Write(bytes);
  LineEnd();
}

void TextScreen::SetCursorShape(int start, int end) {
  cursor_visible_ = start <= end;
  Touch();
}

std::string TextScreen::RowBytes(int row) const {
  std::string s(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c) s[c - 1] = static_cast<char>(at(c, row).ch);
  return s;
}

std::string TextScreen::RowText(int row) const {
  std::string bytes = RowBytes(row);
  std::size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
  bytes.resize(end == std::string::npos ? 0 : end + 1);
  return Cp437ToUtf8(bytes);
}

std::size_t TextScreen::PlainTextInto(char* out) const {
  char* end = out;
  char* text_end = out;  // just after the last row that has text
  for (int r = 1; r <= kRows; ++r) {
    char* const row_start = end;
    char* kept = end;  // just after the row's last non-blank character
    for (int c = 1; c <= kColumns; ++c) {
      const std::uint8_t ch = at(c, r).ch;
      end = EncodeUtf8(Cp437ToUnicode(ch), end);
      if (ch != ' ' && ch != 0) kept = end;
    }
    end = kept;
    *end++ = '\n';
    if (kept != row_start) text_end = end;
  }
  return static_cast<std::size_t>(text_end - out);
}

std::string TextScreen::PlainText() const {
  std::string out(kPlainTextMax, '\0');
  out.resize(PlainTextInto(out.data()));
  return out;
}

}  // namespace tsp
