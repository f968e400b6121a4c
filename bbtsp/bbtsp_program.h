#pragma once
// The bbtsp program: title and file dialog, the problem and the start tour,
// the search, and the report on the screen, in the list file and in the
// solutions file.
#include <string>
#include <vector>

namespace tsp {

class Platform;
struct CommandLine;

// Runs bbtsp. The names on its command line: none (the names are asked
// for) or the list, solutions and data file names; any other count shows
// a usage text. Returns the exit code.
int RunBbtsp(Platform& platform, const CommandLine& line);

}  // namespace tsp
