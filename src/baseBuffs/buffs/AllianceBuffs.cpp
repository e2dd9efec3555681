/*
 * Puts the alliance powers' fixed effects on the yard and the world map, and takes them off again.
 * Armament walks the buildings and traps present at that moment and adds a modifier to each that
 * qualifies; conquest adds one to the map manager's attack cost. No modifier is remembered: clear
 * walks the yard anew and removes the first of the matching class, so each apply needs one clear.
 */
#include "baseBuffs/buffs/AllianceBuffs.hpp"

#include <memory>

#include "baseBuffs/buffs/BuffModifiers.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BTOWER.hpp"
#include "buildings/BTRAP.hpp"
#include "buildings/BWALL.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/components/MaxHealthProperty.hpp"
#include "shell/KEYS.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {

namespace {

// The casts also accept classes derived from towers and walls.
bool towerOrWall(BFOUNDATION& b) { return dynamic_cast<BTOWER*>(&b) || dynamic_cast<BWALL*>(&b); }

// Changes the maximum of a tower or wall, keeping its share of health.
template <class Change>
void rescaleMaxHealth(BFOUNDATION& b, Change change) {
  if (!b.maxHealthProperty) return;
  // The share is noted before the maximum changes and health is set from it afterwards. A wall at
  // 600 of 1000 goes to 900 of 1500 under armament, and back to 600 of 1000 when it is cleared.
  b.maxHealthProperty->store();
  change(*b.maxHealthProperty);
  b.maxHealthProperty->updateHealth();
}

}  // namespace

// The map is asked on each call. Armament reads "ap_armament_desc" on the second-generation map
// and "nwm_ap_armament_desc" elsewhere.
std::string AllianceBuff::description() const {
  const std::string key = m_name + "_desc";
  return KEYS::Get(MapRoomManager::instance().isInMapRoom2() ? key : "nwm_" + key);
}

void AllianceArmamentBuff::apply() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (towerOrWall(*b)) {
      rescaleMaxHealth(*b, [](MaxHealthProperty& p) {
        p.addModifier(std::make_shared<ArmamentBuildingDefenseMultiplier>(k_ArmorMultiplier));
      });
    }
  }
  // Traps get more damage, not health: 400 becomes 500. A trap without a damage property is passed
  // over.
  for (BTRAP* trap : InstanceManager::snapshotOf<BTRAP>())
    if (trap->damageProperty)
      trap->damageProperty->addModifier(std::make_shared<ArmamentTrapDamageMultiplier>(k_DamageMultiplier));
}

// A building or trap that came after apply carries no armament modifier, and removing from it does
// nothing.
void AllianceArmamentBuff::clear() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>()) {
    if (towerOrWall(*b))
      rescaleMaxHealth(*b, [](MaxHealthProperty& p) { removeFirstModifier<ArmamentBuildingDefenseMultiplier>(p); });
  }
  for (BTRAP* trap : InstanceManager::snapshotOf<BTRAP>())
    if (trap->damageProperty) removeFirstModifier<ArmamentTrapDamageMultiplier>(*trap->damageProperty);
}

// The multiplier belongs to the map manager, not to a building, so the discount lasts until clear
// runs. A cost of 1000 becomes 750.
void AllianceConquestBuff::apply() {
  MapRoomManager::instance().attackCostMultiplier().addModifier(
      std::make_shared<ConquestAttackCostMultiplier>(k_AttackCostMultiplier));
}

void AllianceConquestBuff::clear() {
  removeFirstModifier<ConquestAttackCostMultiplier>(MapRoomManager::instance().attackCostMultiplier());
}

}  // namespace qf
