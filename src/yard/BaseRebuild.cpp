// The town hall a loaded main yard is owed: a yard that grew past what its town hall's level
// stands for has it raised, and a yard without one gets a new one.
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/CoreBuildings.hpp"
#include "rendering/GRID.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr int kTownHall = 14;
constexpr double kNewHallX = -800, kNewHallY = -40;
// From this standing on the town hall follows the yard; below it only a missing one is made.
constexpr double kRaiseFrom = 2000000;

bool outpostCore(BFOUNDATION* core) {
  return dynamic_cast<ResourceOutpost*>(core) || dynamic_cast<GuardTower*>(core) ||
         dynamic_cast<OutpostDefender*>(core);
}

// Finishes a running upgrade first (the level it reaches may change what is expected), then
// brings the hall to the expected level in one step.
void raise(BFOUNDATION& hall) {
  int expected = BASE::CaluclateExpectedTownHallLevel();
  if (hall._lvl.Get() >= expected) return;
  if (hall.isUpgrading()) {
    hall.Upgraded();
    expected = BASE::CaluclateExpectedTownHallLevel();
  }
  if (hall._lvl.Get() >= expected) return;
  hall._lvl.Set(expected - 1);
  hall.Upgraded();
}

void createHall() {
  const int level = BASE::CaluclateExpectedTownHallLevel();
  BFOUNDATION* hall = BASE::addBuildingC(kTownHall);
  if (!hall) return;
  const std::int32_t id = ++BASE::_buildingCount();
  hall->Setup(value::Json{{"t", kTownHall}, {"X", kNewHallX}, {"Y", kNewHallY}, {"id", id}, {"l", level}});
  const Point at = GRID::ToISO(kNewHallX, kNewHallY, 0);
  MAP::FocusTo(at.x, at.y, 2);
  GLOBAL::Message(KEYS::Get("msg_rebuildTH"));
}

}  // namespace

void BASE::RebuildTH() {
  if (!isMainYard() && !isMainYardAshdeepOnly()) return;
  BFOUNDATION* hall = GLOBAL::townHall();
  if (hall && outpostCore(hall)) return;
  CalcBaseValue();
  if (_basePoints() + _baseValue() >= kRaiseFrom) {
    if (hall)
      raise(*hall);
    else
      createHall();
  } else if (!hall) {
    createHall();
  }
}

}  // namespace qf
