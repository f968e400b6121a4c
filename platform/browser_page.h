#pragma once
// The page a program runs in (web/runtime/tsp_runtime.js): the calls the
// browser backend makes into it. Only the browser build has them.
#include <cstdint>
#include <vector>

namespace tsp::page {

// The 80 x 25 cells as Unicode characters and attributes (0 normal, 1
// high), row by row, and the cursor (column and row from 1).
void ShowScreen(const std::uint16_t* chars, const std::uint8_t* attrs, int column, int row, bool cursor_visible);
// The next key the page queued, taken: 0 when none is waiting, -1 when the
// page ended the input.
int TakeKey();
// The next key without taking it, as TakeKey gives it.
int PeekKey();
// Returns when a key is waiting or `ms` milliseconds passed (ms < 0: no
// limit), running the page's event loop meanwhile.
void WaitForKey(int ms);
// Shows the 640 x 480 graphics screen (one byte per pixel, 0 background)
// in place of the text screen, or the text screen again.
void ShowGraphics(bool on);
void ShowPixels(const std::uint8_t* pixels);
void Bell();
// The graphics screen's pixels (as ShowPixels takes them) as a PNG file's
// bytes, black and white, encoded by the page; empty when it could not.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels);
// Sleeps `ms` milliseconds while the page's event loop runs.
void Sleep(int ms);
// The page's event loop has not run for a while: long work should let it
// (its keys, its drawing).
bool YieldDue();
// Lets the page's event loop run when YieldDue.
void YieldIfDue();

}  // namespace tsp::page
