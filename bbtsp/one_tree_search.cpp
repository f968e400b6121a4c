#include "bbtsp/one_tree_search.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tsp {
namespace {

enum class Edge : std::int8_t { kFree, kIn, kOut };

constexpr std::int64_t kNoBound = INT64_MAX;
constexpr int kRootSteps = 1000;
constexpr int kChildSteps = 50;
// Penalties are whole multiples of 1/kScale of a cost unit: fine enough for
// small costs, and every bound stays an exact whole number.
constexpr std::int64_t kScale = 64;

// A 1-tree: node 1 joined by two edges to a spanning tree of nodes 2..n.
struct OneTree {
  std::vector<int> parent;  // tree parent of nodes 3..n (node 2 is the root); node 1's ends in ends
  int ends[2] = {0, 0};
  std::vector<int> degree;
  std::int64_t value = 0;  // penalised cost minus twice the penalties, in 1/kScale units
};

struct OneTreeSearch {
  const DistanceMatrix& m;
  int n;
  SearchObserver& observer;
  std::vector<Edge> state;   // (n + 1) x (n + 1), both directions kept equal
  std::vector<int> in_count;  // edges fixed in at each node
  std::vector<int> trail;     // cells changed, for undo
  std::int64_t best_cost = kNoBound;
  Tour best_tour;
  std::int64_t calls = 0;
  int depth = 0;
  int max_depth = 0;

  Edge& At(int a, int b) { return state[static_cast<std::size_t>(a) * (n + 1) + b]; }

  void Set(int a, int b, Edge e) {
    At(a, b) = e;
    At(b, a) = e;
    trail.push_back(a * (n + 1) + b);
  }

  void UndoTo(std::size_t mark) {
    while (trail.size() > mark) {
      const int cell = trail.back();
      trail.pop_back();
      const int a = cell / (n + 1);
      const int b = cell % (n + 1);
      if (At(a, b) == Edge::kIn) {
        --in_count[a];
        --in_count[b];
      }
      At(a, b) = Edge::kFree;
      At(b, a) = Edge::kFree;
    }
  }

  // Fixes the edge in; a node with two edges in loses all its free ones.
  void Include(int a, int b) {
    Set(a, b, Edge::kIn);
    ++in_count[a];
    ++in_count[b];
    for (int v : {a, b}) {
      if (in_count[v] != 2) continue;
      for (int w = 1; w <= n; ++w) {
        if (w != v && At(v, w) == Edge::kFree) Set(v, w, Edge::kOut);
      }
    }
  }

  // Whether fixing (a, b) in closes a cycle of fewer than n edges in.
  bool ClosesShortCycle(int a, int b) {
    int prev = a;
    int at = b;
    int edges = 1;
    while (true) {
      int next = 0;
      for (int w = 1; w <= n && next == 0; ++w) {
        if (w != prev && w != at && At(at, w) == Edge::kIn) next = w;
      }
      if (next == 0) return false;
      ++edges;
      if (next == a) return edges < n;
      prev = at;
      at = next;
    }
  }

  // The cheapest 1-tree under the penalties that holds every edge fixed in
  // (those come first) and none fixed out; false when none exists.
  bool BuildOneTree(const std::vector<std::int64_t>& pi, OneTree& t) {
    auto cost = [&](int a, int b) { return kScale * m(a, b) + pi[a] + pi[b]; };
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
        if (done[w] || At(pick, w) == Edge::kOut) continue;
        const bool in = At(pick, w) == Edge::kIn;
        const std::int64_t c = cost(pick, w);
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
          if (At(1, w) != (in ? Edge::kIn : Edge::kFree) || (found == 1 && w == t.ends[0])) continue;
          if (pick == 0 || cost(1, w) < cost(1, pick)) pick = w;
        }
        if (pick == 0) break;
        t.ends[found++] = pick;
      }
    }
    if (found < 2) return false;
    for (int w : t.ends) {
      t.value += cost(1, w);
      ++t.degree[w];
    }
    t.degree[1] = 2;
    for (int v = 1; v <= n; ++v) t.value -= 2 * pi[v];
    return true;
  }

  // Every edge of the 1-tree.
  std::vector<std::pair<int, int>> TreeEdges(const OneTree& t) const {
    std::vector<std::pair<int, int>> edges;
    for (int v = 3; v <= n; ++v) edges.emplace_back(v, t.parent[v]);
    for (int w : t.ends) edges.emplace_back(1, w);
    return edges;
  }

  // The tour a 1-tree of degrees all 2 is, from node 1.
  Tour TourOf(const OneTree& t) const {
    std::vector<std::vector<int>> adj(n + 1);
    for (const auto& [u, w] : TreeEdges(t)) {
      adj[u].push_back(w);
      adj[w].push_back(u);
    }
    Tour tour{0, 1};  // 1-based, as every tour
    int prev = 1;
    int at = t.ends[0];
    while (at != 1) {
      tour.push_back(at);
      const int next = adj[at][0] == prev ? adj[at][1] : adj[at][0];
      prev = at;
      at = next;
    }
    return tour;
  }

  void Search(std::vector<std::int64_t> pi, int steps) {
    ++calls;
    max_depth = std::max(max_depth, ++depth);
    OneTree tree;
    OneTree best_tree;
    std::vector<std::int64_t> best_pi = pi;
    std::int64_t bound = -kNoBound;
    double lambda = 2.0;
    int since_better = 0;
    bool feasible = true;
    for (int step = 0; step < steps; ++step) {
      if (!BuildOneTree(pi, tree)) {
        feasible = false;
        break;
      }
      // The cost of a tour is whole, so the bound rounds up.
      const std::int64_t whole = tree.value / kScale + (tree.value % kScale > 0 ? 1 : 0);
      if (whole > bound || (whole == bound && tree.value > best_tree.value)) {
        bound = whole;
        best_tree = tree;
        best_pi = pi;
        since_better = 0;
      } else if (++since_better >= 5) {
        lambda /= 2;
        since_better = 0;
      }
      if (bound >= best_cost) break;
      std::int64_t norm = 0;
      for (int v = 1; v <= n; ++v) norm += std::int64_t{tree.degree[v] - 2} * (tree.degree[v] - 2);
      if (norm == 0) break;
      const double guess = static_cast<double>(std::abs(tree.value)) / 20 + kScale * n;
      const double target = std::min(guess, static_cast<double>(kScale * best_cost - tree.value));
      const auto size = std::max<std::int64_t>(1, std::llround(lambda * target / static_cast<double>(norm)));
      for (int v = 1; v <= n; ++v) pi[v] += size * (tree.degree[v] - 2);
    }
    observer.OnCall(calls, n - static_cast<int>(std::count(in_count.begin(), in_count.end(), 2)),
                    feasible ? bound : kNoBound);
    if (feasible && bound < best_cost) Branch(best_tree, best_pi);
    --depth;
  }

  void Branch(const OneTree& tree, const std::vector<std::int64_t>& pi) {
    bool tour = true;
    for (int v = 1; v <= n; ++v) tour = tour && tree.degree[v] == 2;
    if (tour) {
      best_cost = tree.value / kScale;
      best_tour = TourOf(tree);
      return;
    }
    // A free tree edge at the node of highest degree, dearest first.
    int a = 0;
    int b = 0;
    std::int64_t dearest = 0;
    for (const auto& [u, w] : TreeEdges(tree)) {
      for (const auto& [v, x] : {std::pair{u, w}, std::pair{w, u}}) {
        if (tree.degree[v] <= 2 || At(v, x) != Edge::kFree) continue;
        const std::int64_t c = kScale * m(v, x) + pi[v] + pi[x];
        if (a == 0 || tree.degree[v] > tree.degree[a] || (v == a && c > dearest)) {
          a = v;
          b = x;
          dearest = c;
        }
      }
    }
    if (a == 0) return;  // every edge fixed: nothing left to split
    observer.OnBranch(calls, BranchCell{a, b, dearest});
    const std::size_t mark = trail.size();
    Set(a, b, Edge::kOut);
    Search(pi, kChildSteps);
    UndoTo(mark);
    if (kScale * best_cost <= tree.value) return;
    if (!ClosesShortCycle(a, b)) {
      Include(a, b);
      Search(pi, kChildSteps);
      UndoTo(mark);
    }
  }
};

std::int64_t StartCost(const DistanceMatrix& m, int n, const Tour& start) {
  std::int64_t cost = 0;
  for (int i = 1; i <= n; ++i) {
    const std::int32_t c = m(start[i], start[i % n + 1]);
    if (c >= kOneTreeForbidden) return kNoBound;
    cost += c;
  }
  return cost;
}

}  // namespace

SearchResult SolveByOneTree(const DistanceMatrix& m, int n, const Tour& start, SearchObserver& observer) {
  if (n < 2 || n > kOneTreeMaxNodes || m.capacity() < n || static_cast<int>(start.size()) <= n) {
    throw std::invalid_argument("SolveByOneTree: 2 <= n <= 100 and a start tour of n nodes");
  }
  OneTreeSearch search{m, n, observer, std::vector<Edge>(static_cast<std::size_t>(n + 1) * (n + 1), Edge::kFree),
                       std::vector<int>(n + 1, 0), {}, kNoBound, {}};
  for (int a = 1; a <= n; ++a) {
    for (int b = 1; b <= n; ++b) {
      if (a == b || m(a, b) >= kOneTreeForbidden) search.At(a, b) = Edge::kOut;
    }
  }
  search.best_cost = StartCost(m, n, start);
  if (search.best_cost != kNoBound) {
    search.best_tour = start;
  } else {
    // No tour known: any tour costs at most n times the dearest allowed
    // entry. Above that the penalties of a problem without tours would grow
    // without end.
    std::int64_t dearest = INT32_MIN;
    for (int a = 1; a <= n; ++a) {
      for (int b = 1; b <= n; ++b) {
        if (a != b && m(a, b) < kOneTreeForbidden) dearest = std::max<std::int64_t>(dearest, m(a, b));
      }
    }
    if (dearest == INT32_MIN) return SearchResult{};
    search.best_cost = dearest * n + 1;
  }
  if (n == 2) {
    search.calls = 1;
  } else {
    search.Search(std::vector<std::int64_t>(n + 1, 0), kRootSteps);
  }
  SearchResult result;
  result.tour = search.best_tour;
  result.cost = search.best_tour.empty() ? 0 : search.best_cost;
  result.calls = search.calls;
  result.max_depth = search.max_depth;
  return result;
}

}  // namespace tsp
