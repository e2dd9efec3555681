#pragma once
// Storages: the silo, the town hall and the outpost core.
#include "buildings/BFOUNDATION.hpp"
#include "shell/interfaces/ILootable.hpp"

namespace qf {

class BSTORAGE : public BFOUNDATION, public ILootable {
  QF_REGISTRY_CLASS(BSTORAGE, BFOUNDATION)

 public:
  // Nothing is stored in the base class yet: nothing can be taken.
  std::uint32_t Loot(std::int32_t amount) override {
    (void)amount;
    return 0;
  }
};

}  // namespace qf
