/*
 * Carries out the server's percentage buffs in two ways. The building and tower buffs add a
 * modifier to each object present when they are applied, and clear removes it by class. The
 * monster buff changes nothing at once: it listens for spawn events and strengthens each creep as
 * it appears. The amount must be set before apply.
 */
#include "baseBuffs/buffs/YardBuffs.hpp"

#include <memory>

#include "baseBuffs/buffs/BuffModifiers.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/events/CreepEvent.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {

// The percentage becomes a share in the modifier's constructor: 20 is handed on as 0.2. Buildings
// without armour are skipped, and one added later gets nothing from this call.
void BuildingDefenseBuff::apply() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->armorProperty) b->armorProperty->addModifier(std::make_shared<BuildingDefenseMultiplier>(value));
}

void BuildingDefenseBuff::clear() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->armorProperty) removeFirstModifier<BuildingDefenseMultiplier>(*b->armorProperty);
}

// An amount of 25 becomes a factor of 1.25, so a tower's damage of 200 rises to 250.
void TowerDamageBuff::apply() {
  for (BTOWER* t : InstanceManager::snapshotOf<BTOWER>())
    if (t->damageProperty) t->damageProperty->addModifier(std::make_shared<TowerDamageMultiplier>(value));
}

void TowerDamageBuff::clear() {
  for (BTOWER* t : InstanceManager::snapshotOf<BTOWER>())
    if (t->damageProperty) removeFirstModifier<TowerDamageMultiplier>(*t->damageProperty);
}

void MonsterDamageBuff::apply() {
  // Dropping earlier listeners first keeps a second apply from adding the modifier twice to each
  // creep.
  m_listeners.clear();
  GLOBAL::eventDispatcher().addEventListener(
      m_event,
      [this](const GameEvent& e) {
        // An event of another type, or one without a creep, gives null here and is ignored. The
        // amount is read at each spawn, not fixed at apply.
        const auto* spawned = dynamic_cast<const CreepEvent*>(&e);
        MonsterBase* creep = spawned ? spawned->creep() : nullptr;
        if (creep && creep->damageProperty)
          creep->damageProperty->addModifier(std::make_shared<MonsterDamageMultiplier>(value));
      },
      &m_listeners);
}

// Ends the effect for later spawns only; creeps already out keep their modifier. The listener
// holds a bare pointer to this buff, so it must go before the buff does.
void MonsterDamageBuff::clear() { m_listeners.clear(); }

// The two sides differ only in the spawn event they listen for.
MonsterAttackDamageBuff::MonsterAttackDamageBuff()
    : MonsterDamageBuff(std::string(CreepEvent::ATTACKING_MONSTER_SPAWNED)) {}
MonsterDefenseDamageBuff::MonsterDefenseDamageBuff()
    : MonsterDamageBuff(std::string(CreepEvent::DEFENDING_CREEP_SPAWNED)) {}

}  // namespace qf
