#pragma once
// One local-search run of the workbench: a start tour, improved until no
// move gains, logged, and kept when it is the best so far.
#include <cstdint>
#include <functional>

#include "common/distance_matrix.h"
#include "common/random.h"
#include "common/tour.h"

namespace tsp {

class ImprovementStep;
class Platform;
class TourPicture;
struct WorkbenchState;

// The shuffle of the start tours: for i from n down to 2, swap t[i] with
// t[j], j = trunc(r * i) + 1.
void ShuffleTour(Tour& t, int n, RandomReal& random);

// What the improvement loop did with one start tour.
struct Descent {
  std::int64_t start_cost = 0;
  std::int64_t cost = 0;        // the start cost lowered by the applied gains
  std::int64_t move_count = 0;  // evaluated moves
  std::int64_t applied = 0;     // applied moves
  std::int64_t scans = 0;       // FindBestMove calls, the last one finding no gain
};

// Improves t[1..n] by `step` until no move gains and leaves the result in t,
// starting at node 1. `picture` (may be null) follows every move;
// `on_applied` (may be empty) hears the applied-move count after each move.
Descent Descend(ImprovementStep& step, const DistanceMatrix& m, Tour& t, int n, TourPicture* picture,
                const std::function<void(std::int64_t applied)>& on_applied);

// The end of the solutions file: from now on it is appended to and start
// tours are random.
void SwitchToRandomStarts(WorkbenchState& state);

// The lines of run state.run_counter, whose final tour is state.tour and
// whose evaluations are state.move_count: the tour line (and, while starts
// are random, the solutions-file line) when `cost` is not above the best
// so far, which it then updates; the totals line at every 100th run.
void WriteRunLines(WorkbenchState& state, std::int64_t cost);

// Performs run number state.run_counter on state.tour and returns its cost:
// the start cost lowered by the gains of the applied moves. Writes the tour
// line (and, while starts are random, the solutions-file line) when the cost
// is not above the best so far, the totals line at every 100th run. A bad
// tour in the solutions file throws BadTour.
std::int64_t TourRun(Platform& platform, WorkbenchState& state);

}  // namespace tsp
