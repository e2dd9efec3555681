#pragma once
// The harvester class (types 1 to 4).
#include "buildings/BFOUNDATION.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "shell/interfaces/ILootable.hpp"

namespace qf {

class BRESOURCE : public BFOUNDATION, public ILootable {
  QF_REGISTRY_CLASS(BRESOURCE, BFOUNDATION)

 public:
  // An outpost cell's altitude scales production; the plain form changes nothing.
  static double AdjustProduction(IMapRoomCell* cell, double amount) {
    (void)cell;
    return amount;
  }
  // Production is not built yet: nothing can be taken.
  std::uint32_t Loot(std::int32_t amount) override {
    (void)amount;
    return 0;
  }
};

}  // namespace qf
