/*
 * Applies rewards by writing settings that live outside the reward objects: the map's ground, the
 * hatchery's queue, the planner's slots, the statue's record and storage, and the skin of "C12".
 * Because those settings outlive the object, removed() has to put the defaults back itself, and
 * some kinds do so in reset() too. The golden skin also needs event listeners, which act on each
 * monster as it spawns.
 */
#include "rewarding/rewards/YardRewards.hpp"

#include <optional>
#include <vector>

#include "baseplanner/BasePlanner.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/HATCHERY.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "monsters/MonsterBase.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/MAP.hpp"
#include "rewarding/rewards/BuildingRecordRewards.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/GameContext.hpp"
#include "shell/events/GameEventDispatcher.hpp"
#include "shell/events/CreepEvent.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {

constexpr int kGrassGround = 0;

// Null for an event of another class; plainWhenForeign accepts that.
MonsterBase* creepOf(const GameEvent& e) {
  const auto* spawned = dynamic_cast<const CreepEvent*>(&e);
  return spawned ? spawned->creep() : nullptr;
}

// The golden skin's handling outlives the reward object: a yard clean-up drops the reward but
// leaves the skin, so foreign "C12"s in the yards visited until the next home load must still
// show the plain one.
struct GoldenSkinHandling {
  ListenerScope listeners;
  bool on = false;
};
// Kept in the game context, so a new reward object finds the listeners an earlier one added.
GoldenSkinHandling& goldenSkin() { return GameContext::current().service<GoldenSkinHandling>(); }

// A foreign "C12" shows the plain skin: at home an attacking one is the enemy's, elsewhere a
// defending one is.
void plainWhenForeign(MonsterBase* creep, bool plainAtHome) {
  if (!creep || !goldenSkin().on || creep->_creatureID != GoldenDIVEReward::DIVE_CREEP_ID) return;
  // The attack listener passes true, so its monsters turn plain at home or in an outpost and keep
  // their skin elsewhere. The defence listener passes false, which gives the reverse.
  if (GLOBAL::isAtHomeOrInOutpost() == plainAtHome) creep->setCurrentSkinOverride(GoldenDIVEReward::DIVE_CREEP_ID);
}

}  // namespace

bool ExtraTilesReward::canBeApplied() { return GLOBAL::isAtHome(); }
void ExtraTilesReward::onApplication() { MAP::swapIntBG(value::toInt32(value())); }
void ExtraTilesReward::removed() { MAP::swapIntBG(kGrassGround); }

bool ImprovedHCCReward::canBeApplied() { return GLOBAL::isAtHome(); }
void ImprovedHCCReward::onApplication() {
  HATCHERYCC::queueLimit() = _QUEUE_LIMIT;
  // When the descent is not passed the flag is left as it stands, not switched off.
  if (MAPROOM_DESCENT::DescentPassed()) HATCHERYCC::doesShowAshdeepCreeps() = true;
}
void ImprovedHCCReward::removed() {
  HATCHERYCC::queueLimit() = HATCHERYCC::DEFAULT_QUEUE_LIMIT;
  HATCHERYCC::doesShowAshdeepCreeps() = false;
}
// The limit and the flag belong to HATCHERYCC, so without this a limit of 30 would stay in force
// after the reward is dropped.
void ImprovedHCCReward::reset() { removed(); }

bool YardPlannerExtraSlotsReward::canBeApplied() { return GLOBAL::isAtHome(); }
void YardPlannerExtraSlotsReward::onApplication() { BasePlanner::slots() = SLOTS; }
void YardPlannerExtraSlotsReward::removed() { BasePlanner::slots() = BasePlanner::DEFAULT_NUMBER_OF_SLOTS; }
void YardPlannerExtraSlotsReward::reset() { removed(); }

bool DIVEStatueReward::doesStatueRewardExistsInInventory() {
  return InventoryManager::buildingStorageCount(DIVE_STATUE_TYPE_ID) > 0;
}

BFOUNDATION* DIVEStatueReward::findStatueRewardInWorld() {
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_type == DIVE_STATUE_TYPE_ID) return b;
  return nullptr;
}

bool DIVEStatueReward::canBeApplied() { return GLOBAL::isAtHome(); }

void DIVEStatueReward::onApplication() {
  if (catalogue::BuildingProps* record = rewards::liveRecord(DIVE_STATUE_TYPE_ID)) {
    record->block = true;
    record->locked = false;
  }
  // Both places are searched so that applying the reward again, after the player has placed the
  // statue, does not hand out another.
  if (!doesStatueRewardExistsInInventory() && !findStatueRewardInWorld())
    InventoryManager::buildingStorageAdd(DIVE_STATUE_TYPE_ID);
}

void DIVEStatueReward::removed() {
  // Puts the record's flags back first; the statues themselves are dealt with below.
  reset();
  std::vector<BFOUNDATION*> standing;
  for (BFOUNDATION* b : InstanceManager::snapshotOf<BFOUNDATION>())
    if (b->_type == DIVE_STATUE_TYPE_ID) standing.push_back(b);
  // Gathered beforehand, so recycling runs over a fixed list. Every standing statue goes, not just
  // the first that findStatueRewardInWorld would return.
  for (BFOUNDATION* statue : standing) statue->RecycleC();
  InventoryManager::buildingStorageRemove(DIVE_STATUE_TYPE_ID);
}

// Changes the record alone: statues standing or in storage stay.
void DIVEStatueReward::reset() {
  if (catalogue::BuildingProps* record = rewards::liveRecord(DIVE_STATUE_TYPE_ID)) {
    record->block = false;
    record->locked = true;
  }
}

void GoldenDIVEReward::onApplication() {
  CreepSkinManager::instance().SetSkin(DIVE_CREEP_ID, value() != 0 ? std::optional<std::string>(GOLD_SKIN_ID)
                                                                   : std::nullopt);
  GoldenSkinHandling& handling = goldenSkin();
  // Set before the early return below, so a later application with another value still takes
  // effect. With a value of 0 the listeners stay but do nothing, since plainWhenForeign tests this
  // flag.
  handling.on = value() != 0;
  // Applied again at every home load: one pair of listeners, not one per application.
  if (!handling.listeners.empty()) return;
  GameEventDispatcher& events = GLOBAL::eventDispatcher();
  events.addEventListener(
      CreepEvent::ATTACKING_MONSTER_SPAWNED, [](const GameEvent& e) { plainWhenForeign(creepOf(e), true); },
      &handling.listeners);
  events.addEventListener(
      CreepEvent::DEFENDING_CREEP_SPAWNED, [](const GameEvent& e) { plainWhenForeign(creepOf(e), false); },
      &handling.listeners);
}

void GoldenDIVEReward::removed() {
  CreepSkinManager::instance().SetSkin(DIVE_CREEP_ID, std::nullopt);
  // Emptying the scope also lets the next application add its pair of listeners again, as that
  // step is skipped while the scope holds any.
  goldenSkin().listeners.clear();
  goldenSkin().on = false;
}

}  // namespace qf
