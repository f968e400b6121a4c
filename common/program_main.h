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
struct CommandLine;

// A program's body gets its command line scanned once, by the program's
// options.
using ProgramBody = std::function<int(Platform&, const CommandLine& line)>;
// The text output a program wants for its command line (plain lines for a
// batch); asked once the line is scanned.
using OutputChoice = std::function<TextOutput(const CommandLine& line)>;

// Answers --help, --version and unknown options from the command line
// alone (those end here, before the platform exists), then runs `body` on
// the platform made of `backends`, with the arguments after the program
// name scanned by `info.options`; with `output` the text output is the one
// it picks for the scanned line. Returns the exit code: the body's result,
// a ProgramExit's code, kExitUsage after a UsageError (its line on
// standard error), or an IoError's number.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramBody& body, SystemBackends backends,
               const OutputChoice& output = nullptr);

// The same on a given platform, for tests: an early answer goes to the
// screen model (standard output) and the reports (standard error), the
// report of an IoError is written to the screen model and its number
// returned, a UsageError's line reported as a refusal's.
int RunProgramOn(Platform& platform, const ProgramInfo& info, const std::vector<std::string>& args,
                 const ProgramBody& body);

}  // namespace tsp
