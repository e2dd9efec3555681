/*
 * Keeps a set of enraged friends in step with who stands in the radius. Each tick in battle first
 * adds an Enrage where none is filed, then strips the remembered friends that the search did not
 * find. The component's name links adding, finding and removing, so it must not change while rages
 * are out.
 */
#include "monsters/components/abilities/AOEEnrage.hpp"

#include <algorithm>

#include "monsters/components/abilities/Enrage.hpp"

namespace qf {

AOEEnrage::AOEEnrage(std::uint32_t radius, double speedMultiplier, double armorMultiplier)
    : m_radius(radius), m_speedMultiplier(speedMultiplier), m_armorMultiplier(armorMultiplier) {}

void AOEEnrage::onRegister() {
  m_targetFlags = Targeting::getFriendlyFlag(*owner) | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_FLYING |
                  Targeting::k_TARGETS_INVISIBLE;
}

// Works because unregister() clears the name only after this hook; strip() finds the rages by it.
void AOEEnrage::onUnregister() { stripAll(); }

bool AOEEnrage::strip(MonsterBase& friendMonster) {
  Component* rage = friendMonster.getComponentByName(name);
  if (!rage) return false;
  friendMonster.removeComponent(rage);
  return true;
}

void AOEEnrage::stripAll() {
  std::erase_if(m_enragedFriends, [&](const MonsterHandle& h) {
    MonsterBase* m = h.get();
    return !m || strip(*m);
  });
}

void AOEEnrage::tick(std::int32_t) {
  if (!owner) return;
  if (!owner->inBattleState()) {
    stripAll();
    return;
  }
  Targeting::getTargetsInRange(found_, m_radius, Point{owner->x(), owner->y()}, m_targetFlags);
  const auto inThisStep = [&](const MonsterBase* m) {
    return std::any_of(found_.begin(), found_.end(), [&](const TargetInRange& r) { return r.monster.get() == m; });
  };
  for (const TargetInRange& r : found_) {
    MonsterBase* m = r.monster.get();
    // A rage that another aura filed under the same name is left alone and not remembered here.
    if (!m || m == owner || m->getComponentByName(name)) continue;
    m->addComponent(std::make_shared<Enrage>(m_speedMultiplier, m_armorMultiplier), name);
    const bool known = std::any_of(m_enragedFriends.begin(), m_enragedFriends.end(),
                                   [&](const MonsterHandle& h) { return h.get() == m; });
    // A friend that lost its rage by other means may still be listed, so it is not entered twice.
    if (!known) m_enragedFriends.emplace_back(m);
  }
  std::erase_if(m_enragedFriends, [&](const MonsterHandle& h) {
    MonsterBase* m = h.get();
    if (!m) return true;
    return !inThisStep(m) && strip(*m);
  });
  found_.clear();
}

}  // namespace qf
