#pragma once
// Walls: single blocks that steer attackers. A wall stands on the path grid, so floods find
// crossing it dear and a path that runs through it anyway stops at it and names it.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BWALL : public BFOUNDATION {
  QF_REGISTRY_CLASS(BWALL, BFOUNDATION)

 public:
  static constexpr double kSide = 20;

  BWALL();
  // The footprint on the placement grid, then the wall's square on the path grid.
  void GridCost(bool block = true) override;
  // The base's texts; below the last level the upgrade text tells the health gained.
  void Description() override;
  void RecycleC() override;

 private:
  void registerWithPathing(bool add);
};

// The wooden block: five levels, counted by the achievements when built.
class BUILDING17 : public BWALL {
  QF_REGISTRY_CLASS(BUILDING17, BWALL)

 public:
  BUILDING17() { _type = 17; }
  void Constructed() override;
};

// The stone block: one level.
class BUILDING18 : public BWALL {
  QF_REGISTRY_CLASS(BUILDING18, BWALL)

 public:
  BUILDING18() { _type = 18; }
};

}  // namespace qf
