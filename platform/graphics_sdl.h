#pragma once
// The graphics screen in an SDL2 window, scaled up for today's screens.
// Keys typed into the window reach the keyboard; closing it acts like ESC.
#include <memory>
#include <string>

#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace tsp {

// A window device on the display, or null when no display can be reached
// (no X11 or Wayland server). Keys typed into the window go to `keys`.
std::unique_ptr<GraphicsDevice> MakeSdlGraphics(std::shared_ptr<WindowKeys> keys, std::string title);

// The whole-number factor by which the 640 x 480 screen is shown in a
// display area of the given size (room left for the window's title bar),
// at least 1.
int WindowScale(int usable_width, int usable_height);

// The key for an SDL key press, or 0 when the key arrives as text (letters,
// digits, signs) or means nothing to the programs. `ctrl` when a Control
// key is held: Ctrl+A..Z give 1..26.
int KeyFromSdl(int sdl_keycode, bool ctrl);

}  // namespace tsp
