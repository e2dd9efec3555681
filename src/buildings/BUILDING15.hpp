#pragma once
// Monster housing (type 15); the Ashdeep housing bunker (128) is in HOUSINGBUNKER.hpp.
#include "buildings/BFOUNDATION.hpp"
#include "buildings/GridCosts.hpp"
#include "buildings/HOUSINGBUNKER.hpp"

namespace qf {

class BUILDING15 : public BFOUNDATION {
  QF_REGISTRY_CLASS(BUILDING15, BFOUNDATION)

 public:
  BUILDING15() {
    _footprint = {Rect{0, 0, 160, 160}};
    _gridCost = penGridCost();
  }
  void StopMoveB() override;
  // The next level's capacity, and recycling refused while the other houses could not hold
  // every monster.
  void Description() override;
  void Constructed() override;
  void Upgraded() override;
  void Tick(int seconds) override { BFOUNDATION::Tick(seconds); }
  void Update(bool force = false) override { BFOUNDATION::Update(force); }
  void RecycleC() override;
  // Its residents die (keep half their health on the third-generation map, where nothing is
  // culled); elsewhere the roster shrinks to what the other houses hold.
  void Destroyed(bool byAttack = true) override;
  void Setup(const Json& record) override;
};

}  // namespace qf
