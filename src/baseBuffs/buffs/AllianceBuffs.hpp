#pragma once
// The alliance powers' buffs: armament, conquest and the declare-war marker. Their amounts
// are fixed; their bubble texts follow the world map's generation.
#include <string>

#include "baseBuffs/BaseBuff.hpp"

namespace qf {

// A buff whose bubble text is "<key>_desc" on the second-generation map, "nwm_<key>_desc"
// elsewhere.
class AllianceBuff : public BaseBuff {
 public:
  explicit AllianceBuff(std::string name) : BaseBuff(std::move(name)) {}
  std::string description() const override;
};

// Towers and walls: max health × 1.5; traps: damage × 1.25.
class AllianceArmamentBuff : public AllianceBuff {
 public:
  static constexpr std::uint32_t ID = 8;
  static constexpr double k_ArmorMultiplier = 1.5;
  static constexpr double k_DamageMultiplier = 1.25;
  AllianceArmamentBuff() : AllianceBuff("ap_armament") {}
  void apply() override;
  void clear() override;
};

// Attacking a hex-map cell costs three quarters; the cost multiplier outlives yard loads.
class AllianceConquestBuff : public AllianceBuff {
 public:
  static constexpr std::uint32_t ID = 9;
  static constexpr double k_AttackCostMultiplier = 0.75;
  AllianceConquestBuff() : AllianceBuff("ap_conquest") {}
  void apply() override;
  void clear() override;
};

// The declare-war power acts through the power-ups; the buff only shows it.
class AllianceDeclareWarBuff : public AllianceBuff {
 public:
  static constexpr std::uint32_t ID = 11;
  AllianceDeclareWarBuff() : AllianceBuff("ap_declarewar") {}
};

}  // namespace qf
