#pragma once
// The interactive loop of the workbench: tour runs one after another, each
// result ranked on the TOP TEN board, the keyboard looked at between runs.
namespace tsp {

class Platform;
struct WorkbenchState;

// Runs until ESC is read between runs (a closed keyboard reads ESC, and an
// interrupt request counts as ESC after the current run). SPACE pauses after
// every run, any other key lets runs follow each other, G or g switches
// between the board and the graphics display. Returns with the cursor shape
// (11, 12) and the text screen cleared.
void RunLoop(Platform& platform, WorkbenchState& state);

}  // namespace tsp
