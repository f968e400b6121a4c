#pragma once
// The devices of a program run in a web page: the text screen, the keys,
// the clock and the graphics screen of the page (platform/browser_page.h).
#include <memory>

#include "platform/devices.h"
#include "platform/framebuffer.h"

namespace tsp {

// The 80 x 25 screen drawn by the page, with the cursor.
std::unique_ptr<TextDevice> MakeBrowserScreen();
// The keys typed into the page (or its on-screen keys).
std::unique_ptr<KeySource> MakeBrowserKeys();
// Pauses that let the page go on meanwhile.
std::unique_ptr<Clock> MakeBrowserClock();
// The graphics screen as the page's canvas.
std::unique_ptr<GraphicsDevice> MakeBrowserCanvas();

}  // namespace tsp
