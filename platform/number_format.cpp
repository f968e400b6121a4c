#include "platform/number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tsp {

int DigitsLastFirst(std::int64_t v, char (&digits)[kMaxIntChars]) {
  int len = 0;
  // Work in unsigned so the most negative value has a magnitude too.
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    digits[len++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (v < 0) digits[len++] = '-';
  return len;
}

void AppendInt(std::string& out, std::int64_t v, int width) {
  char digits[kMaxIntChars];
  int len = DigitsLastFirst(v, digits);
  const std::size_t pad = width > len ? static_cast<std::size_t>(width - len) : 0;
  const std::size_t start = out.size();
  out.resize(start + pad + static_cast<std::size_t>(len), ' ');
  char* p = out.data() + start + pad;
  while (len > 0) *p++ = digits[--len];
}

void AppendField(std::string& out, std::int64_t v, int width) {
  char digits[kMaxIntChars];
  const int len = DigitsLastFirst(v, digits);
  if (len >= width && !out.empty() && out.back() >= '0' && out.back() <= '9') out.push_back(' ');
  AppendInt(out, v, width);
}

std::string FormatInt(std::int64_t v, int width) {
  std::string s;
  AppendInt(s, v, width);
  return s;
}

namespace {

// True when v lies exactly halfway between two numbers of `decimals`
// decimals, i.e. v * 2 * 10^decimals is an odd integer. Exact: v is
// m * 2^e with a 53-bit m, so the product is m * 5^d * 2^(e + 1 + d).
bool IsDecimalTie(double v, int decimals) {
  if (!std::isfinite(v) || v == 0 || decimals > 27) return false;
  int exp = 0;
  const double frac = std::frexp(std::fabs(v), &exp);
  unsigned __int128 t = static_cast<unsigned __int128>(std::ldexp(frac, 53));
  for (int i = 0; i < decimals; ++i) t *= 5;
  const int shift = exp - 53 + 1 + decimals;  // the power of two
  if (shift > 0) return false;
  const auto low = static_cast<std::uint64_t>(t);
  const int zeros = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(t >> 64));
  return zeros == -shift;
}

}  // namespace

std::string FormatFixed(double v, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  // printf rounds an exact tie to even; the suite rounds it away from zero.
  if (IsDecimalTie(v, decimals)) v = std::nextafter(v, v < 0 ? -INFINITY : INFINITY);
  const int len = std::snprintf(nullptr, 0, "%*.*f", width, decimals, v);
  std::string s(static_cast<std::size_t>(len), '\0');
  std::snprintf(s.data(), s.size() + 1, "%*.*f", width, decimals, v);
  return s;
}

double RoundHalfAway(double v) { return std::round(v); }

std::string FormatShortest(double v) {
#if defined(__cpp_lib_to_chars)
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
#else
  return FormatShortestByPrintf(v);
#endif
}

std::string FormatShortestByPrintf(double v) {
  // The fewest significant digits that read back as v, from %e.
  char text[40];
  int precision = 1;
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  std::snprintf(text, sizeof text, "%.*e", precision - 1, v);
  const std::string e_form = text;
  const bool negative = e_form[0] == '-';
  const std::size_t mark = e_form.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < mark; ++i) {
    if (e_form[i] != '.') digits += e_form[i];
  }
  const int exponent = std::atoi(e_form.c_str() + mark + 1);
  const std::string sign = negative ? "-" : "";
  // Trailing zeros of the digits are no part of the shortest form (0 itself
  // keeps its one digit).
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string scientific = sign + digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += tail;

  std::string fixed = sign;
  if (exponent >= count - 1) {
    // A whole number: to_chars writes its exact digits, which are as many
    // as the shortest digits padded with zeros.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
    fixed += whole;
  } else if (exponent >= 0) {
    fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
             digits.substr(static_cast<std::size_t>(exponent) + 1);
  } else {
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace tsp
