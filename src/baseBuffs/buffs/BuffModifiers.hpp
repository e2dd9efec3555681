#pragma once
// The buffs' modifier classes: each buff finds its own again by class when it clears.
#include "monsters/components/modifiers/PropertyModifiers.hpp"

namespace qf {

class BuildingDefenseMultiplier : public ArmorPropertyModifier {
 public:
  explicit BuildingDefenseMultiplier(double value) : ArmorPropertyModifier(value * 0.01) {}
};

class TowerDamageMultiplier : public MultiplicationPropertyModifier {
 public:
  explicit TowerDamageMultiplier(double value) : MultiplicationPropertyModifier(value * 0.01 + 1) {}
};

class MonsterDamageMultiplier : public MultiplicationPropertyModifier {
 public:
  explicit MonsterDamageMultiplier(double value) : MultiplicationPropertyModifier(value * 0.01 + 1) {}
};

class ArmamentBuildingDefenseMultiplier : public MultiplicationPropertyModifier {
 public:
  explicit ArmamentBuildingDefenseMultiplier(double multiple) : MultiplicationPropertyModifier(multiple) {}
};

class ArmamentTrapDamageMultiplier : public MultiplicationPropertyModifier {
 public:
  explicit ArmamentTrapDamageMultiplier(double multiple) : MultiplicationPropertyModifier(multiple) {}
};

class ConquestAttackCostMultiplier : public MultiplicationPropertyModifier {
 public:
  explicit ConquestAttackCostMultiplier(double multiple) : MultiplicationPropertyModifier(multiple) {}
};

// Takes the first modifier of class M off the property, when there is one.
template <class M, class P>
void removeFirstModifier(P& property) {
  if (M* found = property.template getModifierByType<M>()) property.removeModifier(found);
}

}  // namespace qf
