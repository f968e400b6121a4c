// Batch runs against the interactive program: the same files for the same
// start tours, the same files for any thread count, local optima with their
// real costs, the CSV file and the summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/program_exit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_main.h"
#include "workbench/workbench_help.h"
#include "common/solutions_file.h"
#include "common/tour.h"
#include "platform/number_format.h"
#include "platform/test_backend.h"
#include "tests/unit/workbench/workbench_test_support.h"
#include "workbench/batch/batch_report.h"
#include "workbench/variant.h"
#include "workbench/workbench_program.h"

namespace tsp {
namespace {

using ::testing::HasSubstr;

using Lines = std::vector<std::string>;

constexpr int kNodes = 12;

// Twelve nodes of a random symmetric problem: its local optima differ, so
// which runs are logged depends on every cost.
struct Batch {
  Batch() {
    scratch::WriteFile(data, DataFileText("random twelve", RandomMatrix(kNodes, true, 2024), kNodes));
    scratch::WriteFile(xy, XyFileText(kNodes));
  }
  // Random tours of the problem as a solutions file.
  void WriteStartTours(int count, std::uint64_t seed) {
    RandomReal random(seed);
    std::string text;
    for (int i = 0; i < count; ++i) {
      Tour t = IdentityTour(kNodes);
      for (int k = kNodes; k >= 2; --k) std::swap(t[k], t[static_cast<int>(random.Next() * k) + 1]);
      text += TourText(t, kNodes) + "\r\n";
    }
    scratch::WriteFile(sol, text);
  }
  // The interactive program with `runs` runs: one key per pass keeps the
  // runs going, the end of the keys reads ESC.
  int Interactive(const WorkbenchVariant& v, int runs) {
    TestPlatform tp;
    tp.Type(std::string(static_cast<std::size_t>(runs - 1), 'x'));
    return RunProgramOn(tp.platform(), Opt3Info(), {list, sol, data, xy},
                        [&](Platform& p, const CommandLine& line) { return RunWorkbench(p, line.args, v, 7); });
  }
  // The program's command line with `options` in front of the four names.
  int Command(const WorkbenchVariant& v, std::vector<std::string> options) {
    options.insert(options.end(), {list, sol, data, xy});
    return RunProgramOn(tp.platform(), Opt3Info(), options, [&](Platform& p, const CommandLine& line) {
      return RunWorkbenchCommand(p, line, v);
    });
  }
  // The three files as bytes, the list file without its first line.
  struct Files {
    std::string list, sol, csv;
  };
  Files Take() {
    Files f{scratch::ReadFile(list), scratch::ReadFile(sol), scratch::ReadFile(csv)};
    std::filesystem::remove(list);
    std::filesystem::remove(csv);
    return f;
  }
  // The tour lines of the list file: run, cost, tour.
  struct Logged {
    std::int64_t run, cost;
    Tour tour;
  };
  std::vector<Logged> LoggedRuns() const {
    std::vector<Logged> out;
    for (const std::string& line : ReadLinesCp437(list)) {
      const std::size_t arrow = line.find(" > ");
      if (arrow == std::string::npos || line.substr(0, 8) == std::string(8, ' ')) continue;
      std::istringstream in(line.substr(0, arrow) + line.substr(arrow + 3));
      Logged l;
      in >> l.run >> l.cost;
      l.tour.assign(1, 0);
      for (int v; in >> v;) l.tour.push_back(v);
      out.push_back(l);
    }
    return out;
  }

  scratch::ScratchDir dir;
  TestPlatform tp;
  std::string list = dir.Path("t.lst"), sol = dir.Path("t.sol"), data = dir.Path("t.dis"), xy = dir.Path("t.xy"),
              csv = dir.Path("t.csv");
};

// 150 start tours from the file (the totals line at run 100 included); in
// opt3 the switch run after them starts from the last final tour, so it is
// compared too.
TEST(Batch, FilesEqualThoseOfTheInteractiveProgramForTheSameStartTours) {
  for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
    SCOPED_TRACE(v->program);
    const int runs = v == &Opt3Variant() ? 151 : 150;
    Batch b;
    b.WriteStartTours(150, 99);
    const std::string start_tours = scratch::ReadFile(b.sol);
    ASSERT_EQ(b.Interactive(*v, runs), 0);
    const std::string list = scratch::ReadFile(b.list), sol = scratch::ReadFile(b.sol);
    for (const char* threads : {"1", "8"}) {
      SCOPED_TRACE(threads);
      std::filesystem::remove(b.list);
      scratch::WriteFile(b.sol, start_tours);
      ASSERT_EQ(b.Command(*v, {"--runs", std::to_string(runs), "--threads", threads}), 0);
      EXPECT_EQ(scratch::ReadFile(b.list), list);
      EXPECT_EQ(scratch::ReadFile(b.sol), sol);
    }
    EXPECT_THAT(list, HasSubstr("     100"));  // the totals line
  }
}

TEST(Batch, TheSameSeedGivesTheSameFilesOnAnyThreadCount) {
  for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
    SCOPED_TRACE(v->program);
    Batch b;
    auto run = [&](const char* seed, const char* threads) {
      std::filesystem::remove(b.sol);
      EXPECT_EQ(b.Command(*v, {"--runs", "250", "--seed", seed, "--threads", threads, "--csv", b.csv}), 0);
      return b.Take();
    };
    const Batch::Files one = run("42", "1");
    for (const Batch::Files& other : {run("42", "8"), run("42", "3")}) {
      EXPECT_EQ(other.list, one.list);
      EXPECT_EQ(other.sol, one.sol);
      EXPECT_EQ(other.csv, one.csv);
    }
    EXPECT_NE(run("43", "8").csv, one.csv);
  }
}

// A CSV row, its columns as numbers.
struct CsvRow {
  std::string start;
  std::int64_t run, start_cost, final_cost, applied, scans;
};

std::vector<CsvRow> CsvRows(const Lines& lines) {
  std::vector<CsvRow> rows;
  for (std::size_t r = 1; r < lines.size(); ++r) {
    std::istringstream in(lines[r]);
    std::string field[6];
    for (std::string& f : field) std::getline(in, f, ',');
    rows.push_back({field[1], std::stoll(field[0]), std::stoll(field[2]), std::stoll(field[3]), std::stoll(field[4]),
                    std::stoll(field[5])});
  }
  return rows;
}

// The number after `label` in `text`.
double NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label << " in " << text;
  return at == std::string::npos ? 0.0 : std::stod(text.substr(at + label.size()));
}

// Every logged tour is a permutation no move improves, at the cost the line
// gives; every CSV column agrees with the start tours and the logged lines;
// the summary is what the CSV gives.
TEST(Batch, LoggedToursAreLocalOptimaAndTheCsvAgrees) {
  constexpr int kStarts = 5;
  double widest_spread = 0;
  for (const WorkbenchVariant* v : {&Opt3Variant(), &Opt2Variant()}) {
    SCOPED_TRACE(v->program);
    Batch b;
    b.WriteStartTours(kStarts, 3);
    std::vector<Tour> starts;
    for (const std::string& line : ReadLinesCp437(b.sol)) {
      std::istringstream in(line);
      starts.emplace_back(1, 0);
      for (int node; in >> node;) starts.back().push_back(node);
    }
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(kStarts));
    ASSERT_EQ(b.Command(*v, {"--runs", "120", "--seed", "5", "--csv", b.csv}), 0);
    const DistanceMatrix m = RandomMatrix(kNodes, true, 2024);
    const std::unique_ptr<ImprovementStep> step = v->make_step(m, kNodes);
    const std::vector<Batch::Logged> logged = b.LoggedRuns();
    ASSERT_FALSE(logged.empty());
    for (const Batch::Logged& l : logged) {
      ASSERT_EQ(l.tour.size(), kNodes + 1u) << l.run;
      EXPECT_EQ(TourFault(l.tour, kNodes), std::nullopt) << l.run;
      EXPECT_EQ(TourCost(m, l.tour, kNodes), l.cost) << l.run;
      std::vector<int> next(101, 0);
      for (int i = 1; i <= kNodes; ++i) next[l.tour[i]] = l.tour[i % kNodes + 1];
      std::int64_t count = 0;
      EXPECT_EQ(step->FindBestMove(next.data(), count), 0) << l.run;
    }

    const Lines lines = ReadLinesCp437(b.csv);
    ASSERT_EQ(lines.size(), 121u);
    EXPECT_EQ(lines[0], "run,start,start_cost,final_cost,applied_moves,scans");
    const std::vector<CsvRow> rows = CsvRows(lines);
    const bool switch_keeps_tour = !v->shuffle_every_run;
    for (const CsvRow& row : rows) {
      const std::size_t r = static_cast<std::size_t>(row.run);
      ASSERT_EQ(r, &row - rows.data() + 1u);
      EXPECT_EQ(row.start, r <= kStarts ? "file" : r == kStarts + 1 ? "switch" : "random") << r;
      if (r <= kStarts) {
        EXPECT_EQ(row.start_cost, TourCost(m, starts[r - 1], kNodes)) << r;
      }
      // opt3's switch run starts from the run before's local optimum.
      if (r == kStarts + 1 && switch_keeps_tour) {
        EXPECT_EQ(row.start_cost, rows[r - 2].final_cost);
        EXPECT_EQ(row.applied, 0);
      }
      EXPECT_EQ(row.scans, row.applied + 1) << r;
      EXPECT_EQ(row.start_cost > row.final_cost, row.applied > 0) << r << ": every applied move gains";
      EXPECT_GE(row.start_cost, row.final_cost) << r;
      for (const Batch::Logged& l : logged) {
        if (l.run == row.run) {
          EXPECT_EQ(l.cost, row.final_cost) << r;
        }
      }
    }

    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    double sum = 0;
    for (const CsvRow& row : rows) {
      best = std::min(best, row.final_cost);
      sum += static_cast<double>(row.final_cost);
    }
    const double mean = sum / static_cast<double>(rows.size());
    double squares = 0;
    for (const CsvRow& row : rows) squares += (static_cast<double>(row.final_cost) - mean) * (static_cast<double>(row.final_cost) - mean);
    const double spread = std::sqrt(squares / static_cast<double>(rows.size() - 1));
    const auto reached = std::count_if(rows.begin(), rows.end(), [&](const CsvRow& row) { return row.final_cost == best; });
    const Lines list = ReadLinesCp437(b.list);
    EXPECT_EQ(list.back().substr(0, 17), std::string(8, ' ') + FormatInt(best, 9));
    // The summary on the screen (standard output).
    EXPECT_EQ(b.tp.screen().RowText(2),
              "best cost " + std::to_string(best) + ", reached by " + std::to_string(reached) + " of 120 runs");
    const std::string optima = b.tp.screen().RowText(3);
    EXPECT_NEAR(NumberAfter(optima, "local optima: mean "), mean, 0.0051);
    EXPECT_NEAR(NumberAfter(optima, "spread (standard deviation) "), spread, 0.0051);
    widest_spread = std::max(widest_spread, spread);
    EXPECT_EQ(b.tp.screen().RowText(4), "seed 5");
  }
  // Wide enough that n and n - 1 differ in the printed digits.
  EXPECT_GT(widest_spread, 2.0);
}

// Each fault is one line for standard error that names the option and
// points to the help; nothing is opened.
TEST(Batch, RefusedCommandLinesGiveOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  } const cases[] = {
      {{"--runs", "0"}, "--runs 0 is not a whole number from 1 to 1000000000000"},
      {{"--runs", "x"}, "--runs x is not a whole number from 1 to 1000000000000"},
      {{"--seed", "-1"}, "--seed -1 is not a whole number from 0 to 18446744073709551615"},
      {{"--csv", "a.csv"}, "option --csv needs --runs"},
      {{"--plot", "a.png"}, "option --plot needs --runs"},
      {{"--threads", "4"}, "option --threads needs --runs"},
      {{"--runs", "5", "--threads", "0"}, "--threads 0 is not a whole number from 1 to 1024"},
      {{"--runs", "5", "--plot", "a\nb.png"}, "option --plot needs a file name without a line end"},
      {{"--runs", "5", "--csv", ""}, "option --csv needs a file name"},
      {{"--seed", "x", "--runs", "3"}, "--seed x is not a whole number from 0 to 18446744073709551615"},
  };
  for (const Case& c : cases) {
    Batch b;
    ASSERT_EQ(b.Command(Opt3Variant(), c.args), kExitUsage) << c.why;
    EXPECT_EQ(b.tp.record().reports, std::vector<std::string>{"opt3: " + std::string(c.why) + "; see opt3 --help"});
    EXPECT_EQ(b.tp.screen().PlainText(), "");
    EXPECT_FALSE(std::filesystem::exists(b.list)) << c.why;
  }
  // A batch needs the four names; the usage says so.
  Batch b;
  ASSERT_EQ(RunProgramOn(b.tp.platform(), Opt2Info(), {"--runs", "5", b.list},
                         [](Platform& p, const CommandLine& line) {
                           return RunWorkbenchCommand(p, line, Opt2Variant());
                         }),
            kExitUsage);
  EXPECT_EQ(b.tp.screen().RowText(1).substr(0, 11), "USE:  opt2 ");
  EXPECT_FALSE(std::filesystem::exists(b.list));
  // A bare --runs at the end.
  TestPlatform bare;
  EXPECT_EQ(RunProgramOn(bare.platform(), Opt2Info(), {"--runs"},
                         [](Platform& p, const CommandLine& line) {
                           return RunWorkbenchCommand(p, line, Opt2Variant());
                         }),
            kExitUsage);
  EXPECT_EQ(bare.record().reports, std::vector<std::string>{"opt2: option --runs needs a value; see opt2 --help"});
}

// Outputs that cannot be written end the batch with their error, never a
// silent success.
TEST(Batch, ACsvOrPlotThatCannotBeWrittenIsAnError) {
  Batch b;
  EXPECT_EQ(b.Command(Opt3Variant(), {"--runs", "5", "--csv", "/dev/full"}), 101);
  EXPECT_EQ(b.Command(Opt3Variant(), {"--runs", "5", "--plot", b.dir.Path("no/such.png")}), 3);
  EXPECT_THAT(b.tp.screen().PlainText(), HasSubstr("Runtime error 003 at creating plot file"))
      << b.tp.screen().PlainText();
}

TEST(BatchProgress, TheBarShowsTheRunsDoneTheBestAndTheTimeLeft) {
  struct Case {
    std::int64_t done, total, best;
    double seconds;
    const char* line;
  } const cases[] = {
      {0, 100, 0, 0.0, "[........................] 0/100  0.0 runs/s"},
      {25, 100, 1234, 5.0, "[######..................] 25/100  best 1234  5.0 runs/s  15 s left"},
      {99, 100, -7, 9.9, "[#######################.] 99/100  best -7  10.0 runs/s  0 s left"},
      {100, 100, 7, 20.0, "[########################] 100/100  best 7  5.0 runs/s  0 s left"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, c.best, c.seconds), c.line);
}

TEST(Batch, TheCsvFileMayNotBeOneOfTheRunsFiles) {
  Batch b;
  const std::string data_before = scratch::ReadFile(b.data);
  ASSERT_EQ(b.Command(Opt3Variant(), {"--runs", "5", "--csv", b.data}), kExitRefused);
  EXPECT_EQ(scratch::ReadFile(b.data), data_before);
  EXPECT_FALSE(std::filesystem::exists(b.list));
}

// The gaps are the share above the optimum, of the best and of the mean;
// without --optimum the summary has no such line.
TEST(Batch, TheSummaryGivesTheGapsToAKnownOptimum) {
  OptimaStatistics o;
  for (std::int64_t cost : {404, 404, 417}) o.Add(cost);
  BatchSummary s{"opt3", 3, o, 1.0, 7, 1, std::nullopt};
  const std::vector<std::string> plain = SummaryLines(s);
  s.optimum = 400;
  std::vector<std::string> with = SummaryLines(s);
  ASSERT_EQ(with.size(), plain.size() + 1);
  EXPECT_EQ(with[with.size() - 2], "gap to the optimum 400: best 1.00 %, mean 2.08 %");
  with.erase(with.end() - 2);
  EXPECT_EQ(with, plain);
}

}  // namespace
}  // namespace tsp
