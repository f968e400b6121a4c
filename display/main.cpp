#include "common/program_main.h"
#include "display/display_help.h"
#include "display/tour_viewer.h"
#include "platform/window_backend.h"

int main(int argc, char** argv) {
  const std::string program = tsp::StartedName(argc, argv, "display");
  return tsp::RunProgram(
      argc, argv, tsp::DisplayInfo(program),
      [&](tsp::Platform& platform, const tsp::CommandLine& line) { return tsp::RunDisplay(platform, line, program); },
      tsp::TerminalAndWindowBackends());
}
