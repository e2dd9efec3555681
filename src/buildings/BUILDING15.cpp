/*
 * Keeps a monster house in step with the shared HOUSING roster. A house joins the roster when it
 * is built or loaded finished, and leaves it when recycled or, except on the third-generation map,
 * destroyed. Each override lets the base class do its part before it touches HOUSING, and the
 * shared space figure is recounted before Description decides whether recycling is allowed.
 */
#include "buildings/BUILDING15.hpp"

#include <cmath>

#include "buildings/BuildingBrag.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/MonsterBase.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// A house loaded standing at a whole multiple of this below its maximum comes back at full
// health.
constexpr double kRestoredHealthStep = 1000;

// Levels count from 1, so level 3 reads index 2. A level outside the list, or a house without
// capacities, gives 0.
double capacityAtLevel(const BFOUNDATION& house, std::int64_t level) {
  const auto& capacity = house._buildingProps ? house._buildingProps->capacity : std::nullopt;
  if (!capacity || level < 1 || level > static_cast<std::int64_t>(capacity->size())) return 0;
  return (*capacity)[static_cast<std::size_t>(level - 1)];
}

}  // namespace

void BUILDING15::StopMoveB() {
  BFOUNDATION::StopMoveB();
  UpdateHousedCreatureTargets();
}

void BUILDING15::Description() {
  BFOUNDATION::Description();
  const std::int64_t level = _lvl.Get();
  if (_buildingProps && level < _buildingProps->levelCount())
    _upgradeDescription = KEYS::Get("bdg_housing_capacitydesc",
                                    Json{{"v1", GLOBAL::FormatNumber(capacityAtLevel(*this, level))},
                                         {"v2", GLOBAL::FormatNumber(capacityAtLevel(*this, level + 1))}});
  HOUSING::HousingSpace();
  if (BASE::isMainYardOrAshdeepMainYard()) _blockRecycle = false;
  // With 200 free and a house that holds 300, the result is -100 and recycling is blocked.
  if (HOUSING::_housingSpace().Get() - HOUSING::houseCapacity(*this) < 0) {
    _blockRecycle = true;
    _recycleDescription = "<font color=\"#CC0000\">" + KEYS::Get("bdg_housing_recyclewarning") + "</font>";
  }
}

void BUILDING15::Constructed() {
  BFOUNDATION::Constructed();
  HOUSING::AddHouse(this);
}

void BUILDING15::Upgraded() {
  BFOUNDATION::Upgraded();
  HOUSING::HousingSpace();
  if (GLOBAL::mode() != "build" || !BASE::isMainYard()) return;
  const std::int64_t level = _lvl.Get();
  showBuildingBrag(KEYS::Get("pop_housingupgraded_title"), KEYS::Get("pop_housingupgraded_body", Json{{"v1", level}}),
                   Json::array({"upgrade-ho-" + std::to_string(level),
                                KEYS::Get("pop_housingupgraded_streamtitle", Json{{"v1", level}}),
                                KEYS::Get("pop_housingupgraded_streambody"), "upgrade-housing.png"}));
}

void BUILDING15::RecycleC() {
  BFOUNDATION::RecycleC();
  HOUSING::HousingSpace();
  HOUSING::RemoveHouse(this);
  RelocateHousedCreatures();
}

void BUILDING15::Destroyed(bool byAttack) {
  BFOUNDATION::Destroyed(byAttack);
  const bool map3 = MapRoomManager::instance().isInMapRoom3();
  // A resident at 40 health drops to 20 on the third-generation map and to 0 elsewhere, ahead of
  // the Cull below.
  for (MonsterBase* m : _creatures)
    if (m) m->setHealth(map3 ? m->health() / 2 : 0);
  if (map3) return;
  HOUSING::Cull();
  HOUSING::RemoveHouse(this);
}

void BUILDING15::Setup(const Json& record) {
  const BuildingHandle self(this);
  BFOUNDATION::Setup(record);
  // The base step may have removed the house; its members must not be touched then.
  if (!self.get()) return;
  const double hp = health();
  // With a maximum of 4500, a stored 3000 becomes 4500 while 3200 stays. The lower bound keeps a
  // ruin at 0, also a multiple, from being restored.
  if (hp > 10 && hp < maxHealth() && std::fmod(hp, kRestoredHealthStep) == 0) _health.Set(maxHealth());
  if (_countdownBuild.Get() == 0) HOUSING::AddHouse(this);
}

}  // namespace qf
