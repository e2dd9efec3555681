#pragma once
// The portal emergence's planner, started only by its planner number: it heads for the
// stores as the kamikaze planner does, weighs the whole yard, and sends Ashdeep looters,
// tanks and damage dealers picked by the yard's level and the emergence's level.
#include "ai/PROCESS5.hpp"

namespace qf {

class ASHDEEP_EMERGENCE_PROCESS : public PROCESS5 {
 public:
  static constexpr int TYPE = 5;
  // The kinds' level factor: yard level x 0.2 x emergence level / 40, in 0..1.
  static double LevelFactor(int yardLevel, int emergenceLevel);

 protected:
  double weight(const BFOUNDATION& building) const override;
  void composeRoles(Solution& solution, const Frame& frame) const override;
};

}  // namespace qf
