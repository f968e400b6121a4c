#include "workbench/workbench_program.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "common/file_roles.h"
#include "common/program_exit.h"
#include "common/program_help.h"
#include "common/solutions_file.h"
#include "common/start_up.h"
#include "platform/number_format.h"
#include "platform/platform.h"
#include "platform/worker_threads.h"
#include "workbench/batch/batch_loop.h"
#include "workbench/batch/batch_outputs.h"
#include "workbench/batch_command.h"
#include "workbench/frame/run_loop.h"
#include "workbench/frame/workbench_state.h"
#include "workbench/workbench_help.h"

namespace tsp {
namespace {

constexpr int kPromptColumn = 20;
constexpr int kMatrixEchoLimit = 15;

void WriteLines(Platform& platform, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform.screen().WriteLine(line);
}

// The four prompts in the order of the dialog.
constexpr FilePrompt kListPrompt{kPromptColumn, 12, kListFileLabel, "list file", true};
constexpr FilePrompt kSolutionsPrompt{kPromptColumn, 14, kSolutionsFileLabel, "solutions file", true};
constexpr FilePrompt kDataPrompt{kPromptColumn, 16, kDataFileLabel, "data file", false};
constexpr FilePrompt kXyPrompt{kPromptColumn, 18, kXyFileLabel, "xy file", false};

// Refused input after the list file is open: the reason goes to the list
// file too, then the cleared screen, the wait for Enter and exit code 1.
[[noreturn]] void Refuse(Platform& platform, WorkbenchState& s, const std::string& message) {
  Refuse(platform, *s.list, message, RefusalScreen::Cleared);
}

// The data and xy files must exist before anything is read from them; a
// failed open throws the standard IoError.
void RequireReadable(const std::string& name, const char* label) { TextReader check(name, label); }

// While the loop runs, a first SIGINT, SIGTERM or SIGHUP stops it after the
// current run, so the report is still written.
class CatchingInterrupts {
 public:
  explicit CatchingInterrupts(Platform& platform) : platform_(platform) { platform_.CatchInterrupts(true); }
  ~CatchingInterrupts() { platform_.CatchInterrupts(false); }
  CatchingInterrupts(const CatchingInterrupts&) = delete;
  CatchingInterrupts& operator=(const CatchingInterrupts&) = delete;

 private:
  Platform& platform_;
};

// Steps up to the list-file head: the dialog, the files opened by their
// rules, the problem read, the node table and the matrix echo written.
void StartUp(Platform& platform, WorkbenchState& s, const std::vector<std::string>& args,
             const std::vector<OtherFile>& outputs = {}) {
  s.board.title = TitleBlock{" Local optimization - examples       ", s.variant.method_line, kWorkbenchAttribution};
  ShowTitleBlock(platform, s.board.title);

  StartUpDialog dialog(platform, s.locks, {kListPrompt, kSolutionsPrompt, kDataPrompt, kXyPrompt}, args,
                       GivenNames::Shown, outputs);
  const std::string list_name = dialog.Ask().name;
  s.list = OpenListFile(list_name, s.board.title, true);
  TextWriter& list = *s.list;
  // Each prompt waits with the list file on the disk, so a program ended
  // there leaves whole lines.
  list.Flush();

  const NamedFile solutions = dialog.Ask();
  s.solutions_name = solutions.name;
  if (!solutions.made && TextReader::Exists(s.solutions_name, "solutions file")) {
    s.solutions_in = std::make_unique<TextReader>(s.solutions_name, "solutions file");
    s.random_start = false;
  } else {
    s.solutions_out = std::make_unique<TextWriter>(s.solutions_name, "solutions file", TextWriter::Mode::Create);
    s.random_start = true;
  }
  list.WriteLine(kSolutionsFileLabel + s.solutions_name);
  list.Flush();

  const std::string data_name = dialog.Ask().name;
  RequireReadable(data_name, "data file");
  list.WriteLine(kDataFileLabel + data_name);
  s.problem = ReadDistanceMatrix(platform, data_name, kWorkbenchMatrix);
  list.WriteLine(kProblemLabel + s.problem.name);
  list.WriteLine(kNodesLabel + FormatInt(s.problem.n, 5));
  list.WriteLine();
  if (s.problem.n < 1) Refuse(platform, s, "Too few nodes; n = " + FormatInt(s.problem.n));
  list.Flush();

  const std::string xy_name = dialog.Ask().name;
  RequireReadable(xy_name, "xy file");
  list.WriteLine(kXyFileLabel + xy_name);
  s.coords = ReadCoordinates(platform, xy_name, CoordinateUser::Workbench, s.list.get());
  // Nodes the matrix does not have would cost 0, nodes the xy file lacks
  // would drop out of every tour: either way a wrong answer.
  if (s.coords.n != s.problem.n) {
    Refuse(platform, s,
           "The xy file " + xy_name + " has " + FormatInt(s.coords.n) + " nodes, the data file " + data_name + " " +
               FormatInt(s.problem.n));
  }
  s.n = s.coords.n;
  s.graphics_display = s.variant.graphics_at_start;
  list.WriteLine();
  list.WriteLine("MATRIX");
  list.WriteLine();
  if (s.n >= 1 && s.n <= kMatrixEchoLimit) {
    for (const std::string& row : MatrixEchoRows(s.problem.matrix, s.n)) list.WriteLine(row);
  }
  // The head is on the disk before the runs: a list file that cannot be
  // written stops the program now, and a stopped run leaves the head.
  list.Flush();

  s.tour = IdentityTour(kWorkbenchNodes);
  s.best_tour = s.tour;
  s.step = s.variant.make_step(s.problem.matrix, s.n);
}

// The end of the list file, on the disk: the TOP TEN box and the
// shortest cycle.
void WriteReportToList(WorkbenchState& s) {
  TextWriter& list = *s.list;
  WriteTopTenToList(list, s.top_ten, s.board);
  list.WriteLine(s.variant.shortest_heading);
  list.WriteLine();
  std::string line(8, ' ');
  AppendField(line, s.best_cost, 9);
  line += " > ";
  for (int i = 1; i <= s.n; ++i) AppendField(line, s.best_tour[i], 3);
  list.WriteLine(line);
  list.Flush();
  if (s.solutions_out) s.solutions_out->Flush();
}

// The interactive program's report: back in text mode, then the list file.
void WriteReport(Platform& platform, WorkbenchState& s) {
  if (s.graphics_display) platform.LeaveGraphics();
  WriteReportToList(s);
}

void SayBye(Platform& platform, WorkbenchState& s) {
  TextWriter& list = *s.list;
  platform.screen().GotoXY(30, 12);
  platform.screen().WriteLine("B Y E");
  // After SIGTERM or SIGHUP nobody will press a key: a service manager or
  // a closed terminal waits for the program to end; a closed window asked
  // for the end as well.
  if (!platform.EndRequested() && !platform.graphics().device().CloseRequested()) platform.WaitForAnyKey();
  list.Close();
  if (s.solutions_out) s.solutions_out->Close();
}

// A malformed start tour: the program stops with a message naming the file
// and the line; what the list file holds so far stays there.
[[noreturn]] void StopOnBadTour(Platform& platform, WorkbenchState& s, const BadTour& e) {
  platform.SetCursorShape(11, 12);
  Refuse(platform, s, BadTourMessage(e));
}

// A command line that is refused: an option's fault as one line for
// standard error, a wrong count of names with the usage.
int RefuseCommand(Platform& platform, const std::string& program, const std::string& why) {
  if (!why.empty()) EndWithUsageError(UsageErrorLine(program, why));
  WriteLines(platform, WorkbenchUsageLines(program));
  return kExitUsage;
}

// A csv or plot file replaces an existing file only with --force, as
// tspconv does; a device (/dev/null) holds nothing to lose.
void RefuseReplacing(Platform& platform, const OtherFile& output) {
  struct stat st {};
  if (::stat(output.name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    Refuse(platform, "The " + output.role + " " + output.name +
                                      " exists; --force replaces it");
  }
}

// A batch reads the whole solutions file before its first run: a bad tour
// deep in it must not end the batch after hours without its report.
void CheckStartTours(Platform& platform, WorkbenchState& s) {
  if (!s.solutions_in) return;
  TextReader tours = *s.solutions_in;
  Tour tour = IdentityTour(kWorkbenchNodes);
  try {
    while (!AtEndOfTours(tours)) ReadCheckedTourLineBound(tours, tour, s.n);
  } catch (const BadTour& e) {
    StopOnBadTour(platform, s, e);
  }
}

// The runs of a batch with the four files, as the interactive program
// would log them, then the report, the summary on the screen and the plot.
// Exit code 1 when the plot could not be drawn.
int RunBatch(Platform& platform, const WorkbenchCommand& c, const WorkbenchVariant& variant) {
  if (c.names.size() != 4) return RefuseCommand(platform, variant.program, "");
  BatchSettings settings;
  settings.runs = c.runs;
  settings.seed = c.seed ? *c.seed : RandomReal::ClockSeed();
  settings.threads = WorkerThreads(c.threads);

  WorkbenchState state(variant, settings.seed, c.wait);
  std::vector<OtherFile> outputs;
  if (!c.csv.empty()) outputs.push_back({"csv file", c.csv});
  if (!c.plot.empty()) outputs.push_back({"plot file", c.plot});
  if (!c.force) {
    for (const OtherFile& output : outputs) RefuseReplacing(platform, output);
  }
  StartUp(platform, state, c.names, outputs);
  state.graphics_display = false;
  CheckStartTours(platform, state);
  platform.screen().Clear();

  BatchOutputs out(c.csv, c.plot, c.runs, c.optimum);
  try {
    CatchingInterrupts catching(platform);
    BatchLoop(platform, state, settings, out.Listener());
  } catch (const BadTour& e) {
    out.Finish();
    StopOnBadTour(platform, state, e);
  }
  const OptimaStatistics& optima = out.Finish();
  const double seconds = out.Seconds();
  WriteReportToList(state);
  state.list->Close();
  if (state.solutions_out) state.solutions_out->Close();

  for (const std::string& line :
       SummaryLines({variant.program, c.runs, optima, seconds, settings.seed, settings.threads, c.optimum}))
    platform.screen().WriteLine(line);
  const std::string title = state.problem.name + " - " + variant.program + ", " + std::to_string(optima.runs) + " runs";
  if (const std::optional<std::string> fault = out.DrawPlot(title)) {
    platform.screen().WriteLine("No plot: " + *fault);
    return 1;
  }
  return 0;
}

}  // namespace

int RunWorkbench(Platform& platform, const std::vector<std::string>& args, const WorkbenchVariant& variant,
                 std::uint64_t seed, bool wait_for_files) {
  if (!args.empty() && args.size() != 4) {
    WriteLines(platform, WorkbenchNamesUsageLines(variant.program));
    return kExitUsage;
  }
  WorkbenchState state(variant, seed, wait_for_files);
  StartUp(platform, state, args);
  try {
    // Still caught while the report is written: a closed terminal ends the
    // input and hangs up, in either order.
    CatchingInterrupts catching(platform);
    RunLoop(platform, state);
    WriteReport(platform, state);
  } catch (const BadTour& e) {
    StopOnBadTour(platform, state, e);
  }
  SayBye(platform, state);
  return 0;
}

int RunWorkbenchCommand(Platform& platform, const CommandLine& line, const WorkbenchVariant& variant) {
  const std::variant<WorkbenchCommand, std::string> parsed = ParseWorkbenchCommand(line);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return RefuseCommand(platform, variant.program, *why);
  const WorkbenchCommand& c = std::get<WorkbenchCommand>(parsed);
  if (c.batch) return RunBatch(platform, c, variant);
  return RunWorkbench(platform, c.names, variant, c.seed ? *c.seed : RandomReal::ClockSeed(), c.wait);
}

TextOutput WorkbenchTextOutput(const CommandLine& line) {
  const std::variant<WorkbenchCommand, std::string> parsed = ParseWorkbenchCommand(line);
  if (std::holds_alternative<std::string>(parsed)) return TextOutput::Lines;
  return std::get<WorkbenchCommand>(parsed).batch ? TextOutput::BatchLines : TextOutput::Chosen;
}

int RunOpt3(Platform& platform, const CommandLine& line) { return RunWorkbenchCommand(platform, line, Opt3Variant()); }

int RunOpt2(Platform& platform, const CommandLine& line) { return RunWorkbenchCommand(platform, line, Opt2Variant()); }

}  // namespace tsp
