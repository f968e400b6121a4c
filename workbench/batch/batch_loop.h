#pragma once
// The workbench's runs without a screen: the same run rules and the same
// list-file and solutions-file lines as the interactive loop, the descents
// computed on several threads and logged in run order.
#include <cstdint>
#include <functional>

#include "workbench/frame/tour_run.h"

namespace tsp {

class Platform;
struct WorkbenchState;

enum class StartKind { File, Switch, Random };

// "file", "switch", "random".
const char* StartKindName(StartKind kind);

struct RunRecord {
  std::int64_t run = 0;
  StartKind start = StartKind::Random;
  Descent descent;
};

struct BatchSettings {
  std::int64_t runs = 1;
  std::uint64_t seed = 0;
  int threads = 1;
};

// Hears the batch as it goes: every run once it is logged, in run order;
// now and then the number of finished runs and the best cost among them.
struct BatchListener {
  std::function<void(const RunRecord&)> logged;
  std::function<void(std::int64_t done, std::int64_t best)> progress;
};

// Performs runs 1..settings.runs on the state StartUp prepared: start tours
// from the solutions file while it lasts, then the switch run, then random
// starts, each a shuffle of 1..n drawn from RandomReal::StreamSeed(seed,
// run), so the files are the same for any thread count. Each run's lines
// go to the files and its result onto the TOP TEN storage, as in the
// interactive loop. An interrupt request stops it after the runs in
// progress (at least one run is made). Returns the number of runs made. A
// bad tour in the solutions file throws BadTour once the runs before it
// are logged.
std::int64_t BatchLoop(Platform& platform, WorkbenchState& state, const BatchSettings& settings,
                       const BatchListener& listener);

}  // namespace tsp
