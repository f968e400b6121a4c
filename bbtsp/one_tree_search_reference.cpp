#include "bbtsp/one_tree_search_reference.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bbtsp/one_tree_rules.h"

namespace tsp {
namespace {

using one_tree::Edge;
using one_tree::kNoBound;
using one_tree::kScale;
using one_tree::WholeBound;

// A 1-tree: node 1 joined by two edges to a spanning tree of nodes 2..n.
struct OneTree {
  std::vector<int> parent;  // tree parent of nodes 3..n (node 2 is the root)
  int ends[2] = {0, 0};     // node 1's two neighbours
  std::vector<int> degree;
  std::int64_t value = 0;  // penalised cost minus twice the penalties, in 1/kScale units
};

using EdgeStates = std::vector<std::vector<Edge>>;  // (n + 1) x (n + 1), both directions equal

struct ReferenceSearch {
  const DistanceMatrix& m;
  int n;
  SearchObserver& observer;
  std::int64_t best_cost = kNoBound;
  Tour best_tour;
  std::int64_t calls = 0;
  int depth = 0;
  int max_depth = 0;

  static void Set(EdgeStates& s, int a, int b, Edge e) { s[a][b] = s[b][a] = e; }

  int InCount(const EdgeStates& s, int v) const {
    int count = 0;
    for (int w = 1; w <= n; ++w) count += s[v][w] == Edge::kIn ? 1 : 0;
    return count;
  }

  // Fixes the edge in; a node with two edges in loses all its free ones.
  void Include(EdgeStates& s, int a, int b) const {
    Set(s, a, b, Edge::kIn);
    for (int v : {a, b}) {
      if (InCount(s, v) != 2) continue;
      for (int w = 1; w <= n; ++w) {
        if (w != v && s[v][w] == Edge::kFree) Set(s, v, w, Edge::kOut);
      }
    }
  }

  std::int64_t Cost(const std::vector<std::int64_t>& pi, int a, int b) const {
    return kScale * m(a, b) + pi[a] + pi[b];
  }

  // The cheapest 1-tree under the penalties that holds every edge fixed in
  // (those come first) and none fixed out; false when none exists.
  bool BuildOneTree(const EdgeStates& s, const std::vector<std::int64_t>& pi, OneTree& t) const {
    t.parent.assign(n + 1, 0);
    t.degree.assign(n + 1, 0);
    t.value = 0;
    std::vector<char> done(n + 1, 0);
    std::vector<std::int64_t> key(n + 1, kNoBound);
    std::vector<char> forced(n + 1, 0);
    key[2] = 0;
    for (int round = 2; round <= n; ++round) {
      int pick = 0;
      for (int v = 2; v <= n; ++v) {
        if (done[v] || key[v] == kNoBound) continue;
        if (pick == 0 || forced[v] > forced[pick] || (forced[v] == forced[pick] && key[v] < key[pick])) pick = v;
      }
      if (pick == 0) return false;
      done[pick] = 1;
      if (pick != 2) {
        t.value += key[pick];
        ++t.degree[pick];
        ++t.degree[t.parent[pick]];
      }
      for (int w = 2; w <= n; ++w) {
        if (done[w] || s[pick][w] == Edge::kOut) continue;
        const bool in = s[pick][w] == Edge::kIn;
        const std::int64_t c = Cost(pi, pick, w);
        if (in > forced[w] || (in == forced[w] && c < key[w])) {
          key[w] = c;
          forced[w] = in;
          t.parent[w] = pick;
        }
      }
    }
    // Node 1: its edges fixed in, then its cheapest free ones.
    int found = 0;
    for (bool in : {true, false}) {
      while (found < 2) {
        int pick = 0;
        for (int w = 2; w <= n; ++w) {
          if (s[1][w] != (in ? Edge::kIn : Edge::kFree) || (found == 1 && w == t.ends[0])) continue;
          if (pick == 0 || Cost(pi, 1, w) < Cost(pi, 1, pick)) pick = w;
        }
        if (pick == 0) break;
        t.ends[found++] = pick;
      }
    }
    if (found < 2) return false;
    for (int w : t.ends) {
      t.value += Cost(pi, 1, w);
      ++t.degree[w];
    }
    t.degree[1] = 2;
    for (int v = 1; v <= n; ++v) t.value -= 2 * pi[v];
    return true;
  }

  std::vector<std::pair<int, int>> TreeEdges(const OneTree& t) const {
    std::vector<std::pair<int, int>> edges;
    for (int v = 3; v <= n; ++v) edges.emplace_back(v, t.parent[v]);
    for (int w : t.ends) edges.emplace_back(1, w);
    return edges;
  }


  // Every free edge outside the root's tree whose 1-tree, built with the
  // edge fixed in, is not below the best tour is fixed out.
  void Eliminate(EdgeStates& s, const OneTree& tree, const std::vector<std::int64_t>& pi) const {
    std::vector<std::vector<char>> in_tree(n + 1, std::vector<char>(n + 1, 0));
    for (const auto& [u, w] : TreeEdges(tree)) in_tree[u][w] = in_tree[w][u] = 1;
    for (int a = 1; a <= n; ++a) {
      for (int b = a + 1; b <= n; ++b) {
        if (s[a][b] != Edge::kFree || in_tree[a][b]) continue;
        Set(s, a, b, Edge::kIn);
        OneTree forced;
        const bool cut = !BuildOneTree(s, pi, forced) || WholeBound(forced.value) >= best_cost;
        Set(s, a, b, cut ? Edge::kOut : Edge::kFree);
      }
    }
  }

  void Search(EdgeStates& s, std::vector<std::int64_t> pi, const one_tree::Schedule& schedule) {
    ++calls;
    max_depth = std::max(max_depth, ++depth);
    OneTree tree;
    OneTree best_tree;
    std::vector<std::int64_t> best_pi = pi;
    one_tree::Ascent ascent{schedule.patience};
    bool feasible = true;
    for (int step = 0; step < schedule.steps; ++step) {
      if (!BuildOneTree(s, pi, tree)) {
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
    int closed = 0;
    for (int v = 1; v <= n; ++v) closed += InCount(s, v) == 2 ? 1 : 0;
    observer.OnCall(calls, n - closed, feasible ? bound : kNoBound);
    if (feasible && bound < best_cost) {
      if (depth == 1) Eliminate(s, best_tree, best_pi);
      Branch(s, best_tree, best_pi);
    }
    --depth;
  }

  void Branch(const EdgeStates& s, const OneTree& tree, const std::vector<std::int64_t>& pi) {
    bool tour = true;
    for (int v = 1; v <= n; ++v) tour = tour && tree.degree[v] == 2;
    if (tour) {
      best_cost = tree.value / kScale;
      best_tour = one_tree::TourOfEdges(TreeEdges(tree), n, tree.ends[0]);
      return;
    }
    // The dearest free tree edge at a node of the highest degree.
    int a = 0;
    int b = 0;
    std::int64_t dearest = 0;
    for (const auto& [u, w] : TreeEdges(tree)) {
      for (const auto& [v, x] : {std::pair{u, w}, std::pair{w, u}}) {
        if (tree.degree[v] <= 2 || s[v][x] != Edge::kFree) continue;
        const std::int64_t c = Cost(pi, v, x);
        if (a == 0 || tree.degree[v] > tree.degree[a] || (tree.degree[v] == tree.degree[a] && c > dearest)) {
          a = v;
          b = x;
          dearest = c;
        }
      }
    }
    if (a == 0) return;  // every edge fixed: nothing left to split
    observer.OnBranch(calls, BranchCell{a, b, dearest});
    EdgeStates out = s;
    Set(out, a, b, Edge::kOut);
    Search(out, pi, one_tree::kChildAscent);
    if (kScale * best_cost <= tree.value) return;
    if (!one_tree::ClosesShortCycle(a, b, n, [&](int x, int y) { return s[x][y] == Edge::kIn; })) {
      EdgeStates in = s;
      Include(in, a, b);
      Search(in, pi, one_tree::kChildAscent);
    }
  }
};

}  // namespace

SearchResult SolveByOneTreeReference(const DistanceMatrix& m, int n, const Tour& start, SearchObserver& observer) {
  one_tree::CheckArguments(m, n, start);
  const one_tree::FirstBound first = one_tree::FirstBoundOf(m, n, start);
  SearchResult result;
  if (first.none) return result;
  ReferenceSearch search{m, n, observer, first.cost, first.tour};
  EdgeStates states(n + 1, std::vector<Edge>(n + 1, Edge::kFree));
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      if (a == b || m(a, b) >= one_tree::kForbidden) states[a][b] = Edge::kOut;
    }
  }
  if (n == 2) {
    search.calls = 1;
  } else {
    search.Search(states, std::vector<std::int64_t>(n + 1, 0), one_tree::kRootAscent);
  }
  result.tour = search.best_tour;
  result.cost = search.best_tour.empty() ? 0 : search.best_cost;
  result.calls = search.calls;
  result.max_depth = search.max_depth;
  return result;
}

}  // namespace tsp
