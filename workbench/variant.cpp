#include "workbench/variant.h"

#include "workbench/steps/three_opt_step.h"
#include "workbench/steps/two_opt_step.h"

namespace tsp {

const WorkbenchVariant& Opt3Variant() {
  static const WorkbenchVariant v{
      "opt3", " Traveling salesman problem / 3-OPT  ", "Shortest cycle: ", true, false, true, MakeThreeOptStep};
  return v;
}

const WorkbenchVariant& Opt2Variant() {
  static const WorkbenchVariant v{
      "opt2", " Traveling salesman problem / 2-OPT  ", "Shortest cycle", false, true, false, MakeTwoOptStep};
  return v;
}

}  // namespace tsp
