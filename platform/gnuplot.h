#pragma once
// gnuplot, run on a script of ours in a temporary file: the pictures the
// programs draw for reports.
#include <optional>
#include <string>

namespace tsp {

// `text` as a single-quoted gnuplot string: nothing inside it is special
// but the quote, which is doubled. A line end would end the command, so
// CR and LF become blanks.
std::string GnuplotQuoted(const std::string& text);

// A name for mkstemp in the temporary folder: ".../tsp-WHAT-XXXXXX".
std::string TempFilePattern(const char* what);

// Writes all of `text` to `fd`; false when a write fails.
bool WriteWhole(int fd, const std::string& text);

// Runs gnuplot on `script` with its standard output going to
// `output_path`. The reason when it could not, naming `picture`, or
// nothing.
std::optional<std::string> RunGnuplot(const std::string& script, const std::string& output_path,
                                      const std::string& picture);

}  // namespace tsp
