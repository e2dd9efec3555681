/*
 * Hands out LootingMultiplier components from a champion and takes them back by distance. Monsters
 * given a bonus here are remembered in m_buddiesInRange, so a bonus from elsewhere is not removed
 * by this aura. Each pass adds first, then drops those out of range.
 */
#include "monsters/components/abilities/ProximityLootBuff.hpp"

#include <cmath>

#include "monsters/CREEPS.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "monsters/components/abilities/LootingMultiplier.hpp"
#include "shell/GLOBAL.hpp"

namespace qf {

namespace {
constexpr int kBuffEvery = 50;  // steps of the champion's own counter
}  // namespace

void ProximityLootBuff::registerWith(MonsterBase* newOwner, const std::string& newName) {
  Component::registerWith(newOwner, newName);
  _championOwner = dynamic_cast<ChampionBase*>(newOwner);
  // Squared once here to spare a root per monster: a radius of 250 gives 62500. A later change to
  // _buffRadius has no effect until the next registration. An owner that is no champion gets 0,
  // and tick ignores it.
  _radiusSqrd = _championOwner ? std::llround(_championOwner->_buffRadius * _championOwner->_buffRadius) : 0;
}

void ProximityLootBuff::unregister() {
  // Those still near keep their bonus until they die.
  dropBuddiesOutOfRange();
  // Cleared only after the drop above, which needs the champion's position and returns at once
  // without it.
  _championOwner = nullptr;
  Component::unregister();
}

bool ProximityLootBuff::inRange(const MonsterBase& monster) const {
  return GLOBAL::QuickDistanceSquared(*monster._tmpPoint, *_championOwner->_tmpPoint) < static_cast<double>(_radiusSqrd);
}

void ProximityLootBuff::tick(std::int32_t) {
  if (!_championOwner) return;
  const BehaviourName& behaviour = _championOwner->_behaviour;
  if (behaviour != Behaviour::Attack && behaviour != Behaviour::Bounce) return;
  if (_championOwner->_frameNumber % kBuffEvery != 0) return;
  for (const auto& [id, monster] : CREEPS::_creeps()) {
    if (!monster || monster == _championOwner || !inRange(*monster)) continue;
    if (monster->getComponentByType<LootingMultiplier>()) continue;  // never a second bonus
    // A _buff of 0.5 gives a multiplier of 1.5.
    monster->addComponent(std::make_shared<LootingMultiplier>(1 + _championOwner->_buff));
    m_buddiesInRange.emplace_back(monster);
  }
  dropBuddiesOutOfRange();
}

void ProximityLootBuff::dropBuddiesOutOfRange() {
  if (!_championOwner) return;
  // Going backwards, an erase shifts only entries already visited, so none is skipped.
  for (std::size_t i = m_buddiesInRange.size(); i-- > 0;) {
    MonsterBase* buddy = m_buddiesInRange[i].get();
    if (!buddy) {
      m_buddiesInRange.erase(m_buddiesInRange.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    auto* bonus = buddy->getComponentByType<LootingMultiplier>();
    if (inRange(*buddy) || !bonus) continue;
    buddy->removeComponent(bonus);
    m_buddiesInRange.erase(m_buddiesInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace qf
