#pragma once
// Starting another program without a shell: its arguments are passed as
// they are, never parsed, so no name can turn into a command.
#include <string>
#include <vector>

namespace tsp {

// Runs `argv[0]`, looked up in PATH, with the arguments argv[1..], its
// standard input read from the file `input_path`, its standard output
// written to the file `output_path` (created or emptied) and its standard
// error shared with ours; waits for it. Returns its exit status, or -1
// when it cannot be started or is killed by a signal.
int RunWithFiles(const std::vector<std::string>& argv, const std::string& input_path, const std::string& output_path);

}  // namespace tsp
