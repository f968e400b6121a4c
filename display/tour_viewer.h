#pragma once
// The tour viewer: every tour of NAME.sol drawn over the points of NAME.xy,
// one picture per Enter.
#include <string>
#include <vector>

namespace tsp {

class Platform;

// The whole program: with exactly one argument ShowTours, otherwise the
// usage text; the exit code is 0 either way.
int RunDisplay(Platform& platform, const std::vector<std::string>& args);

// The run for one base name: graphics on, the xy file read, a picture per
// tour of the solutions file, each ended by a keyboard line, graphics off.
void ShowTours(Platform& platform, const std::string& name);

}  // namespace tsp
