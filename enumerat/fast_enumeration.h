#pragma once
// The enumeration at full speed: the same tours, counter, record, record
// and tie lines and final row 24 as Enumerate(n), on every core.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "enumerat/enumeration.h"

namespace tsp {

struct FastEnumerationOptions {
  // Worker threads; 0 takes one per core (WorkerThreads). With one the
  // calling thread does the work.
  int threads = 0;
  // Record and tie lines one part of the tree keeps for the list file;
  // a part that meets more is run again when its turn comes.
  std::size_t kept_lines = std::size_t{1} << 16;
  // How often row 24 is brought up to date while the workers run.
  std::chrono::milliseconds progress_interval{100};
  // Called after each update of row 24 (the program shows the screen).
  std::function<void()> show;
  // On one thread, called between parts: long work lets what shares the
  // thread run (Platform::Yield).
  std::function<void()> between_parts;
  // On one thread, the most tours of one part, so that those calls come
  // a few milliseconds apart (10!).
  std::uint64_t one_thread_part_tours = 3628800;
};

// Runs Enumerate(e.n) from the state `e` without per-tour lines.
// Requires 5 <= e.n <= 20, e.per_tour_listing off and e.tour_counter >= 0.
void EnumerateFast(Enumeration& e, EnumerationOutput& out, const FastEnumerationOptions& options = {});

// The number of tours Enumerate(k) generates: (k - 1)!, and 1 for k <= 2.
std::uint64_t ToursOfEnumerate(int k);

}  // namespace tsp
