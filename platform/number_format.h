#pragma once
// Number writing shared by the screen and the files: right-aligned in a
// width, widened when the number needs more room, never cut.
#include <cstdint>
#include <string>

namespace tsp {

// Decimal digits of v (with a minus sign when negative), padded on the left
// with blanks to at least `width` characters. Width 0 gives the bare digits.
std::string FormatInt(std::int64_t v, int width = 0);

// Room for the digits and sign of any 64-bit value.
inline constexpr int kMaxIntChars = 20;
// Writes the digits of v last digit first, then a minus sign when v is
// negative; returns how many characters that took.
int DigitsLastFirst(std::int64_t v, char (&digits)[kMaxIntChars]);

// Appends FormatInt(v, width) to out without a temporary string.
void AppendInt(std::string& out, std::int64_t v, int width = 0);

// The same for a number that follows another one on its line: when v fills
// its field and out ends in a digit, one blank goes first, so the line
// still reads back as the numbers it holds.
void AppendField(std::string& out, std::int64_t v, int width);

// Fixed-point notation with exactly `decimals` digits after the point,
// right-aligned in `width` (1234 with 4 decimals reads "1234.0000"); a
// value exactly halfway rounds away from zero (2.5 with 0 decimals is "3").
std::string FormatFixed(double v, int width, int decimals);

// The shortest text that reads back as v, in fixed or exponent notation,
// whichever is shorter (fixed on a tie): 500, 0.25, 1e+300, -1.5e-07.
// What std::to_chars(first, last, v) writes: to_chars itself where the
// C++ library has it for floating point, else FormatShortestByPrintf. v is
// finite.
std::string FormatShortest(double v);

// The same text built on printf and strtod, for C++ libraries without the
// floating-point to_chars (a web page's).
std::string FormatShortestByPrintf(double v);

// Nearest whole number, halves away from zero (163.5 -> 164, -0.5 -> -1).
double RoundHalfAway(double v);

}  // namespace tsp
