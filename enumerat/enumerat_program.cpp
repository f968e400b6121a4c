#include "enumerat/enumerat_program.h"

#include "enumerat/enumerat_help.h"

#include <memory>

#include "common/distance_matrix.h"
#include "common/file_lock.h"
#include "common/solutions_file.h"
#include "common/start_up.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/tour.h"
#include "enumerat/enumeration.h"
#include "enumerat/fast_enumeration.h"
#include "platform/number_format.h"
#include "platform/platform.h"

namespace tsp {

namespace {

const TitleBlock kTitle{
    " Optimization - examples             ",
    " Traveling salesman by enumeration   ",
    " Written for students of optimization",
};

constexpr int kPromptColumn = 20;

void ShowUsage(TextScreen& screen) {
  screen.LineEnd();
  screen.WriteLine();
  for (const std::string& line : EnumeratUsageLines()) screen.WriteLine(line);
}

// The plain enumeration while every tour is listed, the fast one beyond.
void RunEnumeration(Platform& platform, Enumeration& e, EnumerationOutput& out) {
  if (e.per_tour_listing) {
    Enumerate(e, out, e.n);
    return;
  }
  FastEnumerationOptions options;
  // A long run may be interrupted: the lines decided so far are on disk.
  options.show = [&platform, &out] {
    out.list.Flush();
    platform.Present();
  };
  options.between_parts = [&platform] { platform.Yield(); };
  EnumerateFast(e, out, options);
}

// The report, the same on the screen and in the list file.
template <class Out>
void WriteShortestCycle(Out& out, const Enumeration& e, const Tour& record) {
  out.WriteLine();
  out.WriteLine("Shortest cycle: ");
  out.WriteLine();
  out.Write(TourText(record, e.n));
  out.WriteLine();
  out.Write("cost = ");
  out.WriteInt(e.record_cost);
  out.WriteLine();
  out.Write("count = ");
  out.WriteInt(e.tour_counter);
  out.WriteLine();
  out.WriteLine();
}

}  // namespace

EnumeratFiles FileNamesFromArguments(const std::vector<std::string>& args) {
  return {args.at(0) + ".lst", args.at(1) + ".dis", args.at(2) + ".sol"};
}

int RunEnumerat(Platform& platform, const CommandLine& line) {
  TextScreen& screen = platform.screen();
  const LeadingOptions& options = OptionsOrUsageError(line, "enumerat");
  const std::vector<std::string>& args = options.positional;
  ShowTitleBlock(platform, kTitle);
  if (!args.empty() && args.size() != 3) {
    ShowUsage(screen);
    return kExitUsage;
  }
  std::vector<std::string> given;
  if (args.size() == 3) {
    const EnumeratFiles files = FileNamesFromArguments(args);
    given = {files.list, files.data, files.solutions};
  }

  // Every name is known, and no two name the same file, before the list
  // file is created anew: a name typed at the wrong prompt must not cost
  // the file it names.
  FileLocks locks(options.Has("--wait"));
  StartUpDialog dialog(platform, locks,
                       {{kPromptColumn, 12, kListFileLabel, "list file", true},
                        {kPromptColumn, 14, kDataFileLabel, "data file", false},
                        {kPromptColumn, 16, kSolutionsFileLabel, "solutions file", true}},
                       given, GivenNames::Unseen);
  const std::string list_name = dialog.Ask().name;
  const std::string data_name = dialog.Ask().name;
  const std::string solutions_name = dialog.Ask().name;
  // A solutions file that cannot be read is runtime error 5, not replaced.
  TextReader::Exists(solutions_name, "solutions file");

  const std::unique_ptr<TextWriter> list_file = OpenListFile(list_name, kTitle, false);
  TextWriter& list = *list_file;
  { TextReader opened(data_name, "data file"); }
  list.WriteLine(kDataFileLabel + data_name);
  // The old solutions file is replaced only by a finished result.
  TextWriter solutions(solutions_name, "solutions file", TextWriter::Mode::Replace);
  list.WriteLine(kSolutionsFileLabel + solutions_name);

  const Problem problem = ReadDistanceMatrix(platform, data_name, kEnumeratMatrix);
  const int n = problem.n;
  list.WriteLine(kProblemLabel + problem.name);
  list.WriteLine(kNodesLabel + FormatInt(n, 5));
  // The reader lets a count below 1 through; it has no tour at all.
  if (n < 1) Refuse(platform, "Too few nodes; n = " + FormatInt(n));
  list.WriteLine();
  list.WriteLine();
  list.WriteLine("MATRIX");
  list.WriteLine();

  screen.LineEnd();
  screen.WriteLine("MATRIX");
  screen.WriteLine();
  for (const std::string& row : MatrixEchoRows(problem.matrix, n)) {
    screen.WriteLine(row);
    list.WriteLine(row);
  }
  screen.WriteLine();
  screen.WriteLine("Press any key");
  list.Flush();
  platform.WaitForAnyKey();

  Enumeration e = StartEnumeration(problem.matrix, n);
  EnumerationOutput out{screen, list};
  RunEnumeration(platform, e, out);

  const Tour record(e.record_tour.begin(), e.record_tour.end());
  WriteShortestCycle(screen, e, record);
  WriteShortestCycle(list, e, record);
  WriteTour(solutions, record, n);
  list.Close();
  solutions.Close();
  return 0;
}

}  // namespace tsp
