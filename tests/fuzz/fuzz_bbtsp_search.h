#pragma once
// bbtsp's reading and search as a fuzz target: the matrix read and its
// negative rows lifted as the program does, then, for a small matrix, the
// fast search beside the plain reference, and for a symmetric one the
// 1-tree search beside its own. Any difference in the calls, the choices
// or the tour is a finding, as is anything the sanitizers see.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/branch_and_bound_reference.h"
#include "bbtsp/negative_row_shift.h"
#include "bbtsp/one_tree_search.h"
#include "bbtsp/one_tree_search_reference.h"
#include "fuzz_readers.h"

namespace tsp {

// Every call and choice the search reports, in order.
class SearchTrace : public SearchObserver {
 public:
  void OnCall(std::int64_t call, int size, std::int64_t cost) override { events.insert(events.end(), {call, size, cost}); }
  void OnBranch(std::int64_t call, const BranchCell& cell) override {
    events.insert(events.end(), {call, cell.r, cell.c, cell.most});
  }
  void OnNoZeroCell(const std::vector<std::string>& block) override { blocks.insert(blocks.end(), block.begin(), block.end()); }
  std::vector<std::int64_t> events;
  std::vector<std::string> blocks;
};

// Up to this many nodes the plain reference stays quick on any matrix.
constexpr int kFuzzSearchNodes = 9;

inline void FuzzBbtspSearch(const std::uint8_t* data, std::size_t size) {
  const std::string& path = TheFuzzFile().Hold(data, size);
  Problem p;
  try {
    p = ReadDistanceMatrix(FuzzPlatform(), path, kBbtspMatrix);
  } catch (const ProgramExit&) {
    return;
  } catch (const IoError&) {
    return;
  } catch (const RefusedInput&) {
    return;
  }
  const int n = p.n;
  if (n < 2 || n > kFuzzSearchNodes) return;
  if (IsSymmetric(p.matrix, n)) {
    SearchTrace fast_trace, ref_trace;
    const SearchResult fast = SolveByOneTree(p.matrix, n, IdentityTour(n), fast_trace);
    const SearchResult ref = SolveByOneTreeReference(p.matrix, n, IdentityTour(n), ref_trace);
    if (fast.tour != ref.tour || fast.cost != ref.cost || fast.calls != ref.calls ||
        fast.max_depth != ref.max_depth || fast_trace.events != ref_trace.events) {
      std::fprintf(stderr, "fuzz: the 1-tree search differs from its reference (calls %lld and %lld)\n",
                   static_cast<long long>(fast.calls), static_cast<long long>(ref.calls));
      std::abort();
    }
  }
  const std::int32_t infinity = p.matrix(1, 1);
  if (!ShiftNegativeRows(p.matrix, n, infinity).refusal.empty()) return;
  DistanceMatrix fast_m = p.matrix, ref_m = p.matrix;
  SearchTrace fast_trace, ref_trace;
  const SearchResult fast = SolveByBranchAndBound(fast_m, n, infinity, IdentityTour(n), fast_trace);
  const SearchResult ref = SolveByBranchAndBoundReference(ref_m, n, infinity, IdentityTour(n), ref_trace);
  if (fast.tour != ref.tour || fast.cost != ref.cost || fast.calls != ref.calls || fast.max_depth != ref.max_depth ||
      fast_trace.events != ref_trace.events || fast_trace.blocks != ref_trace.blocks) {
    std::fprintf(stderr, "fuzz: the fast search differs from the reference (calls %lld and %lld)\n",
                 static_cast<long long>(fast.calls), static_cast<long long>(ref.calls));
    std::abort();
  }
}

}  // namespace tsp
