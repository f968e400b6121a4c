#pragma once
// The enumerat program: title, the three files from the command line or
// from prompts, the matrix echo, the enumeration and the report.
#include <string>
#include <vector>

namespace tsp {

class Platform;
struct CommandLine;

struct EnumeratFiles {
  std::string list, data, solutions;
};

// The names from the three base names on the command line: ".lst", ".dis"
// and ".sol" appended, each name whole.
EnumeratFiles FileNamesFromArguments(const std::vector<std::string>& args);

// The whole program run; returns the exit code.
int RunEnumerat(Platform& platform, const CommandLine& line);

}  // namespace tsp
