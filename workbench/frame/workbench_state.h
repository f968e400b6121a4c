#pragma once
// Everything a workbench program run owns, from the file dialog to the
// final report; the run loop and the tour run work on it.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "common/coordinates.h"
#include "common/distance_matrix.h"
#include "common/file_lock.h"
#include "common/random.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/tour.h"
#include "workbench/frame/top_ten.h"
#include "workbench/steps/improvement_step.h"
#include "workbench/variant.h"

namespace tsp {

// Node capacity of the workbench's tables.
inline constexpr int kWorkbenchNodes = 100;

struct WorkbenchState {
  WorkbenchState(const WorkbenchVariant& v, std::uint64_t seed, bool wait_for_files = false)
      : variant(v), locks(wait_for_files), random(seed) {}

  const WorkbenchVariant& variant;
  FileLocks locks;  // the list and solutions files, for the whole run
  BoardSettings board;  // title lines, value decimals, step delay
  TopTen top_ten;

  std::unique_ptr<TextWriter> list;
  std::string solutions_name;
  std::unique_ptr<TextReader> solutions_in;   // while start tours come from the file
  std::unique_ptr<TextWriter> solutions_out;  // while start tours are random
  bool random_start = false;

  Problem problem;        // name, node count of the data file, matrix
  Coordinates coords;     // node positions and their ScreenPoints
  int n = 0;              // the node count in force (the xy file's)
  std::unique_ptr<ImprovementStep> step;

  bool graphics_display = false;
  Tour tour;       // the current tour, carried from run to run
  Tour best_tour;
  // 64 bits, as the costs: above every cost, so the first run is always kept.
  std::int64_t best_cost = std::numeric_limits<std::int64_t>::max();

  // 64 bits: a 32-bit total overflows after a few dozen runs at 100 nodes.
  std::int64_t run_counter = 0;
  std::int64_t move_count = 0;
  std::int64_t total_move_count = 0;
  std::int64_t applied_moves = 0;

  RandomReal random;
};

}  // namespace tsp
