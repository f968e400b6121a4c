#pragma once
// The main procedure of opt3 and opt2: title block, file dialog, problem,
// run loop, final report.
#include <cstdint>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/system_platform.h"

namespace tsp {

class Platform;
struct CommandLine;
struct WorkbenchVariant;

// The attribution line T3 of both programs (37 characters).
inline constexpr const char* kWorkbenchAttribution = " Restarts improved one move at a time";

// One program run. `args` are either empty (the names are asked for) or the
// four names list, solutions, data and xy file; any other count writes the
// usage text. `seed` seeds the shuffles. Returns the exit code 0; refused
// input (a bad tour among them) ends the program with kExitRefused. I/O
// failures throw IoError.
int RunWorkbench(Platform& platform, const std::vector<std::string>& args, const WorkbenchVariant& variant,
                 std::uint64_t seed, bool wait_for_files = false);

// The command line of opt3 and opt2: without options RunWorkbench with a
// seed from the clock, as always; --seed S seeds it; --runs N makes N runs
// without screen, waits or board (the four names required) and writes the
// same files, an optional CSV file and plot, and a summary on the screen.
int RunWorkbenchCommand(Platform& platform, const CommandLine& line, const WorkbenchVariant& variant);

// Plain lines for a batch command line, or one that is refused, never a
// full-screen terminal.
TextOutput WorkbenchTextOutput(const CommandLine& line);

// opt3 and opt2 from their command line.
int RunOpt3(Platform& platform, const CommandLine& line);
int RunOpt2(Platform& platform, const CommandLine& line);

}  // namespace tsp
