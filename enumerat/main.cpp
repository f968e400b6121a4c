#include "common/program_main.h"
#include "enumerat/enumerat_help.h"
#include "enumerat/enumerat_program.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, tsp::EnumeratInfo(), tsp::RunEnumerat, tsp::TerminalBackends());
}
