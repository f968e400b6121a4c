#include "platform/number_format.h"

#include <cmath>
#include <cstdio>

namespace tsp {

void AppendInt(std::string& out, std::int64_t v, int width) {
  char digits[24];
  int len = 0;
  // Work in unsigned so the most negative value has a magnitude too.
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    digits[len++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (v < 0) digits[len++] = '-';
  if (width > len) out.append(static_cast<std::size_t>(width - len), ' ');
  while (len > 0) out.push_back(digits[--len]);
}

std::string FormatInt(std::int64_t v, int width) {
  std::string s;
  AppendInt(s, v, width);
  return s;
}

std::string FormatFixed(double v, int width, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

double RoundHalfAway(double v) { return std::round(v); }

}  // namespace tsp
