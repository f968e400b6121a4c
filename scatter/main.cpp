#include "common/program_main.h"
#include "common/random.h"
#include "scatter/scatter_program.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, [](tsp::Platform& platform, const std::vector<std::string>& args) {
        return tsp::RunScatter(platform, args, tsp::RandomReal::ClockSeed());
      },
      /*lines_only=*/true);
}
