// A small program that uses every platform service the suite relies on,
// driven by the end-to-end tests in a terminal, through pipes and under X.
//   platform_probe [graphics] [ioerror] [pause]
#include <algorithm>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/program_exit.h"
#include "common/program_help.h"
#include "common/program_main.h"
#include "platform/platform.h"
#include "platform/window_backend.h"

namespace {

bool Has(const std::vector<std::string>& args, const char* word) {
  return std::find(args.begin(), args.end(), word) != args.end();
}

// Known lines, checked pixel by pixel in a screenshot of the window.
void DrawTestPicture(tsp::Graphics& g) {
  g.Line(50, 100, 590, 100);
  g.Line(320, 20, 320, 460);
  g.Line(-30000, -30000, 30000, 30000);
}

int Probe(tsp::Platform& platform, const std::vector<std::string>& args) {
  tsp::TextScreen& screen = platform.screen();
  screen.Clear();
  platform.SetCursorShape(2, 1);
  screen.GotoXY(5, 2);
  screen.Write("Platform probe");
  screen.GotoXY(10, 4);
  screen.Write("\xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF");
  screen.GotoXY(10, 5);
  screen.Write("\xBA\x01\x02\xBA\xB0\xB1\xBA \xB3\xE1\xB3\xE3\xB3");
  screen.GotoXY(10, 6);
  screen.Write("\xC8\xCD\xCD\xCA\xCD\xCD\xBC \xC0\xC4\xC1\xC4\xD9");
  screen.GotoXY(5, 8);
  screen.SetAttribute(tsp::Attribute::High);
  screen.Write("HIGH");
  screen.SetAttribute(tsp::Attribute::Normal);
  screen.Write(" normal");

  screen.GotoXY(1, 10);
  screen.Write("Key: ");
  const int key = platform.ReadKey();
  screen.WriteInt(key);
  screen.LineEnd();
  screen.Write("Line: ");
  const std::string line = platform.ReadLine(5);
  screen.WriteLine("[" + line + "]");

  if (Has(args, "graphics")) {
    tsp::Graphics& g = platform.graphics();
    const int result = platform.StartGraphics();
    if (result != 0) {
      screen.Write(g.ErrorMessage(result));
      platform.Sound(300);
      platform.Pause(100);
      platform.NoSound();
      tsp::EndProgram(1);
    }
    DrawTestPicture(g);
    const int window_key = platform.ReadKey();
    platform.LeaveGraphics();
    screen.Write("Window key: ");
    screen.WriteInt(window_key);
    screen.LineEnd();
  }
  if (Has(args, "ioerror")) throw tsp::IoError(tsp::io_code::kFileNotFound, "opening data file test.dis");
  if (Has(args, "pause")) {
    screen.WriteLine("Pausing");
    platform.Pause(30000);
  }
  platform.SetCursorShape(11, 12);
  screen.Write("Bye.");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tsp::RunProgram(
      argc, argv, tsp::ProgramInfo{"platform_probe", {}, {}, {}},
      [](tsp::Platform& platform, const tsp::CommandLine& line) { return Probe(platform, line.args); },
      tsp::TerminalAndWindowBackends());
}
