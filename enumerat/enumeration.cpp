#include "enumerat/enumeration.h"

#include <utility>

#include "common/distance_matrix.h"
#include "common/text_writer.h"
#include "platform/text_screen.h"

namespace tsp {

Enumeration StartEnumeration(const DistanceMatrix& m, int n) {
  Enumeration e;
  e.n = n;
  for (int i = 1; i <= n; ++i) {
    e.p[i] = static_cast<std::int16_t>(i);
    for (int j = 1; j <= n; ++j) e.d[i][j] = static_cast<std::int16_t>(m(i, j));
  }
  e.per_tour_listing = n <= kPerTourListingMaxNodes;
  return e;
}

void Enumerate(Enumeration& e, EnumerationOutput& out, int k) {
  if (k <= 2) {
    EvaluateTour(e, out);
    return;
  }
  Enumerate(e, out, k - 1);
  for (int i = 2; i <= k - 1; ++i) {
    std::swap(e.p[i], e.p[k]);
    Enumerate(e, out, k - 1);
    std::swap(e.p[i], e.p[k]);
  }
}

void WriteRecordLine(TextWriter& list, std::int32_t counter, std::int16_t cost) {
  list.WriteInt(counter, kCounterWidth);
  list.WriteInt(cost, kRecordWidth);
  list.WriteLine();
}

void EvaluateTour(Enumeration& e, EnumerationOutput& out) {
  // The counter is a 32-bit variable that wraps; C++ wraps only unsigned.
  e.tour_counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.tour_counter) + 1u);
  const int n = e.n;
  std::int16_t c = e.d[e.p[n]][e.p[1]];
  out.screen.GotoXY(kCounterColumn, kCounterRow);
  out.screen.WriteInt(e.tour_counter, kCounterWidth);
  if (e.per_tour_listing) {
    out.list.WriteInt(e.tour_counter, 8);
    out.list.Write(" > ");
    for (int i = 1; i <= n; ++i) out.list.WriteInt(e.p[i], 3);
  }
  for (int i = 1; i <= n - 1; ++i) c = static_cast<std::int16_t>(c + e.d[e.p[i]][e.p[i + 1]]);
  if (e.per_tour_listing) {
    out.list.WriteInt(c, 8);
    out.list.WriteLine();
  }
  if (c < e.record_cost) {
    e.record_cost = c;
    e.record_tour = e.p;
    out.screen.WriteInt(c, kRecordWidth);
  }
  if (c == e.record_cost) WriteRecordLine(out.list, e.tour_counter, c);
}

}  // namespace tsp
