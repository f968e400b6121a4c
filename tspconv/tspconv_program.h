#pragma once
// tspconv: the suite's files from coordinates and TSPLIB files, and TSPLIB
// files from the suite's, so problems and tours pass both ways.
#include <string>
#include <vector>

namespace tsp {

class Platform;
struct CommandLine;

// The whole program: `xy NAME`, `import FILE [NAME]`, `tour FILE SOLNAME`,
// `export NAME`, each with an optional --force. Returns 0 on success, 1
// with a message for anything it cannot do; without --force it replaces no
// existing file. No arguments: the usage text and 0.
int RunTspconv(Platform& platform, const CommandLine& line);

}  // namespace tsp
