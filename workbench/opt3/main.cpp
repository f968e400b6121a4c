#include "common/program_main.h"
#include "platform/window_backend.h"
#include "workbench/workbench_help.h"
#include "workbench/workbench_program.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, tsp::Opt3Info(), tsp::RunOpt3, tsp::TerminalAndWindowBackends(),
                         tsp::WorkbenchTextOutput);
}
