#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tsp {
namespace {

struct IntCase {
  std::int64_t value;
  int width;
  const char* text;
};

TEST(PlatformNumberFormat, Integers) {
  const IntCase cases[] = {
      {42, 5, "   42"},                                                  // right-aligned
      {-42, 5, "  -42"},                                                 // the sign takes room
      {123456, 3, "123456"},                                             // widened, never cut
      {-7, 0, "-7"},                                                     // width 0: bare digits
      {0, 0, "0"},
      {0, 2, " 0"},
      {std::numeric_limits<std::int64_t>::min(), 0, "-9223372036854775808"},  // no overflow
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(FormatInt(c.value, c.width), c.text) << c.value << " in " << c.width;
    std::string appended = "x";
    AppendInt(appended, c.value, c.width);
    EXPECT_EQ(appended, std::string("x") + c.text);
  }
}

struct FieldCase {
  const char* before;
  std::int64_t value;
  int width;
  const char* text;
};

TEST(PlatformNumberFormat, FieldsNeverFuseWithTheNumberBefore) {
  const FieldCase cases[] = {
      {"       1", 12345, 6, "       1 12345"},   // room to spare: as AppendInt
      {"       1", 120000, 6, "       1 120000"},  // fills its field: one blank keeps them apart
      {"       1", -12345, 6, "       1 -12345"},  // the sign fills it too
      {"  1 48", 100, 3, "  1 48 100"},           // node 100 after node 48
      {" > ", 100, 3, " > 100"},                  // a blank before already separates
      {"", 100, 3, "100"},                        // nothing before
  };
  for (const FieldCase& c : cases) {
    std::string line = c.before;
    AppendField(line, c.value, c.width);
    EXPECT_EQ(line, c.text) << c.value << " in " << c.width << " after '" << c.before << "'";
  }
}

struct FixedCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST(PlatformNumberFormat, FixedPoint) {
  const FixedCase cases[] = {
      {1234, 0, 4, "1234.0000"},
      {1234, 12, 4, "   1234.0000"},
      {-3.25, 8, 2, "   -3.25"},
      {1.0E30, 0, 4, "1000000000000000019884624838656.0000"},  // the exact binary value
      {163.5, 0, 0, "164"},                                   // halves away from zero
      {2.5, 0, 0, "3"},
      {-0.5, 0, 0, "-1"},
      {-2.5, 4, 0, "  -3"},
      {0.125, 0, 2, "0.13"},    // an exact tie with decimals
      {1.005, 0, 2, "1.00"},    // no tie: 1.005 is just below in binary
      {2.4999, 0, 0, "2"},
      {99.96, 5, 1, "100.0"},   // widened by the rounding
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value << " " << c.width << ":" << c.decimals;
  }
}

TEST(PlatformNumberFormat, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(163.5), 164);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-0.5), -1);
  EXPECT_EQ(RoundHalfAway(-2.4), -2);
}

// FormatShortestByPrintf stands in for the floating-point std::to_chars
// where the C++ library has none: it must write what to_chars writes.
TEST(PlatformNumberFormat, ShortestIsWhatToCharsWrites) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {500, "500"},            // fixed is shorter than 5e+02
      {0.25, "0.25"},          // a fraction
      {1e300, "1e+300"},       // the exponent form is shorter
      {-1.5e-7, "-1.5e-07"},   // two exponent digits at least, and a sign
      {0, "0"},                // zero keeps its digit
      {-0.0, "-0"},            // and its sign
      {123456789, "123456789"},  // nine digits either way: fixed
      {1e16, "1e+16"},         // trailing zeros go into the exponent
      {0.1 + 0.2, "0.30000000000000004"},  // all the digits it needs
      {0.001, "0.001"},        // fixed wins the tie with 1e-03
      {0.0001, "1e-04"},       // one character shorter than 0.0001
      {6.9866748833990722e+19, "69866748833990721536"},  // a whole number's exact digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShortest(c.v), c.text) << c.v;
    EXPECT_EQ(FormatShortestByPrintf(c.v), c.text) << c.v;
  }

  std::mt19937_64 bits(25);
  std::uniform_real_distribution<double> plain(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    double v = std::bit_cast<double>(bits());
    if (!std::isfinite(v)) continue;
    for (double x : {v, plain(bits), std::round(plain(bits)) / 100}) {
      char text[64];
      const auto end = std::to_chars(text, text + sizeof text, x).ptr;
      ASSERT_EQ(FormatShortestByPrintf(x), std::string(text, end)) << x;
    }
  }
}

}  // namespace
}  // namespace tsp
