#include "display/tour_pick.h"

#include <gtest/gtest.h>

namespace tsp {
namespace {

std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}

TEST(DisplayTourPick, ReadsKRangesAndLastAndNothingElse) {
  EXPECT_EQ(ParseTourPick("3")->first, 3);
  EXPECT_EQ(ParseTourPick("3")->last, 3);
  EXPECT_EQ(ParseTourPick("2-5")->first, 2);
  EXPECT_EQ(ParseTourPick("2-5")->last, 5);
  EXPECT_TRUE(ParseTourPick("last")->last_tour);
  for (const char* bad : {"", "0", "-1", "5-2", "2-", "-5", "1-2-3", "x", "3 ", "Last", "2147483648"}) {
    EXPECT_FALSE(ParseTourPick(bad)) << bad;
  }
}

TEST(DisplayTourPick, ChoosesThePickAllOrTheFirstTwentyAndTheLast) {
  struct Case {
    const char* what;
    const char* pick;  // nullptr: none
    bool all;
    int count;
    std::vector<int> numbers;
    bool limited;
    const char* fault;
  } const cases[] = {
      {"a short file whole", nullptr, false, 3, Range(1, 3), false, ""},
      {"21 tours are no more than the limit gives", nullptr, false, 21, Range(1, 21), false, ""},
      {"22 tours: the first 20 and the last", nullptr, false, 22, [] { auto v = Range(1, 20); v.push_back(22); return v; }(),
       true, ""},
      {"--all", nullptr, true, 900, Range(1, 900), false, ""},
      {"one tour", "7", false, 900, {7}, false, ""},
      {"a range", "899-900", false, 900, {899, 900}, false, ""},
      {"the last", "last", false, 900, {900}, false, ""},
      {"beyond the file", "4", false, 3, {}, false, "holds 3 tours, no tour 4"},
      {"a range beyond the file", "2-4", false, 3, {}, false, "holds 3 tours, no tour 4"},
      {"the last of none", "last", false, 0, {}, false, "holds no tour"},
      {"no tour at all", nullptr, false, 0, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChosenTours chosen = ChooseTours(c.pick ? ParseTourPick(c.pick) : std::nullopt, c.all, c.count);
    EXPECT_EQ(chosen.numbers, c.numbers);
    EXPECT_EQ(chosen.limited, c.limited);
    EXPECT_EQ(chosen.fault, c.fault);
  }
}

}  // namespace
}  // namespace tsp
