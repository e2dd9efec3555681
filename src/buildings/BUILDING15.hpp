#pragma once
// Monster housing (type 15) and the Ashdeep housing bunker (128).
#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/GridCosts.hpp"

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

class HOUSINGBUNKER : public Bunker {
  QF_REGISTRY_CLASS(HOUSINGBUNKER, Bunker)

 public:
  HOUSINGBUNKER() {
    _footprint = {Rect{0, 0, 160, 160}};
    // Its wall is open on the right between 60 and 100.
    _gridCost = {{Rect{10, 10, 140, 20}, 400}, {Rect{10, 30, 20, 120}, 400}, {Rect{30, 130, 120, 20}, 400},
                 {Rect{130, 30, 20, 30}, 400}, {Rect{130, 100, 20, 30}, 400}};
  }
};

}  // namespace qf
