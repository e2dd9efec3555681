/*
 * Adds one modifier and one glow to the owner on registration and takes the same two objects off
 * on removal, with m_lootingProperty recording whether they were added.
 */
#include "monsters/components/abilities/LootingMultiplier.hpp"

namespace qf {

LootingMultiplier::LootingMultiplier(double multiplier)
    : m_multiplier(multiplier),
      m_modifier(std::make_shared<LootingModifier>(multiplier)),
      m_filter(std::make_shared<GlowFilter>(GlowFilter{0x55FF21, 0.6, 8, 8, 4, 3})) {}

void LootingMultiplier::onRegister() {
  m_lootingProperty = dynamic_cast<CModifiableProperty*>(owner->getComponentByName(MonsterBase::k_LOOT_PROPERTY));
  // Without the property the glow is left out too, and the null pointer makes onUnregister do
  // nothing.
  if (!m_lootingProperty) return;
  m_lootingProperty->addModifier(m_modifier);
  owner->addFilter(m_filter);
}

void LootingMultiplier::onUnregister() {
  if (!m_lootingProperty) return;
  m_lootingProperty->removeModifier(m_modifier);
  owner->removeFilter(m_filter);
  m_lootingProperty = nullptr;
}

}  // namespace qf
