#include "common/program_main.h"
#include "tspconv/tspconv_help.h"
#include "tspconv/tspconv_program.h"

int main(int argc, char** argv) {
  return tsp::RunProgram(argc, argv, tsp::TspconvInfo(), tsp::RunTspconv, tsp::PlainLines());
}
