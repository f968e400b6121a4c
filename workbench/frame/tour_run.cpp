#include "workbench/frame/tour_run.h"

#include <optional>
#include <utility>
#include <vector>

#include "common/solutions_file.h"
#include "common/tour.h"
#include "platform/number_format.h"
#include "platform/platform.h"
#include "workbench/frame/tour_drawing.h"
#include "workbench/frame/workbench_state.h"

namespace tsp {
namespace {

constexpr int kAppliedColumn = 10;
constexpr int kAppliedRow = 20;

void ShowAppliedMoves(Platform& platform, std::int64_t count) {
  platform.screen().GotoXY(kAppliedColumn, kAppliedRow);
  platform.screen().WriteInt(count, 6);
}

void ObtainStartTour(WorkbenchState& s) {
  const bool shuffled_first = s.variant.shuffle_every_run;
  if (shuffled_first) ShuffleTour(s.tour, s.n, s.random);
  if (s.random_start) {
    if (!shuffled_first) ShuffleTour(s.tour, s.n, s.random);
  } else if (AtEndOfTours(*s.solutions_in)) {
    SwitchToRandomStarts(s);  // this run starts from the tour it has
  } else {
    ReadCheckedTourLineBound(*s.solutions_in, s.tour, s.n);
  }
}

}  // namespace

void ShuffleTour(Tour& t, int n, RandomReal& random) {
  for (int i = n; i >= 2; --i) {
    int j = static_cast<int>(random.Next() * i) + 1;
    std::swap(t[i], t[j]);
  }
}

void SwitchToRandomStarts(WorkbenchState& s) {
  s.solutions_in.reset();
  s.solutions_out = std::make_unique<TextWriter>(s.solutions_name, "solutions file", TextWriter::Mode::Append);
  s.random_start = true;
}

// Each file is flushed when it got a line, so stopping the program loses
// nothing.
void WriteRunLines(WorkbenchState& s, std::int64_t cost) {
  bool listed = false;
  if (cost <= s.best_cost) {
    const std::string tour_text = TourText(s.tour, s.n);
    // The tour is on the disk before the list logs it: a kill in between
    // must not leave a logged tour that the solutions file lacks.
    if (s.random_start) {
      s.solutions_out->WriteLine(tour_text);
      s.solutions_out->Flush();
    }
    s.list->WriteLine();
    std::string line = FormatInt(s.run_counter, 8);
    AppendField(line, cost, 9);
    line += " > ";
    line += tour_text;
    s.list->WriteLine(line);
    listed = true;
    if (cost < s.best_cost) {
      s.best_tour = s.tour;
      s.best_cost = cost;
    }
  }
  s.total_move_count += s.move_count;
  if (s.run_counter % 100 == 0) {
    std::string line = FormatInt(s.run_counter, 8);
    AppendField(line, s.move_count, 12);
    AppendField(line, s.total_move_count, 12);
    s.list->WriteLine(line);
    listed = true;
  }
  if (listed) s.list->Flush();
}

Descent Descend(ImprovementStep& step, const DistanceMatrix& m, Tour& t, int n, TourPicture* picture,
                const std::function<void(std::int64_t applied)>& on_applied) {
  Descent d;
  d.start_cost = TourCost(m, t, n);
  d.cost = d.start_cost;

  std::vector<int> next(static_cast<std::size_t>(kWorkbenchNodes) + 1, 0);
  for (int i = 1; i < n; ++i) next[t[i]] = t[i + 1];
  if (n >= 1) next[t[n]] = t[1];

  for (;;) {
    ++d.scans;
    const std::int64_t gain = step.FindBestMove(next.data(), d.move_count);
    if (gain <= 0) break;
    ++d.applied;
    if (on_applied) on_applied(d.applied);
    step.ApplyMove(next.data(), picture);
    d.cost -= gain;
  }

  int v = 1;
  for (int i = 1; i <= n; ++i) {
    t[i] = v;
    v = next[v];
  }
  return d;
}

std::int64_t TourRun(Platform& platform, WorkbenchState& s) {
  const bool count_applied = s.variant.shows_applied_moves;
  s.move_count = 0;
  s.applied_moves = 0;
  if (!s.graphics_display && count_applied) ShowAppliedMoves(platform, 0);

  ObtainStartTour(s);

  std::optional<TourPicture> picture;
  if (s.graphics_display) {
    picture.emplace(platform, s.coords.sx, s.coords.sy);
    picture->DrawTour(s.tour, s.n);
  }

  std::function<void(std::int64_t)> show_applied;
  if (!s.graphics_display && count_applied) {
    show_applied = [&](std::int64_t applied) {
      s.applied_moves = applied;
      ShowAppliedMoves(platform, applied);
    };
  }
  const Descent d = Descend(*s.step, s.problem.matrix, s.tour, s.n, picture ? &*picture : nullptr, show_applied);
  s.move_count = d.move_count;

  WriteRunLines(s, d.cost);
  if (picture) picture->Pause(kRunPauseMs);
  return d.cost;
}

}  // namespace tsp
