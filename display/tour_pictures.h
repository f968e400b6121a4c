#pragma once
// The tours of NAME.sol as picture files, without a window or a wait:
// the graphics screen (--png) or figures for a report (--figure).
#include <string>

namespace tsp {

class Platform;
struct DisplayCommand;

// Checks every tour of the solutions file as the solvers read them, picks
// the tours, refuses before anything is written when a picture exists
// (unless --force), then writes NAME.K.png (and NAME.K.svg) for each.
// Returns 0; a refusal ends the program with its message and exit code 1.
int WriteTourPictures(Platform& platform, const DisplayCommand& command);

}  // namespace tsp
