#include "bbtsp/good_tour.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace tsp {
namespace {

struct LocalSearch {
  const DistanceMatrix& m;
  int n;
  std::vector<int> t;  // 0-based positions, node numbers
  std::vector<int> seg{}, rest{};  // reused by the or-opt moves

  std::int64_t d(int a, int b) const { return m(a, b); }
  int at(int i) const { return t[static_cast<std::size_t>((i % n + n) % n)]; }

  std::int64_t Cost() const {
    std::int64_t c = 0;
    for (int i = 0; i < n; ++i) c += d(at(i), at(i + 1));
    return c;
  }

  // One pass of improving 2-opt moves: the path between positions i + 1
  // and j reversed.
  bool TwoOpt() {
    bool improved = false;
    for (int i = 0; i < n - 2; ++i) {
      for (int j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;
        const int a = t[i], b = t[i + 1], c = t[j], e = t[(j + 1) % n];
        if (d(a, c) + d(b, e) < d(a, b) + d(c, e)) {
          std::reverse(t.begin() + i + 1, t.begin() + j + 1);
          improved = true;
        }
      }
    }
    return improved;
  }

  // One improving or-opt move: a path of 1 to 3 nodes moved elsewhere,
  // either way round.
  bool OrOpt() {
    for (int len = 1; len <= 3 && len <= n - 3; ++len) {
      for (int i = 0; i < n; ++i) {
        const int p = at(i - 1), f = at(i), l = at(i + len - 1), q = at(i + len);
        const std::int64_t removed = d(p, f) + d(l, q) - d(p, q);
        for (int k = len; k < n - 1; ++k) {
          const int x = at(i + k), y = at(i + k + 1);
          const std::int64_t kept = d(x, y);
          const bool forward = d(x, f) + d(l, y) - kept < removed;
          const bool backward = d(x, l) + d(f, y) - kept < removed;
          if (!forward && !backward) continue;
          seg.clear();
          rest.clear();
          for (int s = 0; s < len; ++s) seg.push_back(at(i + s));
          if (!forward) std::reverse(seg.begin(), seg.end());
          for (int s = len; s < n; ++s) {
            rest.push_back(at(i + s));
            if (s == k) rest.insert(rest.end(), seg.begin(), seg.end());
          }
          t.swap(rest);
          return true;
        }
      }
    }
    return false;
  }

  void Improve() {
    while (TwoOpt() || OrOpt()) {
    }
  }
};

}  // namespace

Tour GoodTour(const DistanceMatrix& m, int n) {
  LocalSearch ls{m, n, {}};
  std::vector<char> used(n + 1, 0);
  int at = 1;
  for (int k = 0; k < n; ++k) {
    ls.t.push_back(at);
    used[at] = 1;
    int next = 0;
    for (int w = 1; w <= n; ++w) {
      if (!used[w] && (next == 0 || m(at, w) < m(at, next))) next = w;
    }
    at = next;
  }
  if (n >= 5) ls.Improve();
  std::vector<int> best = ls.t;
  std::int64_t best_cost = ls.Cost();
  if (n >= 8) {
    std::mt19937 gen(20240);  // its raw numbers are the same everywhere
    for (int kick = 0; kick < 2 * n; ++kick) {
      ls.t = best;
      int cut[3];
      for (int& c : cut) c = 1 + static_cast<int>(gen() % static_cast<unsigned>(n - 1));
      std::sort(cut, cut + 3);
      if (cut[0] == cut[1] || cut[1] == cut[2]) continue;
      std::vector<int> kicked(ls.t.begin(), ls.t.begin() + cut[0]);
      kicked.insert(kicked.end(), ls.t.begin() + cut[1], ls.t.begin() + cut[2]);
      kicked.insert(kicked.end(), ls.t.begin() + cut[0], ls.t.begin() + cut[1]);
      kicked.insert(kicked.end(), ls.t.begin() + cut[2], ls.t.end());
      ls.t = kicked;
      ls.Improve();
      const std::int64_t cost = ls.Cost();
      if (cost <= best_cost) {
        best_cost = cost;
        best = ls.t;
      }
    }
  }
  std::rotate(best.begin(), std::find(best.begin(), best.end(), 1), best.end());
  Tour tour{0};
  tour.insert(tour.end(), best.begin(), best.end());
  return tour;
}

}  // namespace tsp
