#pragma once
// What the search tells while it runs: every call, every branching choice,
// and the diagnostic block of a sub-problem it cannot branch on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bbtsp/sub_problem.h"

namespace tsp {

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // Every call, before its reduction: its number, size and the cost handed
  // down.
  virtual void OnCall(std::int64_t call, int size, std::int64_t cost) = 0;
  // Every call that branches, right after the choice.
  virtual void OnBranch(std::int64_t call, const BranchCell& cell) = 0;
  // A sub-problem that passed the bound test but holds no zero cell: the
  // lines of its diagnostic block. The search then drops the sub-problem.
  virtual void OnNoZeroCell(const std::vector<std::string>& block) = 0;
};

// Hears nothing (benchmarks, tests that only want the result).
class SilentObserver : public SearchObserver {
 public:
  void OnCall(std::int64_t, int, std::int64_t) override {}
  void OnBranch(std::int64_t, const BranchCell&) override {}
  void OnNoZeroCell(const std::vector<std::string>&) override {}
};

// Appends the call counter in 6, `r_label`, r in 3, " c = ", c in 3,
// " most = " and most in 6: progress line B (" r = ") and the head of the
// diagnostic block (" < r = ").
void AppendChoiceLine(std::string& out, std::int64_t call, const BranchCell& choice, const char* r_label);

// The diagnostic block of a stuck sub-problem: the head line, one line per
// position (position, row node, column node, row minimum, column minimum),
// then the reduced cells row by row, each in 8 columns. `cell(i, j)` gives
// the reduced value of the cell at positions i, j.
std::vector<std::string> DiagnosticBlock(std::int64_t call, const BranchCell& choice, const SubProblem& sp,
                                         const Reductions& red,
                                         const std::function<std::int32_t(int, int)>& cell);

}  // namespace tsp
