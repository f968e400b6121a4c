#pragma once
// An improvement step made of a scanner (which finds the best move) and
// the ApplyMove of that move's kind.
#include <cstdint>

#include "common/distance_matrix.h"
#include "workbench/steps/improvement_step.h"

namespace tsp {

template <class Scanner, class Move>
class ScanningStep final : public ImprovementStep {
 public:
  ScanningStep(const DistanceMatrix& m, int n) : scanner_(m, n) {}
  std::int64_t FindBestMove(const int* next, std::int64_t& move_count) override {
    best_ = scanner_.FindBestMove(next, move_count);
    return best_.gain;
  }
  void ApplyMove(int* next, TourPicture* picture) override { tsp::ApplyMove(best_, next, picture); }

 private:
  Scanner scanner_;
  Move best_;
};

}  // namespace tsp
