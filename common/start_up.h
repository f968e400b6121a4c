#pragma once
// Pieces every solver's start-up shares: the title block, the file-name
// dialog, the list file's head, the matrix echo and the refusals.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_roles.h"

namespace tsp {

class Platform;
class TextWriter;
class DistanceMatrix;
class FileLocks;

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

// One prompt of the start-up dialog: its place, its text, and the role its
// file plays in the run.
struct FilePrompt {
  int column = 20;
  int row = 12;
  const char* label = kListFileLabel;  // the prompt, also the file's list-file line
  const char* role = "list file";      // as refusals name the file
  bool locked = false;                 // held for the whole run (list and solutions files)
};

// Writes the prompt's label at its place and reads a name, taken whole.
// With `given` (a name from the command line) the name is shown as if
// typed and nothing is read; an empty one is asked for. The screen shows
// what fits on the row. An empty name asks again; once the keyboard's
// input has ended an empty name ends the program with a short message as
// refused input.
std::string AskFileName(Platform& platform, const FilePrompt& prompt, const std::optional<std::string>& given);

// A name the dialog handed out.
struct NamedFile {
  std::string name;
  bool made = false;  // created empty by its lock: it holds nothing yet
};

// A file of the run besides the prompts' (a batch's csv file), with its role.
struct OtherFile {
  std::string role;
  std::string name;
};

// How names from the command line appear: at their prompts as if typed,
// or not at all.
enum class GivenNames { Shown, Unseen };

// The start-up dialog of a solver: the names for its prompts, in their
// order, each claimed for its role (FileRoles) before its file is touched,
// and the locked ones locked. Names from the command line are all claimed,
// then locked, before any file opens; typed names one by one, as typed.
class StartUpDialog {
 public:
  // `given`: one name per prompt from the command line, or none (each is
  // asked for). `others`: more files of the run with their roles, claimed
  // with the given names.
  StartUpDialog(Platform& platform, FileLocks& locks, std::vector<FilePrompt> prompts,
                std::vector<std::string> given, GivenNames shown = GivenNames::Shown,
                const std::vector<OtherFile>& others = {});

  // The name for the next prompt.
  NamedFile Ask();

 private:
  NamedFile Take(const FilePrompt& prompt, const std::string& name);
  Platform& platform_;
  FileLocks& locks_;
  std::vector<FilePrompt> prompts_;
  std::vector<std::string> given_;
  GivenNames shown_;
  FileRoles roles_;
  std::vector<bool> made_;
  std::size_t asked_ = 0;
};

// Opens the list file (appended to when it exists, when `append`) and
// writes its head: the title block, an empty line, the list file's line.
std::unique_ptr<TextWriter> OpenListFile(const std::string& name, const TitleBlock& title, bool append);

// The matrix echo rows for 1..n: "   X " on the diagonal, otherwise the
// entry in 4 columns and a blank. Each string is one row without line end.
std::vector<std::string> MatrixEchoRows(const DistanceMatrix& m, int n);

// Where a refusal is said: on a cleared screen at the top left, or at the
// cursor after what the screen shows.
enum class RefusalScreen { Cleared, AtCursor };

// Refused input: writes `message` (and for scripts), waits for Enter and
// ends the program with kExitRefused.
[[noreturn]] void Refuse(Platform& platform, const std::string& message,
                         RefusalScreen where = RefusalScreen::Cleared);

// The same once the list file is open: the message is its last line, then
// it is closed; the text screen comes back from graphics first.
[[noreturn]] void Refuse(Platform& platform, TextWriter& list, const std::string& message, RefusalScreen where);

}  // namespace tsp
