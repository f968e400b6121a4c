#include "workbench/frame/run_loop.h"

#include "common/coordinates.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "workbench/frame/top_ten.h"
#include "workbench/frame/tour_run.h"
#include "workbench/frame/workbench_state.h"

namespace tsp {
namespace {

// The key variable as the loop sees it: an interrupt request reads as ESC.
int Checked(Platform& platform, int key) { return platform.InterruptRequested() ? kKeyEscape : key; }

// Step mode: waits for a key; a caught interrupt ends the wait as ESC.
int WaitForKey(Platform& platform) { return Checked(platform, platform.ReadKey()); }

void SwitchDisplay(Platform& platform, WorkbenchState& s) {
  s.graphics_display = !s.graphics_display;
  if (s.graphics_display) {
    StartGraphics(platform, true);
  } else {
    platform.LeaveGraphics();
    platform.SetCursorShape(2, 1);
    DrawTopTenBoard(platform, s.top_ten, s.board, false);
  }
}

}  // namespace

void RunLoop(Platform& platform, WorkbenchState& s) {
  int key = kKeySpace;
  platform.SetCursorShape(2, 1);
  if (s.graphics_display) {
    EmptyTopTen(s.top_ten);
    StartGraphics(platform, true);
  } else {
    DrawTopTenBoard(platform, s.top_ten, s.board, true);
  }

  for (;;) {
    ++s.run_counter;
    const std::int64_t cost = TourRun(platform, s);
    s.top_ten.slots[0] = TopTenSlot{s.run_counter, static_cast<double>(cost)};
    InsertIntoTopTen(platform, s.top_ten, s.board, !s.graphics_display);

    key = Checked(platform, key);
    if (key != kKeyEscape && platform.KeyPressed()) key = Checked(platform, platform.ReadKey());
    if (key == kKeySpace) key = WaitForKey(platform);
    if (key == 'G' || key == 'g') {
      SwitchDisplay(platform, s);
      key = kKeySpace;
    }
    if (key == kKeyEscape) break;
  }

  platform.SetCursorShape(11, 12);
  platform.screen().Clear();
}

}  // namespace tsp
