#pragma once
// Shared pieces of the enumeration tests: matrices, and a run of either
// path into a list file of its own, read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/distance_matrix.h"
#include "common/text_writer.h"
#include "enumerat/enumeration.h"
#include "platform/text_screen.h"
#include "support/scratch_dir.h"

namespace tsp::test {

// Row-major n x n entries as they would stand in a data file.
inline DistanceMatrix MatrixOf(int n, const std::vector<int>& rows) {
  DistanceMatrix m(kEnumeratMaxNodes);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) m(i, j) = rows[static_cast<std::size_t>((i - 1) * n + (j - 1))];
  }
  return m;
}

inline DistanceMatrix RandomMatrix(int n, int lo, int hi, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> entry(lo, hi);
  std::vector<int> rows(static_cast<std::size_t>(n * n));
  for (int& v : rows) v = entry(gen);
  return MatrixOf(n, rows);
}

// Entry (j, i) made equal to entry (i, j) for i < j.
inline DistanceMatrix Symmetric(DistanceMatrix m, int n) {
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) m(j, i) = m(i, j);
  }
  return m;
}

// n random points in a square of side `range`, their distances rounded.
inline DistanceMatrix EuclideanMatrix(int n, int range, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> coordinate(0, range - 1);
  std::vector<std::pair<int, int>> points(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) points[static_cast<std::size_t>(i)] = {coordinate(gen), coordinate(gen)};
  DistanceMatrix m(kEnumeratMaxNodes);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const auto [xi, yi] = points[static_cast<std::size_t>(i)];
      const auto [xj, yj] = points[static_cast<std::size_t>(j)];
      m(i, j) = static_cast<int>(std::lround(std::hypot(xi - xj, yi - yj)));
    }
  }
  return m;
}

// What one enumeration leaves behind.
struct EnumerationRun {
  Enumeration state;
  std::string list;
  TextScreen screen;
};

using EnumerationPath = std::function<void(Enumeration&, EnumerationOutput&)>;

// `row24` is what row 24 of the screen holds before the run.
inline EnumerationRun RunEnumeration(Enumeration start, const std::string& list_path, const EnumerationPath& path,
                                     const std::string& row24 = {}) {
  EnumerationRun run;
  run.state = start;
  if (!row24.empty()) {
    run.screen.GotoXY(1, kCounterRow);
    run.screen.Write(row24);
  }
  {
    TextWriter list(list_path, "list file", TextWriter::Mode::Create);
    EnumerationOutput out{run.screen, list};
    path(run.state, out);
  }
  run.list = scratch::ReadFile(list_path);
  return run;
}

inline void PlainPath(Enumeration& e, EnumerationOutput& out) { Enumerate(e, out, e.n); }

}  // namespace tsp::test
