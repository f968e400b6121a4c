#pragma once
// The 80 x 25 text screen as the programs see it. This model is the truth;
// a backend only shows it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tsp {

enum class Attribute : std::uint8_t { Normal, High };

struct Cell {
  std::uint8_t ch = ' ';
  Attribute attr = Attribute::Normal;
  bool operator==(const Cell&) const = default;
};

// Receives a call after every burst of writes, so a backend can show the
// screen at its own pace without the model knowing about it.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnScreenWrites() = 0;
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Blanks every cell and puts the cursor at (1, 1).
  void Clear();
  // Places the cursor; column and row count from 1. Values outside the
  // screen are clamped to it.
  void GotoXY(int column, int row);
  // Writes code page 437 bytes at the cursor with the current attribute.
  // Past column 80 the text continues on the next row; past row 25 the
  // screen scrolls up one row.
  void Write(std::string_view bytes);
  void WriteChar(std::uint8_t ch);
  // FormatInt(v, width) at the cursor.
  void WriteInt(std::int64_t v, int width = 0);
  // Cursor to column 1 of the next row, scrolling at the bottom.
  void LineEnd();
  // Writes the text and then a line end.
  void WriteLine(std::string_view bytes = {});
  void SetAttribute(Attribute a) { attr_ = a; }
  Attribute attribute() const { return attr_; }

  // Cursor shape by start and end scan line, as the PC video service takes
  // them: a start line after the end line hides the cursor.
  void SetCursorShape(int start, int end);
  bool cursor_visible() const { return cursor_visible_; }

  int cursor_column() const { return col_; }
  int cursor_row() const { return row_; }
  const Cell& at(int column, int row) const { return cells_[(row - 1) * kColumns + (column - 1)]; }
  // One row as code page 437 bytes, all 80 of them.
  std::string RowBytes(int row) const;
  // One row as UTF-8 without trailing blanks.
  std::string RowText(int row) const;
  // Rows 1 to the last non-blank row as UTF-8, each without trailing blanks
  // and ended by '\n'; empty when the screen is blank.
  std::string PlainText() const;
  // The most bytes PlainText() can take.
  static constexpr std::size_t kPlainTextMax = kRows * (kColumns * 3 + 1);
  // PlainText() written into `out` (room for kPlainTextMax bytes) without
  // allocating, so that a signal handler may call it; returns its length.
  std::size_t PlainTextInto(char* out) const;

  // Counts every change, so a backend can tell whether anything is new.
  std::uint64_t version() const { return version_; }

  void SetObserver(ScreenObserver* o) { observer_ = o; }

 private:
  void Put(std::uint8_t ch);
  void ScrollUp();
  void Touch() {
    ++version_;
    if (observer_ != nullptr && (++burst_ & 0xFF) == 0) observer_->OnScreenWrites();
  }

  std::array<Cell, kColumns * kRows> cells_{};
  int col_ = 1;
  int row_ = 1;
  Attribute attr_ = Attribute::Normal;
  bool cursor_visible_ = true;
  std::uint64_t version_ = 0;
  std::uint32_t burst_ = 0;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace tsp
