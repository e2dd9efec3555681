#include "monsters/components/abilities/Enrage.hpp"

namespace qf {

namespace {
bool validArmourMultiple(double a) { return a > 0 && a <= 1; }
}  // namespace

Enrage::Enrage(double speedMultiplier, double armorMultiplier)
    : m_moveSpeedModifier(std::make_shared<MultiplicationPropertyModifier>(speedMultiplier)),
      m_attackSpeedModifier(std::make_shared<DivisionModifier>(speedMultiplier)),
      m_filter(std::make_shared<GlowFilter>(GlowFilter{0xFF32FF, 0.6, 8, 8, 4, 3})) {
  // An invalid armour modifier stands in with a multiple of 1, which gives an unarmoured
  // monster full armour: a raid's rage of armour 0 would make its monsters unkillable.
  // Such a rage leaves armour alone; the modifier is still made, for its warning.
  auto armour = std::make_shared<ArmorPropertyModifier>(armorMultiplier);
  if (validArmourMultiple(armorMultiplier)) m_armorModifier = std::move(armour);
}

void Enrage::onRegister() {
  if (owner->moveSpeedProperty) owner->moveSpeedProperty->addModifier(m_moveSpeedModifier);
  if (owner->attackDelayProperty) owner->attackDelayProperty->addModifier(m_attackSpeedModifier);
  if (owner->armorProperty && m_armorModifier) owner->armorProperty->addModifier(m_armorModifier);
  owner->addFilter(m_filter);
}

void Enrage::onUnregister() {
  if (owner->moveSpeedProperty) owner->moveSpeedProperty->removeModifier(m_moveSpeedModifier);
  if (owner->attackDelayProperty) owner->attackDelayProperty->removeModifier(m_attackSpeedModifier);
  if (owner->armorProperty && m_armorModifier) owner->armorProperty->removeModifier(m_armorModifier);
  owner->removeFilter(m_filter);
}

}  // namespace qf
