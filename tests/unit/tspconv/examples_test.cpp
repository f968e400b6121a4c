// The bundled TSPLIB instances: converted, each published (or proven)
// optimal tour costs the published optimum; the bundled suite files are
// what the converter writes; export and import again change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/tour.h"
#include "tspconv/tsplib_reader.h"
#include "tspconv_fixture.h"

namespace tsp {
namespace {

namespace fs = std::filesystem;

// Instance name to optimum, from the table in examples/tsplib/README.md
// ("| name | n | edge weights | optimum |").
std::map<std::string, std::int64_t> PublishedOptima() {
  std::map<std::string, std::int64_t> optima;
  std::ifstream in(fs::path(TSP_EXAMPLES_DIR) / "tsplib" / "README.md");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(cell);
    if (cells.size() != 5) continue;
    std::stringstream name(cells[1]), optimum(cells[4]);
    std::string word;
    std::int64_t value = 0;
    if (name >> word && optimum >> value) optima[word] = value;
  }
  return optima;
}

// Every instance file of examples/tsplib.
std::vector<fs::path> Instances() {
  std::vector<fs::path> paths;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TSP_EXAMPLES_DIR) / "tsplib"))
    if (e.path().extension() == ".tsp" || e.path().extension() == ".atsp") paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The published optimal tour, or one that bbtsp (opt3 for p43) found with
// the published optimum's cost, kept beside the tests.
fs::path OptimalTour(const std::string& name) {
  const fs::path published = fs::path(TSP_EXAMPLES_DIR) / "tsplib" / (name + ".opt.tour");
  return fs::exists(published) ? published : fs::path(TSP_TOURS_DIR) / (name + ".tour");
}

TEST(TspconvExamples, EveryOptimalTourCostsThePublishedOptimum) {
  const std::map<std::string, std::int64_t> optima = PublishedOptima();
  ASSERT_EQ(Instances().size(), 19u);
  for (const fs::path& instance : Instances()) {
    const std::string name = instance.stem().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(optima.contains(name));
    Tspconv t;
    ASSERT_EQ(t.Run({"import", instance.string(), "@x"}), 0) << t.Said();
    const Problem p = t.ReadDis("x.dis");
    const TsplibFile tour_file = ReadTsplib(OptimalTour(name).string());
    ASSERT_EQ(static_cast<int>(tour_file.tour.size()), p.n);
    Tour tour(1, 0);
    tour.insert(tour.end(), tour_file.tour.begin(), tour_file.tour.end());
    ASSERT_EQ(TourFault(tour, p.n), std::nullopt);
    EXPECT_EQ(TourCost(p.matrix, tour, p.n), optima.at(name));
  }
}

TEST(TspconvExamples, TheBundledSuiteFilesAreWhatImportWrites) {
  for (const fs::path& instance : Instances()) {
    const std::string name = instance.stem().string();
    SCOPED_TRACE(name);
    Tspconv t;
    ASSERT_EQ(t.Run({"import", instance.string(), "@" + name}), 0) << t.Said();
    const fs::path examples(TSP_EXAMPLES_DIR);
    EXPECT_EQ(t.dir.Read(name + ".dis"), scratch::ReadFile((examples / (name + ".dis")).string()));
    EXPECT_EQ(t.dir.Read(name + ".xy"), scratch::ReadFile((examples / (name + ".xy")).string()));
  }
}

TEST(TspconvExamples, ExportThenImportGivesBackTheSameDataFile) {
  for (const fs::path& instance : Instances()) {
    const std::string name = instance.stem().string();
    SCOPED_TRACE(name);
    Tspconv t;
    ASSERT_EQ(t.Run({"import", instance.string(), "@p"}), 0) << t.Said();
    ASSERT_EQ(t.Run({"export", "@p"}), 0) << t.Said();
    ASSERT_EQ(t.Run({"import", "@p.tsp", "@again"}), 0) << t.Said();
    EXPECT_EQ(t.dir.Read("again.dis"), t.dir.Read("p.dis"));
    // The positions travel as DISPLAY_DATA_SECTION and come back whole.
    EXPECT_EQ(t.dir.Read("again.xy"), t.dir.Read("p.xy"));
  }
}

}  // namespace
}  // namespace tsp
