/*
 * Turns rewards into edits of building records: applying a kind opens a type and sets how many may
 * stand, and removing it blocks the type again. The edits go through liveRecord, so they land in
 * whichever table GLOBAL holds at that moment and do nothing when it lacks the type. In the kinds
 * here reset() first checks the same place condition as canBeApplied(), while removed() blocks
 * without asking.
 */
#include "rewarding/rewards/BuildingRecordRewards.hpp"

#include <vector>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/SpurtzCannon.hpp"
#include "catalogue/building_props.hpp"
#include "catalogue/catalogue.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace rewards {

// The pointer leads into the table itself, so writing through it changes the record in place.
// Callers look it up anew for each edit and must test for null.
catalogue::BuildingProps* liveRecord(int type) {
  catalogue::PropsTable* live = GLOBAL::_buildingProps();
  if (!live) return nullptr;
  for (catalogue::BuildingProps& record : *live)
    if (record.id == type) return &record;
  return nullptr;
}

void setBlocked(int type, bool blocked) {
  if (catalogue::BuildingProps* record = liveRecord(type)) record->block = blocked;
}

void allow(int type, int count) {
  if (catalogue::BuildingProps* record = liveRecord(type)) {
    record->block = false;
    // One entry replaces the whole list, so allowances do not add up: a count of 1 followed by a
    // count of 2 leaves {2}.
    record->quantity = catalogue::IntList{count};
  }
}

}  // namespace rewards

namespace {

bool buildingOutpost() { return GLOBAL::mode() == "build" && BASE::isOutpost(); }

// A black cannon of the same id, place and level in place of a plain one.
void replaceWithBlack(BFOUNDATION& old) {
  BFOUNDATION* black = BASE::addBuildingC(SpurtzCannonReward::BLACK_SPURTZ_CANNON_TYPE);
  // The black cannon is made before the plain one is touched, so a failure here leaves the plain
  // one standing.
  if (!black) return;
  const Point cell = GRID::FromISO(old.x(), old.y());
  // Place, id and level are taken before RecycleC; nothing is read from the old cannon after it.
  const value::Json record{{"X", cell.x},
                           {"Y", cell.y},
                           {"t", SpurtzCannonReward::BLACK_SPURTZ_CANNON_TYPE},
                           {"id", old._id},
                           {"l", old._lvl.Get()}};
  old.RecycleC();
  black->Setup(record);
}

}  // namespace

bool SpurtzCannonReward::canBeApplied() { return GLOBAL::isAtHome(); }
void SpurtzCannonReward::onApplication() { rewards::allow(SPURTZ_CANNON_TYPE, m_count); }
void SpurtzCannonReward::removed() { rewards::setBlocked(SPURTZ_CANNON_TYPE, true); }
void SpurtzCannonReward::reset() {
  if (GLOBAL::isAtHome()) removed();
}

bool SpurtzCannonReward3::canBeApplied() { return GLOBAL::isAtHome(); }

void SpurtzCannonReward3::onApplication() {
  // The cannons standing now; the black ones made here join the class's list as they go.
  std::vector<BFOUNDATION*> plain;
  // Black cannons turn up in this list too. The cast skips them, so applying the reward again does
  // not replace them a second time.
  for (SpurtzCannon* cannon : InstanceManager::snapshotOf<SpurtzCannon>())
    if (!dynamic_cast<BlackSpurtzCannon*>(cannon)) plain.push_back(cannon);
  for (BFOUNDATION* cannon : plain) replaceWithBlack(*cannon);
  rewards::allow(SpurtzCannonReward::BLACK_SPURTZ_CANNON_TYPE, ALLOWED);
  rewards::setBlocked(SpurtzCannonReward::SPURTZ_CANNON_TYPE, true);
}

void SpurtzCannonReward3::removed() { rewards::setBlocked(SpurtzCannonReward::BLACK_SPURTZ_CANNON_TYPE, true); }
void SpurtzCannonReward3::reset() {
  if (GLOBAL::isAtHome()) removed();
}

bool UnlockMagmaTowerInOutposts::canBeApplied() { return buildingOutpost(); }
void UnlockMagmaTowerInOutposts::onApplication() {
  rewards::allow(MAGMA_TOWER_TYPE, value::toInt32(value()));
}
void UnlockMagmaTowerInOutposts::removed() { rewards::setBlocked(MAGMA_TOWER_TYPE, true); }
void UnlockMagmaTowerInOutposts::reset() {
  if (buildingOutpost()) removed();
}

}  // namespace qf
