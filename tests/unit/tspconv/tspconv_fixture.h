#pragma once
// tspconv run in-process on a test platform, in a scratch folder.
#include <filesystem>
#include <string>
#include <vector>

#include "common/distance_matrix.h"
#include "common/program_main.h"
#include "common/scratch_files.h"
#include "platform/test_backend.h"
#include "tspconv/tspconv_help.h"
#include "tspconv/tspconv_program.h"

namespace tsp {

// Works inside the scratch folder, so messages name short paths that fit
// a screen row.
struct InsideFolder {
  explicit InsideFolder(const scratch::ScratchDir& dir) : before(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.Path(""));
  }
  ~InsideFolder() { std::filesystem::current_path(before); }
  std::filesystem::path before;
};

struct Tspconv {
  scratch::ScratchDir dir;
  InsideFolder inside{dir};
  TestPlatform tp;

  // Runs tspconv with the arguments; "@name" is a file of the scratch
  // folder.
  int Run(std::vector<std::string> args) {
    for (std::string& a : args)
      if (!a.empty() && a[0] == '@') a = a.substr(1);
    return RunProgramOn(tp.platform(), TspconvInfo(), args, RunTspconv);
  }
  // What it said, rows joined.
  std::string Said() { return scratch::Unwrapped(tp.screen().PlainText()); }
  Problem ReadDis(const std::string& name) {
    return ReadDistanceMatrix(tp.platform(), dir.Path(name), MatrixFormat{1000, 1000, false, 0});
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(dir.Path(name)); }
};

// The upper triangle of a symmetric matrix, row by row: (1,2), (1,3), ...
inline std::vector<std::int32_t> UpperTriangle(const Problem& p) {
  std::vector<std::int32_t> v;
  for (int i = 1; i <= p.n; ++i)
    for (int j = i + 1; j <= p.n; ++j) v.push_back(p.matrix(i, j));
  return v;
}

}  // namespace tsp
