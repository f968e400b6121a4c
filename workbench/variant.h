#pragma once
// Where opt3 and opt2 differ: the few texts, flags and the improvement step
// that each program plugs into the one workbench frame.
#include <memory>
#include <string>

#include "common/distance_matrix.h"
#include "workbench/steps/improvement_step.h"

namespace tsp {

struct WorkbenchVariant {
  std::string program;           // name in the usage text
  std::string method_line;       // title line T2, 37 characters
  std::string shortest_heading;  // heading of the best tour in the report
  bool graphics_at_start;        // the graphics display is on when the loop starts
  bool shuffle_every_run;        // shuffle before every start tour, even one read from the file
  bool shows_applied_moves;      // applied-move count at (10, 20) in the text display
  std::unique_ptr<ImprovementStep> (*make_step)(const DistanceMatrix& m, int n);
};

// The 3-OPT workbench and the 2-OPT workbench.
const WorkbenchVariant& Opt3Variant();
const WorkbenchVariant& Opt2Variant();

}  // namespace tsp
