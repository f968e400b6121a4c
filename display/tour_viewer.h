#pragma once
// The tour viewer: every tour of NAME.sol drawn over the points of NAME.xy,
// one picture per Enter.
#include <string>
#include <vector>

#include "common/tour.h"

namespace tsp {

class Graphics;
class Platform;
struct CommandLine;
struct Coordinates;

// The whole program: with exactly one argument ShowTours, with --png or
// --figure and a name WriteTourPictures, with no option and no or several
// names the usage text (exit code 0). `program` is the name it was
// started by, for the usage.
int RunDisplay(Platform& platform, const CommandLine& line, const std::string& program = "display");

// The run for one base name: graphics on, the xy file read, a picture per
// tour of the solutions file, each ended by a keyboard line, graphics off.
// Where keys are typed (a terminal, or a window) Enter shows the next tour
// and ESC or q ends at once.
void ShowTours(Platform& platform, const std::string& name);

// The wait after a picture: false when the user asks to end.
bool WaitForNextTour(Platform& platform);

// Draws t[1..n] over the nodes in visiting order with the closing line;
// entries that name no node are passed over.
void DrawViewedTour(Graphics& g, const Coordinates& c, const Tour& t, int n);

}  // namespace tsp
