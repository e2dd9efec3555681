/*
 * Recounts the matching monsters on each tick and writes the result into two modifiers handed to
 * the owner's damage and armor properties. A count above 0 attaches them if needed, while a count
 * of 0 or unregistering takes them off. Between those points only their multiples change.
 */
#include "monsters/components/abilities/AOEZergBonus.hpp"

#include <algorithm>
#include <utility>

#include "monsters/MonsterBase.hpp"

namespace qf {

AOEZergBonus::AOEZergBonus(std::string creatureID, std::uint32_t radius, double multiplePerMonster,
                           std::uint32_t mostCounted)
    : m_creatureID(std::move(creatureID)),
      m_radius(radius),
      m_multiplePerMonster(multiplePerMonster),
      m_mostCounted(mostCounted) {}

std::uint32_t AOEZergBonus::countAround() {
  // The owner's target mode names what the search leaves out.
  Targeting::getAllBUTTargetsInRange(found_, m_radius, {owner->x(), owner->y()}, owner->targetMode);
  std::uint32_t count = 0;
  for (const TargetInRange& r : found_) {
    if (count >= m_mostCounted) break;
    const MonsterBase* m = r.monster.get();  // buildings never count
    if (m && m->_creatureID == m_creatureID) ++count;
  }
  found_.clear();
  return count;
}

void AOEZergBonus::tick(std::int32_t n) {
  (void)n;
  if (!owner) return;
  const std::uint32_t count = countAround();
  if (count == 0) {
    detach();
    return;
  }
  attach();
  // Three counted monsters at 0.5 each give a damage multiple of 1.5, while the armor multiple
  // stops at 1.
  const double multiple = count * m_multiplePerMonster;
  damage_->multiple = multiple;
  armor_->multiple = std::min(multiple, 1.0);
}

void AOEZergBonus::attach() {
  // The two modifiers are made and dropped together, so damage_ alone tells whether both exist,
  // here and in detach().
  if (damage_) return;
  damage_ = std::make_shared<ZergDamageModifier>();
  armor_ = std::make_shared<ZergArmorModifier>();
  if (owner->damageProperty) owner->damageProperty->addModifier(damage_);
  if (owner->armorProperty) owner->armorProperty->addModifier(armor_);
}

void AOEZergBonus::detach() {
  if (!damage_) return;
  if (owner->damageProperty) owner->damageProperty->removeModifier(damage_);
  if (owner->armorProperty) owner->armorProperty->removeModifier(armor_);
  damage_.reset();
  armor_.reset();
}

void AOEZergBonus::onUnregister() {
  // detach() reads the owner's properties, so it needs the owner to be set.
  if (owner) detach();
}

}  // namespace qf
