#pragma once
// What display says about itself: the usage and --help.
#include <string>
#include <vector>

#include "common/program_help.h"

namespace tsp {

// With the name the program was started by ("tsp-display" when installed).
std::vector<std::string> DisplayUsageLines(const std::string& program = "display");
ProgramInfo DisplayInfo(const std::string& program = "display");

}  // namespace tsp
