#pragma once
// Pieces every solver's start-up shares: the title block, the file-name
// prompts and the matrix echo.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tsp {

class Platform;
class TextWriter;
class DistanceMatrix;

// The 19-character labels that serve as prompts and list-file labels.
inline constexpr const char* kListFileLabel = "list file        = ";
inline constexpr const char* kSolutionsFileLabel = "solutions file   = ";
inline constexpr const char* kDataFileLabel = "data file        = ";
inline constexpr const char* kXyFileLabel = "xy file          = ";
inline constexpr const char* kProblemLabel = "TSP problem      = ";
inline constexpr const char* kNodesLabel = "number of nodes  = ";

struct TitleBlock {
  std::string t1, t2, t3;  // each exactly 37 characters
};

// Clears the screen and shows the three lines at (20, 6..8).
void ShowTitleBlock(Platform& platform, const TitleBlock& title);
// The three lines as list-file lines.
void WriteTitleBlock(TextWriter& out, const TitleBlock& title);

// Writes `label` at (column, row) and reads a name, taken whole. With
// `given` (a name from the command line) the name is shown as if typed and
// nothing is read; an empty one is asked for. The screen shows what fits on
// the row. An empty name asks again; once the keyboard's input has ended an
// empty name ends the program with a short message as refused input.
std::string AskFileName(Platform& platform, int column, int row, const char* label,
                        const std::optional<std::string>& given);

// The matrix echo rows for 1..n: "   X " on the diagonal, otherwise the
// entry in 4 columns and a blank. Each string is one row without line end.
std::vector<std::string> MatrixEchoRows(const DistanceMatrix& m, int n);

// Refused input: clears the screen, writes `message` and a line end at the
// top left (and the message for scripts), waits for Enter and ends the
// program with kExitRefused.
[[noreturn]] void RefuseOnClearScreen(Platform& platform, const std::string& message);

}  // namespace tsp
