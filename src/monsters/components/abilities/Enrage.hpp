#pragma once
// Rage: faster movement and blows and more armour while attached, shown by a pink glow.
#include <memory>

#include "monsters/MonsterBase.hpp"
#include "monsters/components/Component.hpp"
#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

class Enrage : public Component {
 public:
  // Move speed times the speed multiplier, attack delay divided by it, armour modifier of
  // the armour multiplier.
  Enrage(double speedMultiplier, double armorMultiplier);

  void onRegister() override;
  void onUnregister() override;

  std::shared_ptr<MultiplicationPropertyModifier> m_moveSpeedModifier;
  std::shared_ptr<DivisionModifier> m_attackSpeedModifier;
  // None when the multiplier is outside (0, 1]: such a rage leaves armour alone.
  std::shared_ptr<ArmorPropertyModifier> m_armorModifier;
  DisplayFilterPtr m_filter;
};

}  // namespace qf
