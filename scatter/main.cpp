#include "common/program_main.h"
#include "scatter/scatter_help.h"
#include "scatter/scatter_program.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, tsp::ScatterInfo(), tsp::RunScatterCommand, tsp::PlainLines());
}
