#pragma once
// Storages: the silo, the town hall and the outpost core. A hit takes loot from one of the
// yard's totals; destruction by an attacker takes a share of all four.
#include "buildings/BFOUNDATION.hpp"
#include "shell/interfaces/ILootable.hpp"

namespace qf {

class BSTORAGE : public BFOUNDATION, public ILootable {
  QF_REGISTRY_CLASS(BSTORAGE, BFOUNDATION)

 public:
  static constexpr double _LOOT_PCT_BASE = 0.04, _LOOT_PCT_TH = 0.1, _LOOT_PCT_OUTPOST = 0.05;
  static constexpr double _LOOT_MAX_SILO = 4000000, _LOOT_MAX_WM_SILO = 500000, _LOOT_MAX_TH = 10000000,
                          _LOOT_MAX_WM_TH = 2000000, _LOOT_MAX_OUTPOST = 10000000;
  static constexpr double _LOOT_GOO_LIMITER = 0.5;

  std::uint32_t Loot(std::int32_t amount) override;
  void Destroyed(bool byAttack = true) override;

  // A second-generation map with a current cell that holds an outpost.
  static bool inOutpostCell2();
};

}  // namespace qf
