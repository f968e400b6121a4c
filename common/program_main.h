#pragma once
// The body of every main: builds the system platform, runs the program,
// and maps an IoError to its report and exit code after the terminal is
// restored.
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/system_platform.h"

namespace tsp {
struct ProgramInfo;
}

namespace tsp {

using ProgramBody = std::function<int(Platform&, const std::vector<std::string>& args)>;

// Runs `body` on the platform made of `backends` with the arguments after
// the program name; returns the exit code: the body's result, a
// ProgramExit's code, kExitUsage after a UsageError (its line on standard
// error), or an IoError's number.
int RunProgram(int argc, char** argv, const ProgramBody& body, const SystemBackends& backends);

// The same after --help, --version and unknown options are answered from
// the command line alone: those end here, before the platform exists.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body,
               const SystemBackends& backends);

// The same on a given platform, for tests: the report of an IoError is
// written to the screen model and its number returned, a UsageError's line
// reported as a refusal's.
int RunProgramOn(Platform& platform, const std::vector<std::string>& args, const ProgramBody& body);

// Refused input: writes `message` at the cursor (and for scripts), waits
// for Enter, then ends the program with kExitRefused.
[[noreturn]] void RefuseWithMessage(Platform& platform, const std::string& message);

}  // namespace tsp
