#include "bbtsp/bbtsp_help.h"
#include "bbtsp/bbtsp_program.h"
#include "common/program_main.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, tsp::BbtspInfo(), tsp::RunBbtsp, tsp::TerminalBackends());
}
