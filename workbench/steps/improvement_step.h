#pragma once
// What a workbench program plugs into the tour run: one scan of its
// neighbourhood and the application of the best move found.
#include <cstdint>

namespace tsp {

class TourPicture;

class ImprovementStep {
 public:
  virtual ~ImprovementStep() = default;
  // Scans the tour held in the successor array `next` (1-based), adds its
  // evaluations to move_count, keeps the best move and returns its gain
  // (0 when no move gains). Does not change next.
  virtual std::int64_t FindBestMove(const int* next, std::int64_t& move_count) = 0;
  // Relinks next by the move the last scan found; while the graphics
  // display is on (`picture` not null) toggles its edges and pauses.
  virtual void ApplyMove(int* next, TourPicture* picture) = 0;
};

}  // namespace tsp
