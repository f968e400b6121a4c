// Row 24 rebuilt from the records must equal row 24 after writing the
// counter for every tour, across the widths and the wrap of the counter.
#include "enumerat/counter_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "enumerat/enumeration.h"
#include "platform/text_screen.h"

namespace tsp {
namespace {

// Every write the plain enumeration makes on row 24.
void WriteEveryTour(TextScreen& screen, std::int32_t start, std::uint64_t tours,
                    const std::vector<CostedTour>& records) {
  std::size_t next = 0;
  for (std::uint64_t t = 1; t <= tours; ++t) {
    screen.GotoXY(kCounterColumn, kCounterRow);
    screen.WriteInt(CounterAt(start, t), kCounterWidth);
    if (next < records.size() && records[next].tour == t) screen.WriteInt(records[next++].cost, kRecordWidth);
  }
}

TEST(EnumeratCounterRow, EndsAsWritingEveryTour) {
  struct Case {
    const char* what;
    std::int32_t start;
    std::uint64_t tours;
    std::vector<CostedTour> records;
  };
  const Case cases[] = {
      {"records, the last on the last tour", 0, 30, {{1, 50}, {7, 40}, {30, 10}}},
      {"no record at all", 0, 12, {}},
      {"8 digits growing to 9", 99999990, 40, {{3, -5}, {12, -7}}},
      {"a record behind a 9-digit counter, then none", 99999990, 40, {{2, 100}, {25, 99}}},
      {"wrap to the 11-character negative counter", 2147483647 - 20, 60, {{5, 300}, {25, 200}}},
      {"11 characters shrinking to 10", -1000000010, 40, {{2, 1234}, {15, -32768}}},
      {"9 characters shrinking to 8", -10000005, 30, {{1, 7}, {9, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen plain, rebuilt;
    WriteEveryTour(plain, c.start, c.tours, c.records);
    RestoreCounterRow(rebuilt, c.start, c.tours, c.records);
    EXPECT_EQ(rebuilt.PlainText(), plain.PlainText());
    EXPECT_EQ(rebuilt.cursor_column(), plain.cursor_column());
    EXPECT_EQ(rebuilt.cursor_row(), plain.cursor_row());
  }
}

TEST(EnumeratCounterRow, MoreToursThanTheCounterHolds) {
  // 2^32 + 5 tours: the counter reads 5 again, and columns 18 to 20 keep
  // the last digits of -10000000, -100000000 and -1000000000.
  TextScreen screen;
  RestoreCounterRow(screen, 0, (std::uint64_t{1} << 32) + 5, {});
  EXPECT_EQ(screen.RowText(24), std::string(9, ' ') + "       5000");
  EXPECT_EQ(CounterAt(0, (std::uint64_t{1} << 32) + 5), 5);
  EXPECT_EQ(CounterAt(2147483647, 1), -2147483647 - 1);
}

}  // namespace
}  // namespace tsp
