#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tsp {
namespace {

std::string Row(const TextScreen& s, int row) { return s.RowText(row); }

TEST(PlatformTextScreen, WritesAtTheCursorAndMovesOn) {
  TextScreen s;
  s.GotoXY(5, 3);
  s.Write("abc");
  s.WriteInt(-42, 5);
  EXPECT_EQ(Row(s, 3), "    abc  -42");
  EXPECT_EQ(s.cursor_column(), 13);
  EXPECT_EQ(s.cursor_row(), 3);
}

// A number written in a field behaves like its text, also where the field
// reaches or crosses column 80 and at the bottom-right corner.
TEST(PlatformTextScreen, NumbersInAFieldWrapAndScrollLikeText) {
  struct Case {
    int column, row;
    long long value;
    int width;
  } cases[] = {
      {10, 24, 1234, 8},   // inside the row
      {73, 5, -7, 8},      // ends exactly at column 80
      {76, 5, 123456, 8},  // crosses into the next row
      {79, 25, 42, 4},     // crosses the last row: scrolls
      {1, 1, -9223372036854775807LL - 1, 0},
  };
  for (const Case& c : cases) {
    TextScreen by_number, by_text;
    for (TextScreen* s : {&by_number, &by_text}) {
      s->GotoXY(1, 25);
      s->Write("bottom");
      s->GotoXY(c.column, c.row);
    }
    by_number.WriteInt(c.value, c.width);
    std::string text = std::to_string(c.value);
    if (static_cast<int>(text.size()) < c.width) text.insert(0, c.width - text.size(), ' ');
    by_text.Write(text);
    for (int r = 1; r <= TextScreen::kRows; ++r) EXPECT_EQ(Row(by_number, r), Row(by_text, r)) << c.value << " row " << r;
    EXPECT_EQ(by_number.cursor_column(), by_text.cursor_column()) << c.value;
    EXPECT_EQ(by_number.cursor_row(), by_text.cursor_row()) << c.value;
  }
}

TEST(PlatformTextScreen, LongerTextStaysBehindAShorterOne) {
  TextScreen s;
  s.GotoXY(1, 1);
  s.Write("123456789");
  s.GotoXY(1, 1);
  s.Write("abc");
  EXPECT_EQ(Row(s, 1), "abc456789");
}

TEST(PlatformTextScreen, WrapsPastColumn80) {
  TextScreen s;
  s.GotoXY(78, 2);
  s.Write("abcde");
  EXPECT_EQ(Row(s, 2), std::string(77, ' ') + "abc");
  EXPECT_EQ(Row(s, 3), "de");
  EXPECT_EQ(s.cursor_column(), 3);
  EXPECT_EQ(s.cursor_row(), 3);
}

TEST(PlatformTextScreen, ScrollsAtRow25) {
  TextScreen s;
  s.Write("top");
  s.GotoXY(1, 2);
  s.Write("second");
  s.GotoXY(1, 25);
  s.Write("bottom");
  s.LineEnd();  // the line end on the last row scrolls
  EXPECT_EQ(Row(s, 1), "second");
  EXPECT_EQ(Row(s, 24), "bottom");
  EXPECT_EQ(Row(s, 25), "");
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_column(), 1);

  // So does text running past the last cell of row 25.
  s.GotoXY(79, 25);
  s.Write("xyz");
  EXPECT_EQ(Row(s, 24), std::string(78, ' ') + "xy");
  EXPECT_EQ(Row(s, 25), "z");
}

TEST(PlatformTextScreen, AttributeAppliesToWhatIsWrittenAfter) {
  TextScreen s;
  s.Write("a");
  s.SetAttribute(Attribute::High);
  s.Write("b");
  s.SetAttribute(Attribute::Normal);
  s.Write("c");
  EXPECT_EQ(s.at(1, 1).attr, Attribute::Normal);
  EXPECT_EQ(s.at(2, 1).attr, Attribute::High);
  EXPECT_EQ(s.at(3, 1).attr, Attribute::Normal);
}

TEST(PlatformTextScreen, ClearBlanksAndHomes) {
  TextScreen s;
  s.GotoXY(10, 10);
  s.SetAttribute(Attribute::High);
  s.Write("x");
  s.Clear();
  EXPECT_EQ(s.PlainText(), "");
  EXPECT_EQ(s.at(10, 10), Cell{});
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.cursor_row(), 1);
}

TEST(PlatformTextScreen, GotoOutsideTheScreenIsClamped) {
  TextScreen s;
  s.GotoXY(0, 99);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.cursor_row(), 25);
  s.GotoXY(200, -5);
  EXPECT_EQ(s.cursor_column(), 80);
  EXPECT_EQ(s.cursor_row(), 1);
}

TEST(PlatformTextScreen, CursorShapeTwoOneHides) {
  TextScreen s;
  s.SetCursorShape(2, 1);
  EXPECT_FALSE(s.cursor_visible());
  s.SetCursorShape(11, 12);
  EXPECT_TRUE(s.cursor_visible());
}

// The plain text: rows up to the last with text, trailing blanks dropped,
// blank rows in between kept, code page 437 shown as UTF-8.
TEST(PlatformTextScreen, PlainTextAsTheShellShowsIt) {
  TextScreen s;
  s.GotoXY(3, 2);
  s.Write("\xDA\xC4\xBF  ");  // box corner, line, corner, two blanks
  s.GotoXY(1, 4);
  s.Write("\xE1\xF8 end");
  s.GotoXY(1, 6);
  s.Write("   ");  // blanks only: not a row with text
  EXPECT_EQ(s.PlainText(), "\n  ┌─┐\n\nß° end\n");

  std::string buffer(TextScreen::kPlainTextMax, '\0');
  buffer.resize(s.PlainTextInto(buffer.data()));
  EXPECT_EQ(buffer, s.PlainText());
}

TEST(PlatformTextScreen, PlainTextOfAFullScreenFitsItsBound) {
  TextScreen s;
  for (int i = 0; i < TextScreen::kColumns * TextScreen::kRows - 1; ++i) s.WriteChar(0xDB);  // full block, 3 bytes
  const std::string text = s.PlainText();
  EXPECT_EQ(text.size(), TextScreen::kPlainTextMax - 3);  // the last cell is still blank
  EXPECT_EQ(text.substr(0, 3), "█");
}

}  // namespace
}  // namespace tsp
