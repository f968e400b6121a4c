#include "bbtsp/matrix_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bbtsp_test_support.h"

namespace tsp {
namespace {

using bbtsp_test::kInf;
using bbtsp_test::MatrixFromRows;

std::vector<std::int32_t> Row(const DistanceMatrix& m, const SubProblem& sp, int i) {
  std::vector<std::int32_t> row;
  for (int j = 1; j <= sp.size; ++j) row.push_back(m(sp.rows[i], sp.cols[j]));
  return row;
}

TEST(BbtspReduction, WorkedExampleReducesChoosesAndUndoes) {
  DistanceMatrix m = bbtsp_test::FourNodeExample();
  const DistanceMatrix before = m;
  const NodeVector all = AllNodes(4);
  const SubProblem sp{all.data(), all.data(), 4};
  Reductions red;

  EXPECT_EQ(ReduceMatrix(m, kInf, sp, red), 14);
  EXPECT_EQ(std::vector<std::int32_t>(red.row.begin() + 1, red.row.begin() + 5), (std::vector<std::int32_t>{3, 4, 2, 3}));
  EXPECT_EQ(std::vector<std::int32_t>(red.col.begin() + 1, red.col.begin() + 5), (std::vector<std::int32_t>{0, 0, 2, 0}));
  EXPECT_EQ(Row(m, sp, 1), (std::vector<std::int32_t>{kInf, 2, 3, 0}));
  EXPECT_EQ(Row(m, sp, 2), (std::vector<std::int32_t>{0, kInf, 1, 2}));
  EXPECT_EQ(Row(m, sp, 3), (std::vector<std::int32_t>{7, 0, kInf, 2}));
  EXPECT_EQ(Row(m, sp, 4), (std::vector<std::int32_t>{0, 3, 0, kInf}));

  struct Zero {
    int i, j;
    std::int64_t penalty;
  };
  for (const Zero& z : {Zero{1, 4, 4}, Zero{2, 1, 1}, Zero{3, 2, 4}, Zero{4, 1, 0}, Zero{4, 3, 1}}) {
    EXPECT_EQ(ZeroCellPenalty(m, kInf, sp, z.i, z.j), z.penalty) << "zero at " << z.i << "," << z.j;
  }
  BranchCell cell;
  ChooseBranchCell(m, kInf, sp, cell);
  EXPECT_EQ(cell, (BranchCell{1, 4, 4})) << "the tie with (3, 2) goes to the cell met first";

  UndoReduction(m, kInf, sp, red);
  EXPECT_EQ(m, before);
}

// Sub-problems addressed by position: rows 2, 3, 5 and columns 1, 3, 4 of a
// 5-node matrix, so a mix-up of positions and nodes shows.
struct ReductionCase {
  const char* what;
  std::vector<std::vector<std::int32_t>> cells;  // the 3 x 3 sub-problem
  std::int64_t total;
  std::vector<std::int32_t> row_min, col_min;
  bool no_tour;
};

class BbtspReductionCases : public testing::TestWithParam<ReductionCase> {};

TEST_P(BbtspReductionCases, RecordsMinimaAndUndoesExactly) {
  const ReductionCase& tc = GetParam();
  const NodeVector rows{0, 2, 3, 5};
  const NodeVector cols{0, 1, 3, 4};
  const SubProblem sp{rows.data(), cols.data(), 3};
  DistanceMatrix m(50);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) m(rows[i], cols[j]) = tc.cells[i - 1][j - 1];
  }
  const DistanceMatrix before = m;
  Reductions red;
  EXPECT_EQ(ReduceMatrix(m, kInf, sp, red), tc.total);
  EXPECT_EQ(std::vector<std::int32_t>(red.row.begin() + 1, red.row.begin() + 4), tc.row_min);
  EXPECT_EQ(std::vector<std::int32_t>(red.col.begin() + 1, red.col.begin() + 4), tc.col_min);
  EXPECT_EQ(HasInfiniteMinimum(kInf, sp, red), tc.no_tour);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      if (before(rows[i], cols[j]) >= kInf) {
        EXPECT_EQ(m(rows[i], cols[j]), before(rows[i], cols[j]));
      }
    }
  }
  UndoReduction(m, kInf, sp, red);
  EXPECT_EQ(m, before);
}

const std::int32_t kBig = 2000000000;  // above infinity, as a data file may hold
INSTANTIATE_TEST_SUITE_P(
    Table, BbtspReductionCases,
    testing::Values(
        ReductionCase{"every line holds a zero", {{0, 5, 7}, {4, 0, 9}, {3, 2, 0}}, 0, {0, 0, 0}, {0, 0, 0}, false},
        ReductionCase{"entries above 32767 are recorded whole",
                      {{100000, 140000, 180000}, {50000, 90000, 130000}, {40000, 80000, 120000}},
                      100000 + 50000 + 40000 + 0 + 40000 + 80000,
                      {100000, 50000, 40000},
                      {0, 40000, 80000},
                      false},
        ReductionCase{"cells above infinity never change nor lower a minimum",
                      {{kBig, 4, 6}, {5, kBig, 8}, {kBig, 3, kBig}},
                      4 + 5 + 3 + 0 + 0 + 2,
                      {4, 5, 3},
                      {0, 0, 2},
                      false},
        ReductionCase{"a row without a finite cell: its minimum is infinity",
                      {{kInf, kBig, kInf}, {1, 2, 3}, {4, 5, 6}},
                      std::int64_t{kInf} + 1 + 4 + 0 + 1 + 2,
                      {kInf, 1, 4},
                      {0, 1, 2},
                      true},
        ReductionCase{"two lines without a finite cell never wrap",
                      {{kInf, kInf, kInf}, {kInf, kInf, kInf}, {kInf, 5, kInf}},
                      std::int64_t{kInf} * 2 + 5 + kInf + 0 + kInf,
                      {kInf, kInf, 5},
                      {kInf, 0, kInf},
                      true},
        ReductionCase{"a negative minimum is recorded but not subtracted",
                      {{-3, 4, 6}, {5, 2, 8}, {7, 3, 1}},
                      0 + 2 + 1 + 0 + 0 + 0,
                      {-3, 2, 1},
                      {-3, 0, 0},
                      false}),
    [](const testing::TestParamInfo<ReductionCase>& info) { return "case" + std::to_string(info.index); });

TEST(BbtspReduction, PenaltyParts) {
  // Row 1 holds two zeros (its parts are 0); (2, 3) is the only finite cell
  // of row 2; (3, 1) is the only finite cell of its row and of its column.
  const DistanceMatrix m =
      MatrixFromRows({{0, 0, 0, 9}, {kInf, 0, 0, kInf}, {0, kInf, 0, kInf}, {kInf, 6, 4, 0}});
  const NodeVector all = AllNodes(4);
  const SubProblem sp{all.data(), all.data(), 4};
  EXPECT_EQ(ZeroCellPenalty(m, kInf, sp, 1, 2), 0 + 6) << "a second zero in the row makes its part 0";
  EXPECT_EQ(ZeroCellPenalty(m, kInf, sp, 2, 3), std::int64_t{kInf} + 0) << "the only finite cell of its row";
  EXPECT_EQ(ZeroCellPenalty(m, kInf, sp, 3, 1), 2147483646) << "the only finite cell of row and column";
  BranchCell cell;
  ChooseBranchCell(m, kInf, sp, cell);
  EXPECT_EQ(cell, (BranchCell{3, 1, 2147483646}));
}

TEST(BbtspReduction, NoZeroCellLeavesTheCallersCell) {
  DistanceMatrix m = MatrixFromRows({{0, -2, 3}, {4, 0, -1}, {-5, 6, 0}});
  const NodeVector all = AllNodes(3);
  BranchCell cell;  // 0, 0 as the search sets it
  ChooseBranchCell(m, kInf, SubProblem{all.data(), all.data(), 3}, cell);
  EXPECT_EQ(cell, (BranchCell{0, 0, -1073741823}));
}

TEST(BbtspReduction, RandomSubProblemsUndoExactly) {
  std::mt19937 gen(7);
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + round % 20;
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<std::int32_t> small(-5, 40);
    DistanceMatrix m(50);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        const int k = kind(gen);
        m(i, j) = k == 0 ? kInf : k == 1 ? kBig : k == 2 ? 0 : small(gen);
      }
    }
    // A random subset of rows and of columns of the same size, ascending.
    std::vector<int> nodes(n);
    for (int k = 0; k < n; ++k) nodes[k] = k + 1;
    const int s = 1 + static_cast<int>(gen() % n);
    NodeVector rows{}, cols{};
    std::shuffle(nodes.begin(), nodes.end(), gen);
    std::sort(nodes.begin(), nodes.begin() + s);
    for (int k = 1; k <= s; ++k) rows[k] = static_cast<std::uint8_t>(nodes[k - 1]);
    std::shuffle(nodes.begin(), nodes.end(), gen);
    std::sort(nodes.begin(), nodes.begin() + s);
    for (int k = 1; k <= s; ++k) cols[k] = static_cast<std::uint8_t>(nodes[k - 1]);

    const DistanceMatrix before = m;
    const SubProblem sp{rows.data(), cols.data(), s};
    Reductions red;
    ReduceMatrix(m, kInf, sp, red);
    for (int i = 1; i <= s; ++i) {
      for (int j = 1; j <= s; ++j) {
        const std::int32_t x = m(rows[i], cols[j]);
        if (before(rows[i], cols[j]) >= kInf) {
          ASSERT_EQ(x, before(rows[i], cols[j]));
        } else if (red.row[i] > 0 && red.row[i] < kInf) {
          ASSERT_GE(x, 0) << "a positively reduced row has no negative cell";
        }
      }
    }
    UndoReduction(m, kInf, sp, red);
    ASSERT_EQ(m, before) << "round " << round;
  }
}

}  // namespace
}  // namespace tsp
