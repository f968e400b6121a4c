#include "bbtsp/bbtsp_program.h"

#include "bbtsp/bbtsp_help.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "bbtsp/branch_and_bound.h"
#include "bbtsp/negative_row_shift.h"
#include "bbtsp/one_tree_search.h"
#include "bbtsp/progress_display.h"
#include "common/distance_matrix.h"
#include "common/file_lock.h"
#include "common/program_exit.h"
#include "common/program_help.h"
#include "common/solutions_file.h"
#include "common/start_up.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/tour.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {
namespace {

constexpr int kEchoLimit = 10;
// Above every tour cost, so the first tour read is always a candidate (costs
// are summed in 64 bits and may pass the 32-bit range).
constexpr std::int64_t kNoTourYet = INT64_MAX;

const TitleBlock kTitle{
    " Optimization - examples             ",
    " Traveling salesman by Branch&Bound  ",
    " Reduced matrices, penalties, bounds ",
};

struct BbtspState {
  BbtspState(Platform& p, bool wait_for_files) : platform(p), locks(wait_for_files) {}
  Platform& platform;
  FileLocks locks;  // the list and solutions files, for the whole run
  std::unique_ptr<TextWriter> list;
  std::string solutions_name;
  std::optional<TextReader> solutions_in;  // open while its tours are read
  std::optional<TextWriter> solutions_out;
  Problem problem;
  Tour start;
  std::int64_t best_cost = kNoTourYet;
};

void ShowUsage(Platform& platform) {
  for (const std::string& line : BbtspUsageLines()) platform.screen().WriteLine(line);
}

// Ends the run with a message at the cursor and in the list file; the files
// written so far keep everything.
[[noreturn]] void Refuse(BbtspState& st, const std::string& message) {
  Refuse(st.platform, *st.list, message, RefusalScreen::AtCursor);
}

// The three prompts and the opening rules of the list, solutions and data
// files, with the list-file head.
void OpenFiles(BbtspState& st, const std::vector<std::string>& args, const MatrixFormat& format) {
  constexpr int kColumn = 20;
  StartUpDialog dialog(st.platform, st.locks,
                       {{kColumn, 12, kListFileLabel, "list file", true},
                        {kColumn, 14, kSolutionsFileLabel, "solutions file", true},
                        {kColumn, 16, kDataFileLabel, "data file", false}},
                       args);
  const std::string list_name = dialog.Ask().name;
  st.list = OpenListFile(list_name, kTitle, true);

  const NamedFile solutions = dialog.Ask();
  st.solutions_name = solutions.name;
  if (!solutions.made && TextReader::Exists(st.solutions_name, "solutions file")) {
    st.solutions_in.emplace(st.solutions_name, "solutions file");
  }
  st.list->WriteLine(kSolutionsFileLabel + st.solutions_name);

  const std::string data_name = dialog.Ask().name;
  { TextReader must_exist(data_name, "data file"); }  // a missing data file stops the run here
  st.list->WriteLine(kDataFileLabel + data_name);
  st.problem = ReadDistanceMatrix(st.platform, data_name, format);
}

void WriteProblemHead(BbtspState& st) {
  TextWriter& list = *st.list;
  list.WriteLine(kProblemLabel + st.problem.name);
  list.Write(kNodesLabel);
  list.WriteInt(st.problem.n, 5);
  list.WriteLine();
  list.WriteLine();
  if (st.problem.n < 2) Refuse(st, "Too few nodes; a tour needs at least 2");
  if (st.problem.n > kEchoLimit) return;
  TextScreen& screen = st.platform.screen();
  for (const char* head : {"", "MATRIX", ""}) {
    screen.WriteLine(head);
    list.WriteLine(head);
  }
  for (const std::string& row : MatrixEchoRows(st.problem.matrix, st.problem.n)) {
    screen.WriteLine(row);
    list.WriteLine(row);
  }
}

// Costs every tour of the solutions file; the first strictly cheapest one
// becomes the start tour. Then the file is reopened for writing, so a file
// that cannot be written stops the run before the search.
void ChooseStartTour(BbtspState& st) {
  const int n = st.problem.n;
  st.start = IdentityTour(n);
  const bool missing = !st.solutions_in.has_value();
  if (!missing) {
    TextReader& in = *st.solutions_in;
    Tour tour;
    int count = 0;
    while (!AtEndOfTours(in)) {
      try {
        ReadCheckedTourLineBound(in, tour, n);
      } catch (const BadTour& e) {
        Refuse(st, BadTourMessage(e));
      }
      const std::int64_t cost = TourCost(st.problem.matrix, tour, n);
      ++count;
      std::string line;
      AppendInt(line, count, 5);
      line += ". cycle cost = ";
      AppendInt(line, cost, 6);
      st.list->WriteLine(line);
      if (cost < st.best_cost) {
        st.best_cost = cost;
        st.start = tour;
      }
    }
    st.solutions_in.reset();
  }
  st.solutions_out.emplace(st.solutions_name, "solutions file",
                           missing ? TextWriter::Mode::Create : TextWriter::Mode::Append);
  // The head is on the disk before the search: a list file that cannot be
  // written stops the run now, and a stopped search leaves the head.
  st.list->Flush();
}

void WaitForStart(Platform& platform) {
  platform.screen().WriteLine();
  platform.screen().WriteLine("Press any key");
  platform.WaitForAnyKey();
}

// The report. A tour through a forbidden edge is no answer: it is marked as
// such, kept out of the solutions file, and the run ends as refused input.
void Report(BbtspState& st, const SearchResult& result, bool forbidden) {
  const std::string tour_line = TourText(result.tour, st.problem.n);
  const std::string cost_line =
      "cost = " + FormatInt(result.cost) + (forbidden ? " (the cheapest tour through forbidden edges)" : "");
  const char* heading = forbidden ? "No tour without a forbidden edge:" : "Shortest cycle:";
  TextScreen& screen = st.platform.screen();
  screen.LineEnd();
  screen.WriteLine(heading);
  screen.WriteLine(tour_line);
  screen.WriteLine(cost_line);
  screen.WriteLine();

  TextWriter& list = *st.list;
  list.WriteLine();
  list.WriteLine();
  list.WriteLine("counter = " + FormatInt(result.calls, 6));
  list.WriteLine(heading);
  list.WriteLine(tour_line);
  list.WriteLine(cost_line);
  list.WriteLine();

  if (!forbidden) WriteTour(*st.solutions_out, result.tour, st.problem.n);
  st.list->Close();
  st.solutions_out->Close();
  if (forbidden) st.platform.ReportLine("No tour without a forbidden edge: " + cost_line);
}

// When every tour takes a forbidden edge, the search finds none: a second
// search, with only the largest entry forbidden, finds the cheapest tour
// through them.
SearchResult CheapestThroughForbidden(const DistanceMatrix& searched, int n, const Tour& start,
                                      SearchObserver& observer) {
  DistanceMatrix open = searched;
  constexpr std::int32_t kLargest = INT32_MAX;
  for (int i = 1; i <= n; ++i) open(i, i) = kLargest;
  return SolveByBranchAndBound(open, n, kLargest, start, observer);
}

// The 1-tree search on the matrix as read; a matrix whose every tour takes a
// forbidden edge has no answer in this mode.
SearchResult SolveWithOneTree(BbtspState& st) {
  ProgressDisplay progress(st.platform.screen(), *st.list);
  SearchResult result = SolveByOneTree(st.problem.matrix, st.problem.n, st.start, progress);
  if (result.tour.empty()) Refuse(st, "No tour without a forbidden edge");
  return result;
}

}  // namespace

int RunBbtsp(Platform& platform, const CommandLine& line) {
  const LeadingOptions& options = OptionsOrUsageError(line, "bbtsp");
  const std::vector<std::string>& args = options.positional;
  if (!args.empty() && args.size() != 3) {
    ShowUsage(platform);
    return kExitUsage;
  }
  const bool one_tree = options.Has("--bound");
  if (one_tree && options.values.at("--bound") != "1tree") {
    EndWithUsageError(UsageErrorLine("bbtsp", "--bound " + options.values.at("--bound") + " is not a bound; the one there is: 1tree"));
  }
  BbtspState st(platform, options.Has("--wait"));
  ShowTitleBlock(platform, kTitle);
  OpenFiles(st, args, one_tree ? kBbtspOneTreeMatrix : kBbtspMatrix);
  WriteProblemHead(st);
  if (one_tree) {
    if (!IsSymmetric(st.problem.matrix, st.problem.n)) {
      EndWithUsageError(UsageErrorLine("bbtsp", "--bound 1tree takes only symmetric matrices; this one is not"));
    }
    ChooseStartTour(st);
    WaitForStart(platform);
    Report(st, SolveWithOneTree(st), false);
    return 0;
  }
  // The search assumes costs that are not negative, so it works on a copy
  // whose negative rows are lifted; every cost shown or written is one of
  // the matrix as read.
  DistanceMatrix searched = st.problem.matrix;
  const std::int32_t infinity = searched(1, 1);
  const RowShift shift = ShiftNegativeRows(searched, st.problem.n, infinity);
  if (!shift.refusal.empty()) Refuse(st, shift.refusal);
  ChooseStartTour(st);
  WaitForStart(platform);

  ProgressDisplay progress(platform.screen(), *st.list, shift.cost_offset);
  SearchResult result = SolveByBranchAndBound(searched, st.problem.n, infinity, st.start, progress);
  const bool forbidden = TakesForbiddenCell(searched, st.problem.n, infinity, result.tour);
  if (forbidden) {
    const std::int64_t calls = result.calls;
    result = CheapestThroughForbidden(searched, st.problem.n, result.tour, progress);
    result.calls += calls;
  }
  result.cost = TourCost(st.problem.matrix, result.tour, st.problem.n);
  Report(st, result, forbidden);
  return forbidden ? kExitRefused : 0;
}

}  // namespace tsp
