// Adding buildings (the one factory and the start of a placement), selecting them, the
// footprints shown while placing or moving, and the next-outpost action.
#include <algorithm>
#include "shell/BaseModes.hpp"
#include <memory>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_ashdeep/ASHDEEP_DESCENT_POPUPS.hpp"
#include "maproom_ashdeep/MAPROOM_DESCENT.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "progression/TUTORIAL.hpp"
#include "rendering/GRID.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGIN.hpp"
#include "shell/PLEASEWAIT.hpp"
#include "shell/debug/CallTrace.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UI2.hpp"
#include "windows/BUILDINGINFO.hpp"
#include "yard/BASE.hpp"
#include "yard/QUEUE.hpp"
#include "yard/inventory/InventoryManager.hpp"

namespace qf {

namespace {


// Only compares addresses and never reads through b, so the pointer may belong to a building that
// is already gone.
bool onYard(const BFOUNDATION* b) {
  for (BFOUNDATION* live : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (live == b) return true;
  return false;
}

bool sentByPlayer(const BFOUNDATION& b) { return b._senderid == LOGIN::_playerID(); }

// Tutorial stages that select buildings while the bottom bar is hidden.
bool tutorialSelects(int stage) {
  constexpr int stages[] = {3, 4, 20, 21, 23};
  return std::find(std::begin(stages), std::end(stages), stage) != std::end(stages);
}

// Time of the first cost level, building from nothing. It is 0 when the type has no record or no
// such level, which addBuildingB takes as needing no free worker.
int firstBuildTime(int type) {
  const catalogue::BuildingProps* record = GLOBAL::buildingRecord(type);
  const catalogue::CostLevel* build = record ? record->costFrom(0) : nullptr;
  return build ? build->time : 0;
}

// Ending a move deselects again; that inner deselect must not end the same move.
bool endingMove = false;

// The index comes from the id list and is used on the cell list, so both must keep the same order.
// The yard type and cell location are set before LoadCell is asked for the cell.
void goToOutpost(std::size_t index) {
  const auto& cells = GLOBAL::_mapOutpost();
  if (index >= cells.size()) return;  // the two outpost lists disagree: nowhere to go
  BASE::yardType() = EnumYardType::OUTPOST;
  BASE::_currentCellLoc() = cells[index];
  GLOBAL::_currentCell() = nullptr;
  BASE::_needCurrentCell() = true;
  MapRoomManager::instance().LoadCell(static_cast<int>(cells[index].x), static_cast<int>(cells[index].y),
                                      true);
  PLEASEWAIT::Show(KEYS::Get("process_outpost"));
}

}  // namespace

// Makes a building, hands its ownership to the yard through adopt and registers it for the
// instance lookups. The returned pointer does not own it; null means the type could not be made.
BFOUNDATION* BASE::addBuildingC(int type) {
  std::unique_ptr<BFOUNDATION> made = createBuilding(type);
  if (!made) return nullptr;
  BFOUNDATION& b = adopt(std::move(made));
  InstanceManager::addInstance(b);
  return &b;
}

// Starts a placement: the new building is half transparent and follows the mouse until it is
// placed or cancelled. Returns null when a check refuses, after telling the player why.
BFOUNDATION* BASE::addBuildingB(int type, bool skipCost) {
  BuildingDeselect();
  // A busy queue stops only types that take time and are not in storage. With a build time of 0,
  // or one stored copy, the placement goes ahead although QUEUE::CanDo reports an error.
  const bool mayStart =
      firstBuildTime(type) == 0 || !QUEUE::CanDo().error || InventoryManager::buildingStorageCount(type) > 0;
  if (!mayStart) {
    POPUPS::DisplayWorker(0, type);
    return nullptr;
  }
  const BuildCheckResult check = CanBuild(type, skipCost);
  if (check.error) {
    GLOBAL::Message(check.errorMessage);
    return nullptr;
  }
  // Must come before ShowFootprints, since deselecting hides all footprints again.
  BuildingDeselect();
  ShowFootprints();
  BFOUNDATION* made = addBuildingC(type);
  GLOBAL::_newBuilding() = made;
  if (made) {
    made->_mc->setAlpha(0.5);
    made->FollowMouse();
  } else {
    // Nothing was made, so this takes away the footprints just shown.
    BuildingDeselect();
  }
  return GLOBAL::_newBuilding();
}

void BASE::ShowFootprints() {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) b->showFootprint(true);
}

void BASE::HideFootprints() {
  const std::string& mode = GLOBAL::mode();
  const bool attack = mode == GLOBAL::e_BASE_MODE().ATTACK || mode == GLOBAL::e_BASE_MODE().WMATTACK;
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b) b->hideFootprint(!attack || sentByPlayer(*b));
}

// The old selection is dropped first, so a refused select leaves nothing selected. In build mode a
// hidden bottom bar refuses except in the listed tutorial stages; in other modes, except help,
// only buildings the player sent can be selected.
void BASE::BuildingSelect(BFOUNDATION& building, bool noInfo) {
  if (GLOBAL::_selectedBuilding()) BuildingDeselect();
  if (inBuildMode()) {
    if (!UI2::_showBottom() && !tutorialSelects(TUTORIAL::_stage())) return;
    GLOBAL::_selectedBuilding() = &building;
    if (building._class != "mushroom") building.showFootprint(false, true);
    building.Update();
    if (noInfo) return;
    const bool entice = building._type == 127 && GLOBAL::StatGet("p_id") != 1 &&
                        !MAPROOM_DESCENT::DescentPassed() && !isAshdeepMainYardOrOutpost();
    if (entice)
      ASHDEEP_DESCENT_POPUPS::ShowEnticePopup();
    else
      BUILDINGINFO::Show(building);
    return;
  }
  if (GLOBAL::mode() != GLOBAL::e_BASE_MODE().HELP && !sentByPlayer(building)) return;
  GLOBAL::_selectedBuilding() = &building;
  building.showFootprint(false, true);
  building.Update();
  if (!noInfo) BUILDINGINFO::Show(building);
}

// Ends whatever is under way with a building: the information window, the footprints, a placement
// not yet finished, a running move and the selection. Safe to call with none of them active.
void BASE::BuildingDeselect() {
  CallTrace::note("BASE.BuildingDeselect");
  BUILDINGINFO::Hide();
  HideFootprints();
  if (BFOUNDATION* placing = GLOBAL::_newBuilding()) {
    placing->Cancel();
    GLOBAL::_newBuilding() = nullptr;
  }
  if (BFOUNDATION* moving = GLOBAL::_selectedBuilding(); moving && moving->_moving && !endingMove) {
    endingMove = true;
    moving->StopMoveB();
    endingMove = false;
  }
  // Read afresh, because StopMoveB can deselect through a nested call and leave nothing to do
  // here. The global is cleared before Update, so the building updates as no longer selected.
  if (BFOUNDATION* selected = GLOBAL::_selectedBuilding()) {
    GLOBAL::_selectedBuilding() = nullptr;
    if (onYard(selected)) {
      selected->Update();
      selected->hideFootprint(false);
    }
    BUILDINGINFO::Hide();
  }
}

// An empty string means the spot is free.
std::string BASE::BuildBlockers(const BFOUNDATION& building, bool outsideYard) {
  const bool blocked =
      GRID::FootprintBlocked(building._footprint, Point{building.x, building.y}, true, outsideYard);
  return blocked ? "overlap" : "";
}

// Steps through the player's outposts in list order and then returns home. With ids 11, 12, 13 the
// main yard leads to 11, outpost 12 (index 1) to index 2, and outpost 13 to the main yard, as 3 <
// 3 fails.
void BASE::LoadNext() {
  CallTrace::note("BASE.LoadNext");
  // A save or load in progress, or save counters that differ, must finish before the yard is left,
  // so the request is only noted in a flag.
  if (_saving() || _loading() || _saveCounterA() != _saveCounterB()) {
    GLOBAL::_nextOutpostWaiting() = 1;
    return;
  }
  if (!MapRoomManager::instance().isInMapRoom2()) return;
  if (isMainYard() && (!GLOBAL::_bMap() || !GLOBAL::_bMap()->_canFunction)) {
    GLOBAL::Message(KEYS::Get("map_msg_damaged"));
    return;
  }
  const auto& ids = GLOBAL::_mapOutpostIDs();
  if (!inBuildMode() || ids.empty()) return;
  if (isMainYardOrAshdeepMainYard()) {
    goToOutpost(0);
    return;
  }
  if (!isOutpost()) return;
  const auto at = std::find(ids.begin(), ids.end(), static_cast<double>(_loadedBaseID()));
  // An outpost missing from the list has no successor, so nothing happens.
  if (at == ids.end()) return;
  const auto index = static_cast<std::size_t>(at - ids.begin());
  if (index + 1 < ids.size()) {
    goToOutpost(index + 1);
    return;
  }
  _needCurrentCell() = false;
  GLOBAL::_currentCell() = nullptr;
  LoadBase("", 0, static_cast<std::int64_t>(GLOBAL::_homeBaseID()), "build", false, EnumYardType::MAIN_YARD);
}

}  // namespace qf
