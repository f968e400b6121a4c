// Runs per second of the workbench at 100 nodes: the interactive program
// with a recording clock (its computing time, no waits), and the batch on
// one thread and on every core, each making the same number of restarts
// through the whole program (files included), as restarts per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/program_main.h"
#include "workbench/workbench_help.h"
#include "platform/test_backend.h"
#include "workbench/variant.h"
#include "workbench/workbench_program.h"

namespace tsp {
namespace {

constexpr int kNodes = 100;
// 1000 restarts per iteration, as a user's experiment runs them: enough
// work per batch that starting the threads does not dominate.
constexpr int kRuns = 1000;

// A random Euclidean problem of 100 nodes in a folder of its own.
struct Problem {
  Problem() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "batch-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    std::mt19937 rng(100);
    std::uniform_int_distribution<int> coord(0, 1000);
    std::vector<int> x(kNodes + 1), y(kNodes + 1);
    std::ofstream xy(dir + "/p.xy", std::ios::binary), dis(dir + "/p.dis", std::ios::binary);
    xy << kNodes << " 1000\r\n";
    for (int v = 1; v <= kNodes; ++v) {
      x[v] = coord(rng);
      y[v] = coord(rng);
      xy << x[v] << " " << y[v] << "\r\n";
    }
    dis << "bench100\r\n" << kNodes << "\r\n";
    for (int a = 1; a <= kNodes; ++a) {
      for (int b = 1; b <= kNodes; ++b) dis << " " << static_cast<int>(std::hypot(x[a] - x[b], y[a] - y[b]) + 0.5);
      dis << "\r\n";
    }
  }
  ~Problem() { std::filesystem::remove_all(dir); }
  std::vector<std::string> Names() const { return {dir + "/p.lst", dir + "/p.sol", dir + "/p.dis", dir + "/p.xy"}; }
  void Clean() const {
    std::filesystem::remove(dir + "/p.lst");
    std::filesystem::remove(dir + "/p.sol");
  }
  std::string dir;
};

const Problem& TheProblem() {
  static const Problem p;
  return p;
}

const WorkbenchVariant& VariantOf(int index) { return index == 3 ? Opt3Variant() : Opt2Variant(); }

// Restarts per second of real time.
void Record(benchmark::State& state) {
  state.counters["runs"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRuns,
                                              benchmark::Counter::kIsRate);
}

// The interactive program: one key per pass keeps the runs going; the
// clock only records, so this is its computing time.
void BM_Interactive(benchmark::State& state) {
  const Problem& p = TheProblem();
  const WorkbenchVariant& v = VariantOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    p.Clean();
    TestPlatform tp;
    tp.Type(std::string(kRuns - 1, 'x'));
    RunProgramOn(tp.platform(), Opt3Info(), p.Names(),
                 [&](Platform& pl, const CommandLine& line) { return RunWorkbench(pl, line.args, v, 1); });
  }
  Record(state);
}

void BM_Batch(benchmark::State& state) {
  const Problem& p = TheProblem();
  const WorkbenchVariant& v = VariantOf(static_cast<int>(state.range(0)));
  const int threads = static_cast<int>(state.range(1));
  std::vector<std::string> args = {"--runs", std::to_string(kRuns), "--seed", "1", "--threads", std::to_string(threads)};
  for (const std::string& n : p.Names()) args.push_back(n);
  for (auto _ : state) {
    p.Clean();
    TestPlatform tp;
    RunProgramOn(tp.platform(), Opt3Info(), args,
                 [&](Platform& pl, const CommandLine& line) { return RunWorkbenchCommand(pl, line, v); });
  }
  Record(state);
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

BENCHMARK(BM_Interactive)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Batch)
    ->Args({3, 1})
    ->Args({3, Cores()})
    ->Args({2, 1})
    ->Args({2, Cores()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tsp

