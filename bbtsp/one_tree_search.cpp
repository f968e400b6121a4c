#include "bbtsp/one_tree_search.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "kernels/scan_lanes.h"

namespace tsp {
namespace {

using one_tree::Edge;
using one_tree::kNoBound;
using one_tree::kScale;
using one_tree::WholeBound;

constexpr int kCap = kOneTreeMaxNodes + 1;
using NodeInts = std::array<int, kCap>;
using Penalties = std::array<std::int64_t, kCap>;

// An edge fixed in weighs kFixedIn less and so comes before every free
// one; an edge fixed out weighs kBarred. Costs and penalties stay far below
// both (2^31 x 64 and the steps that aim at a tour's cost).
constexpr std::int64_t kFixedIn = std::int64_t{1} << 52;
constexpr std::int64_t kBarred = std::int64_t{1} << 60;
// Node numbers fit below this, so a key times it plus a node sorts by key
// first; keys stay below 2^53 in size, far inside 64 bits then.
constexpr std::int64_t kNodeRange = 128;

// The least of count keys from slot (padded with kNoBound to a whole
// vector), four lanes at a time where the CPU has AVX2.
template <typename V>
[[gnu::always_inline]] inline std::int64_t LeastOf(const std::int64_t* slot, int count) {
  constexpr int kLanes = sizeof(V) / sizeof(std::int64_t);
  V low = lanes::Splat<V, std::int64_t>(kNoBound);
  for (int k = 0; k < count; k += kLanes) {
    const V x = lanes::Load<V>(slot + k);
    low = x < low ? x : low;
  }
  std::int64_t least = low[0];
  for (int l = 1; l < kLanes; ++l) least = std::min<std::int64_t>(least, low[l]);
  return least;
}
TSP_TARGET_AVX2 std::int64_t LeastAvx2(const std::int64_t* slot, int count) {
  return LeastOf<lanes::Vector<std::int64_t, 32>>(slot, count);
}
std::int64_t LeastPortable(const std::int64_t* slot, int count) {
  std::int64_t least = kNoBound;
  for (int k = 0; k < count; ++k) least = std::min(least, slot[k]);
  return least;
}
constexpr int kSlotPad = 4;

struct OneTree {
  NodeInts parent{};  // tree parent of nodes 3..n (node 2 is the root)
  int ends[2] = {0, 0};
  NodeInts degree{};
  std::int64_t value = 0;  // penalised cost minus twice the penalties, in 1/kScale units
};

// The nodes 2..n an edge not fixed out may join a node to; fixed out below
// the root or not, each is checked again.
struct Neighbours {
  int count = 0;
  std::array<int, kCap> node{};
};

struct OneTreeSearch {
  const DistanceMatrix& m;
  int n;
  SearchObserver& observer;
  std::vector<Edge> state = std::vector<Edge>(kCap * kCap, Edge::kFree);  // both directions equal
  std::vector<std::int64_t> scaled = std::vector<std::int64_t>(kCap * kCap, 0);  // kScale x entry
  // scaled, less kFixedIn when in, kBarred when out
  std::vector<std::int64_t> weight = std::vector<std::int64_t>(kCap * kCap, 0);
  std::int64_t (*least)(const std::int64_t*, int) = lanes::CpuHasAvx2() ? LeastAvx2 : LeastPortable;
  std::vector<Neighbours> neighbours = std::vector<Neighbours>(kCap);
  NodeInts in_count{};
  int closed = 0;  // nodes with two edges in
  std::vector<int> trail{};  // cells changed, for undo
  std::int64_t best_cost = kNoBound;
  Tour best_tour{};
  std::int64_t calls = 0;
  int depth = 0;
  int max_depth = 0;

  static std::size_t Cell(int a, int b) { return static_cast<std::size_t>(a) * kCap + b; }
  Edge At(int a, int b) const { return state[Cell(a, b)]; }

  void Mark(int a, int b, Edge e) {
    const std::int64_t w = e == Edge::kOut ? kBarred : scaled[Cell(a, b)] - (e == Edge::kIn ? kFixedIn : 0);
    state[Cell(a, b)] = state[Cell(b, a)] = e;
    weight[Cell(a, b)] = weight[Cell(b, a)] = w;
  }

  void Set(int a, int b, Edge e) {
    Mark(a, b, e);
    trail.push_back(a * kCap + b);
  }

  void UndoTo(std::size_t mark) {
    while (trail.size() > mark) {
      const int cell = trail.back();
      trail.pop_back();
      const int a = cell / kCap;
      const int b = cell % kCap;
      if (At(a, b) == Edge::kIn) {
        closed -= (in_count[a] == 2) + (in_count[b] == 2);
        --in_count[a];
        --in_count[b];
      }
      Mark(a, b, Edge::kFree);
    }
  }

  void Include(int a, int b) {
    Set(a, b, Edge::kIn);
    for (int v : {a, b}) {
      if (++in_count[v] != 2) continue;
      ++closed;
      for (int w = 1; w <= n; ++w) {
        if (w != v && At(v, w) == Edge::kFree) Set(v, w, Edge::kOut);
      }
    }
  }

  void ListNeighbours() {
    for (int a = 2; a <= n; ++a) {
      Neighbours& near = neighbours[a];
      near.count = 0;
      for (int b = 3; b <= n; ++b) {
        if (At(a, b) != Edge::kOut) near.node[near.count++] = b;
      }
    }
  }

  std::int64_t Cost(const Penalties& pi, int a, int b) const { return scaled[Cell(a, b)] + pi[a] + pi[b]; }

  // Prim's method on the edges not fixed out: an edge fixed in is taken
  // before any free one, ties go to the lower node, as in the reference.
  // Not inlined: its arrays would sit in every nested call's frame.
  [[gnu::noinline]] bool BuildOneTree(const Penalties& pi, OneTree& t) const {
    // The open nodes' keys side by side, each as key x 128 + node: the
    // least is the lowest key and, among equal keys, the lowest node.
    std::array<std::int64_t, kCap + kSlotPad> slot;
    slot.fill(kNoBound);
    NodeInts who;      // the node of each slot
    NodeInts slot_of;  // each open node's slot; -1 once in the tree
    int open_count = 0;
    slot_of[1] = slot_of[2] = -1;
    for (int v = 3; v <= n; ++v) {
      slot_of[v] = open_count;
      who[open_count] = v;
      slot[open_count++] = kNoBound;
    }
    t.value = 0;
    std::fill(t.degree.begin(), t.degree.begin() + n + 1, 0);
    int pick = 2;
    while (true) {
      const std::int64_t lift = pi[pick];
      const std::int64_t* row = &weight[Cell(pick, 0)];
      const Neighbours& near = neighbours[pick];
      for (int k = 0; k < near.count; ++k) {
        const int w = near.node[k];
        const int at = slot_of[w];
        if (at < 0 || row[w] == kBarred) continue;
        const std::int64_t keyed = (row[w] + pi[w] + lift) * kNodeRange + w;
        if (keyed < slot[at]) {
          slot[at] = keyed;
          t.parent[w] = pick;
        }
      }
      if (open_count == 0) break;
      const std::int64_t low = least(slot.data(), open_count);
      if (low == kNoBound) return false;
      pick = static_cast<int>(low & (kNodeRange - 1));
      const int at = slot_of[pick];
      --open_count;
      slot[at] = slot[open_count];
      slot[open_count] = kNoBound;
      who[at] = who[open_count];
      slot_of[who[at]] = at;
      slot_of[pick] = -1;
      t.value += Cost(pi, pick, t.parent[pick]);
      ++t.degree[pick];
      ++t.degree[t.parent[pick]];
    }
    const std::int64_t* row = &weight[Cell(1, 0)];
    int first = 0;
    for (int w = 2; w <= n; ++w) {
      if (row[w] != kBarred && (first == 0 || row[w] + pi[w] < row[first] + pi[first])) first = w;
    }
    int second = 0;
    for (int w = 2; w <= n; ++w) {
      if (w != first && row[w] != kBarred && (second == 0 || row[w] + pi[w] < row[second] + pi[second])) second = w;
    }
    if (second == 0) return false;
    t.ends[0] = first;
    t.ends[1] = second;
    for (int w : t.ends) {
      t.value += Cost(pi, 1, w);
      ++t.degree[w];
    }
    t.degree[1] = 2;
    for (int v = 1; v <= n; ++v) t.value -= 2 * pi[v];
    return true;
  }

  template <typename Visit>
  void ForEachTreeEdge(const OneTree& t, Visit visit) const {
    for (int v = 3; v <= n; ++v) visit(v, t.parent[v]);
    for (int w : t.ends) visit(1, w);
  }

  Tour TourOf(const OneTree& t) const {
    std::vector<std::pair<int, int>> edges;
    ForEachTreeEdge(t, [&](int u, int w) { edges.emplace_back(u, w); });
    return one_tree::TourOfEdges(edges, n, t.ends[0]);
  }

  // The cheapest 1-tree holding a free edge (a, b) outside the tree is the
  // tree plus the edge less the dearest edge on the tree's path between a
  // and b (for node 1: less its dearer end); edges whose such bound is not
  // below the best tour are fixed out.
  void Eliminate(const OneTree& tree, const Penalties& pi) {
    std::vector<std::vector<int>> adj(n + 1);
    ForEachTreeEdge(tree, [&](int u, int w) {
      if (u == 1) return;
      adj[u].push_back(w);
      adj[w].push_back(u);
    });
    const std::int64_t dearer_end = std::max(Cost(pi, 1, tree.ends[0]), Cost(pi, 1, tree.ends[1]));
    std::vector<std::int64_t> dearest(n + 1);
    std::vector<int> stack;
    auto cut = [&](int a, int b, std::int64_t replaced) {
      if (At(a, b) == Edge::kFree && WholeBound(tree.value + Cost(pi, a, b) - replaced) >= best_cost) {
        Set(a, b, Edge::kOut);
      }
    };
    for (int a = 2; a <= n; ++a) {
      // The dearest edge on the path from a to every node, by a walk of the tree.
      std::fill(dearest.begin(), dearest.end(), -kNoBound);
      dearest[a] = 0;
      stack.assign(1, a);
      std::vector<char> seen(n + 1, 0);
      seen[a] = 1;
      while (!stack.empty()) {
        const int u = stack.back();
        stack.pop_back();
        for (int w : adj[u]) {
          if (seen[w]) continue;
          seen[w] = 1;
          dearest[w] = u == a ? Cost(pi, u, w) : std::max(dearest[u], Cost(pi, u, w));
          stack.push_back(w);
        }
      }
      for (int b = a + 1; b <= n; ++b) {
        if (tree.parent[a] != b && tree.parent[b] != a) cut(a, b, dearest[b]);
      }
    }
    for (int b = 2; b <= n; ++b) {
      if (b != tree.ends[0] && b != tree.ends[1]) cut(1, b, dearer_end);
    }
  }

  // Where a call stands in its branching.
  enum class Phase { kChoose, kExcluded, kIncluded };

  // One call: its penalties, trees and branching edge. A search may nest
  // one call per edge, thousands deep at 100 nodes, so the calls are kept
  // here and run by a loop rather than by recursion.
  struct Level {
    Penalties pi;
    Penalties best_pi;
    OneTree tree;
    OneTree best_tree;
    Phase phase = Phase::kChoose;
    int a = 0;
    int b = 0;
    std::size_t mark = 0;
  };
  std::deque<Level> levels{};

  // A call one level deeper: the ascent from `start` and the progress line.
  // True when it is to branch; otherwise it is over.
  bool Enter(const Penalties& start, const one_tree::Schedule& schedule) {
    ++calls;
    max_depth = std::max(max_depth, ++depth);
    if (static_cast<int>(levels.size()) < depth) levels.emplace_back();
    Level& level = levels[depth - 1];
    Penalties& pi = level.pi;
    OneTree& tree = level.tree;
    OneTree& best_tree = level.best_tree;
    Penalties& best_pi = level.best_pi;
    pi = start;
    best_pi = pi;
    one_tree::Ascent ascent{schedule.patience};
    bool feasible = true;
    for (int step = 0; step < schedule.steps; ++step) {
      if (!BuildOneTree(pi, tree)) {
        feasible = false;
        break;
      }
      if (ascent.Take(tree.value)) {
        best_tree = tree;
        best_pi = pi;
      }
      if (ascent.bound >= best_cost || !ascent.Move(tree.degree, n, tree.value, best_cost, pi)) break;
    }
    const std::int64_t bound = ascent.bound;
    observer.OnCall(calls, n - closed, feasible ? bound : kNoBound);
    if (!feasible || bound >= best_cost) {
      --depth;
      return false;
    }
    if (depth == 1) {
      Eliminate(best_tree, best_pi);
      ListNeighbours();
    }
    level.phase = Phase::kChoose;
    return true;
  }

  // The branching edge of a call that passed its bound: the dearest free
  // tree edge at a node of the highest degree. False when the tree is a
  // tour (then the best one) or has no free edge to split.
  bool Choose(Level& level) {
    const OneTree& tree = level.best_tree;
    bool tour = true;
    for (int v = 1; v <= n; ++v) tour = tour && tree.degree[v] == 2;
    if (tour) {
      best_cost = tree.value / kScale;
      best_tour = TourOf(tree);
      return false;
    }
    int a = 0;
    int b = 0;
    std::int64_t dearest = 0;
    ForEachTreeEdge(tree, [&](int u, int w) {
      for (const auto& [v, x] : {std::pair{u, w}, std::pair{w, u}}) {
        if (tree.degree[v] <= 2 || At(v, x) != Edge::kFree) continue;
        const std::int64_t c = Cost(level.best_pi, v, x);
        if (a == 0 || tree.degree[v] > tree.degree[a] || (tree.degree[v] == tree.degree[a] && c > dearest)) {
          a = v;
          b = x;
          dearest = c;
        }
      }
    });
    if (a == 0) return false;
    observer.OnBranch(calls, BranchCell{a, b, dearest});
    level.a = a;
    level.b = b;
    level.mark = trail.size();
    return true;
  }

  // The depth-first search: each call tries the edge fixed out, then,
  // unless the best tour now reaches its bound or the edge would close a
  // short cycle, fixed in; each child starts from its parent's penalties.
  void Run() {
    if (!Enter(Penalties{}, one_tree::kRootAscent)) return;
    while (depth > 0) {
      Level& level = levels[depth - 1];
      switch (level.phase) {
        case Phase::kChoose:
          if (!Choose(level)) {
            --depth;
            break;
          }
          level.phase = Phase::kExcluded;
          Set(level.a, level.b, Edge::kOut);
          Enter(level.best_pi, one_tree::kChildAscent);
          break;
        case Phase::kExcluded:
          UndoTo(level.mark);
          if (kScale * best_cost <= level.best_tree.value || one_tree::ClosesShortCycle(level.a, level.b, n, [&](int x, int y) { return At(x, y) == Edge::kIn; })) {
            --depth;
            break;
          }
          level.phase = Phase::kIncluded;
          Include(level.a, level.b);
          Enter(level.best_pi, one_tree::kChildAscent);
          break;
        case Phase::kIncluded:
          UndoTo(level.mark);
          --depth;
          break;
      }
    }
  }
};

}  // namespace

SearchResult SolveByOneTree(const DistanceMatrix& m, int n, const Tour& start, SearchObserver& observer) {
  one_tree::CheckArguments(m, n, start);
  const one_tree::FirstBound first = one_tree::FirstBoundOf(m, n, start);
  SearchResult result;
  if (first.none) return result;
  OneTreeSearch search{m, n, observer};
  search.best_cost = first.cost;
  search.best_tour = first.tour;
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      search.scaled[OneTreeSearch::Cell(a, b)] = kScale * m(a, b);
      search.Mark(a, b, a == b || m(a, b) >= one_tree::kForbidden ? Edge::kOut : Edge::kFree);
    }
  }
  search.ListNeighbours();
  if (n == 2) {
    search.calls = 1;
  } else {
    search.Run();
  }
  result.tour = search.best_tour;
  result.cost = search.best_tour.empty() ? 0 : search.best_cost;
  result.calls = search.calls;
  result.max_depth = search.max_depth;
  return result;
}

}  // namespace tsp
