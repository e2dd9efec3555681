#pragma once
// The Bandito's spin: strikes faster by its power level and blasts like a strike blast, but
// never at buildings.
#include <cstdint>

#include "monsters/components/abilities/AOEDamageOnAttack.hpp"

namespace qf {

class BanditoAOEDamageSpin : public AOEDamageOnAttack {
 public:
  BanditoAOEDamageSpin(std::uint32_t radius, std::int32_t flags, std::uint32_t maxTargets = kNoTargetLimit,
                       std::int32_t recharge = 0);

  void onRegister() override;
  void tick(std::int32_t n = 1) override;
};

}  // namespace qf
