/*
 * Gives each yard its core building and keeps the global town hall pointer in step with it: Setup
 * and Constructed set the pointer, Cancel clears it. The overrides for placing, loading, finishing
 * and destroying wrap the base class call, so what comes before and after that call matters. The
 * town hall also reports its level to the achievements after each change and, in build mode, to a
 * stat or the player. The fall of a hall or outpost core can mark a wild yard as destroyed.
 */
#include "buildings/CoreBuildings.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/WMBASE.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/IMapRoomCell.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "player/Player.hpp"
#include "progression/ACHIEVEMENTS.hpp"
#include "rendering/MAP.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// The core's square with its path costs: the full square costs 10, the inner one 200.
void coreShape(BFOUNDATION& b, double side, Point spout, int spoutHeight) {
  b._footprint = {Rect{0, 0, side, side}};
  // The inner square is inset by 10 on each side, so side must be above 20. With side 130 it
  // starts at 10 and is 110 wide, which leaves a cheap ring 10 wide around the costly middle.
  b._gridCost = {{Rect{0, 0, side, side}, 10}, {Rect{10, 10, side - 20, side - 20}, 200}};
  b._spoutPoint = spout;
  b._spoutHeight = spoutHeight;
}

void reportHallLevel(std::int64_t level) {
  ACHIEVEMENTS::Check("thlevel", static_cast<double>(level));
  ACHIEVEMENTS::Check(ACHIEVEMENTS::UNDERHALL_LEVEL, static_cast<double>(level));
}

// A wild-monster yard counts as destroyed when its core falls.
void wildYardDown(bool alsoInAshdeep) {
  const MapRoomManager& maps = MapRoomManager::instance();
  // This only ever sets the flag and never clears it. The Ashdeep test below stands on its own and
  // looks at neither the mode nor the map room.
  if (GLOBAL::mode() == "wmattack" && !maps.isInMapRoom2() && !maps.isInMapRoom3())
    WMBASE::_destroyed() = true;
  if (alsoInAshdeep && BASE::isAshdeepMainYardOrOutpost()) WMBASE::_destroyed() = true;
}

void refuseRecycle(const std::string& text) { GLOBAL::Message(text); }

// Gives an empty name while no town hall is registered, so the message can still be built.
std::string hallNameText() {
  BFOUNDATION* hall = GLOBAL::townHall();
  return hall ? hall->name() : "";
}

}  // namespace

// --- the town hall ---

BUILDING14::BUILDING14() {
  _type = k_TYPE;
  // The yard kind is read once, at construction, so it must be known before the hall is created.
  // An Ashdeep yard gets a square of 160 instead of 130.
  if (BASE::isAshdeepMainYardOrOutpost())
    coreShape(*this, 160, {1, -67}, 135);
  else
    coreShape(*this, 130, {1, -67}, 135);
}

void BUILDING14::Place(Event* event) {
  // A press that dragged the map is not a placement. Returning here leaves both the base class and
  // the resource flag untouched.
  if (MAP::camera().dragged) return;
  BSTORAGE::Place(event);
  // No town hall for parcels to come from: the resources count as delivered.
  _hasResources = true;
}

void BUILDING14::Cancel() {
  // Cleared before the base call, so whatever runs during the cancel already finds no town hall.
  GLOBAL::setTownHall(nullptr);
  BSTORAGE::Cancel();
}

// All three recycle steps end in this message and none calls the base class, so the hall stays
// whichever step is entered.
void BUILDING14::Recycle() { refuseRecycle(KEYS::Get("msg_cantrecycleth", Json{{"v1", hallNameText()}})); }
void BUILDING14::RecycleB() { Recycle(); }
void BUILDING14::RecycleC() { Recycle(); }

void BUILDING14::Destroyed(bool byAttack) {
  BSTORAGE::Destroyed(byAttack);
  // With false, only the wild-monster attack test counts; the outpost core passes true to add the
  // Ashdeep test.
  wildYardDown(false);
}

void BUILDING14::Description() {
  // The base call comes first because the texts below are appended to _upgradeDescription.
  BSTORAGE::Description();
  const std::int64_t level = _lvl.Get();
  if (level == 1) _recycleDescription = KEYS::Get("th_recycledesc");
  if (!_buildingProps) return;
  const int levels = _buildingProps->levelCount();
  // At the top level there is no next level to compare with, so the three lists are left out.
  if (level > 0 && level < levels) {
    std::vector<std::string> unlock, more, upgrade;
    if (const catalogue::PropsTable* table = GLOBAL::_buildingProps()) {
      for (const catalogue::BuildingProps& r : *table) {
        if (r.id == k_TYPE) continue;
        const bool blocked = r.isBlocked();
        if (r.quantity && !r.quantity->empty()) {
          const auto last = static_cast<std::int64_t>(r.quantity->size()) - 1;
          // The list is indexed by the hall level itself, and a level past the end reads the last
          // entry. With quantities 0, 0, 2, 3 a hall of level 1 compares 0 with 2 and lists the
          // building as unlocked; level 2 compares 2 with 3 and lists it under more; level 3
          // compares 3 with 3 and lists nothing.
          const int now = (*r.quantity)[static_cast<std::size_t>(std::min(level, last))];
          const int next = (*r.quantity)[static_cast<std::size_t>(std::min(level + 1, last))];
          if (now == 0 && next > 0 && !blocked)
            unlock.push_back(KEYS::Get(r.name));
          else if (next - now > 0 && !blocked)
            more.push_back(KEYS::Get(r.name) + "s");
        }
        // A building is listed as upgradable only if one cost level is already open and another
        // opens with the next hall level. At hall level 3, requirements of 3 and 4 qualify; a lone
        // requirement of 4 does not, as nothing was reached before.
        bool reached = false, nextLevel = false;
        if (r.costs)
          for (const catalogue::CostLevel& c : *r.costs)
            for (const catalogue::Requirement& q : c.re)
              if (q.type == k_TYPE) {
                if (q.minLevel <= level) reached = true;
                if (q.minLevel == level + 1) nextLevel = true;
              }
        if (reached && nextLevel && !blocked) upgrade.push_back(KEYS::Get(r.name));
      }
    }
    if (!unlock.empty())
      _upgradeDescription +=
          KEYS::Get("th_willunlockthe", Json{{"v1", GLOBAL::Array2StringB(unlock)}}) + "<br><br>";
    if (!more.empty())
      _upgradeDescription +=
          "<b>" + KEYS::Get("th_willbuildmore") + "</b><br>" + GLOBAL::Array2StringB(more) + "<br><br>";
    if (!upgrade.empty())
      _upgradeDescription +=
          "<b>" + KEYS::Get("th_willupgrade") + "</b><br>" + GLOBAL::Array2StringB(upgrade);
  }
  // Stands outside the level check, so the top level can have an extra text too.
  if (std::optional<std::string> extra = _buildingProps->additionalUpgradeInfoAt(static_cast<int>(level)))
    _upgradeDescription += "<br><br><b>" + KEYS::Get(*extra) + "</b>";
}

void BUILDING14::Constructed() {
  // Registered before the base call, so code run by it already finds this hall. The two outpost
  // cores register afterwards.
  GLOBAL::setTownHall(this);
  BSTORAGE::Constructed();
  reportHallLevel(_lvl.Get());
}

void BUILDING14::UpgradeB() {
  BSTORAGE::UpgradeB();
  // Worked out as double, so no fraction is lost: a countdown of 7200 gives 40, and the prompt
  // appears when fewer than 40 credits are held.
  const double countdown = static_cast<double>(_countdownUpgrade.Get());
  if (_lvl.Get() >= 2 && countdown > 0 && countdown * 20 / 3600 > static_cast<double>(BASE::_credits().Get()))
    POPUPS::DisplayPleaseBuy("TH");
}

void BUILDING14::Upgraded() {
  // The base call must come first, so that the level logged, reported and published below is the
  // one it leaves behind.
  BSTORAGE::Upgraded();
  LOGGER::PortalStat(Json::array({2, _lvl.Get()}));
  reportHallLevel(_lvl.Get());
  UnlockBuildings();
}

void BUILDING14::Setup(const Json& record) {
  // The record has to be loaded before the level is read for the steps below.
  BSTORAGE::Setup(record);
  GLOBAL::setTownHall(this);
  // (The top bar's re-check of the chosen siege weapon comes with the top bar.)
  UnlockBuildings();
  reportHallLevel(_lvl.Get());
}

void BUILDING14::UnlockBuildings() {
  // Publishes the hall level: to a stat in an Ashdeep yard, otherwise to the player if there is
  // one. In any other mode nothing is written, so the hall of a yard that is merely shown does not
  // change the player's level.
  if (GLOBAL::mode() != "build") return;
  const std::int64_t level = _lvl.Get();
  if (BASE::isAshdeepMainYardOrOutpost())
    GLOBAL::StatSet(UNDERHALL_LEVEL, static_cast<double>(level));
  else if (const auto& player = GLOBAL::attackingPlayer())
    player->townHallLevel = static_cast<int>(level);
}

// --- the outpost core ---

BUILDING112::BUILDING112() {
  _type = k_TYPE;
  coreShape(*this, 130, {0, -55}, 115);
}

void BUILDING112::Place(Event* event) {
  if (MAP::camera().dragged) return;
  BSTORAGE::Place(event);
  _hasResources = true;
}

void BUILDING112::Cancel() {
  GLOBAL::setTownHall(nullptr);
  BSTORAGE::Cancel();
}

void BUILDING112::Recycle() { refuseRecycle(KEYS::Get("msg_recycleoutpost")); }
void BUILDING112::RecycleB() { Recycle(); }
void BUILDING112::RecycleC() { Recycle(); }

void BUILDING112::Destroyed(bool byAttack) {
  BSTORAGE::Destroyed(byAttack);
  wildYardDown(true);
}

void BUILDING112::Constructed() {
  BSTORAGE::Constructed();
  GLOBAL::setTownHall(this);
}

void BUILDING112::Setup(const Json& record) {
  BSTORAGE::Setup(record);
  GLOBAL::setTownHall(this);
}

// --- the resource outpost ---

ResourceOutpost::ResourceOutpost() {
  _type = k_TYPE;
  _footprint = {Rect{0, 0, 130, 130}};
  _gridCost = {{Rect{0, 0, 130, 130}, 10}, {Rect{10, 10, 110, 110}, 200}};
}

int ResourceOutpost::resourcesPerSecond() const {
  IMapRoomCell* cell = GLOBAL::_currentCell();
  if (!cell || !cell->isMapRoom3Cell() || !_buildingProps || !_buildingProps->rps) return 0;
  // Each ten cell levels move one entry on: level 10 reads entry 0 and level 25 gives 1.5, cut to
  // entry 1. Level 5 gives -0.5, which is cut to zero and still reads entry 0, while level 0 gives
  // -1 and earns nothing.
  const double i = std::trunc(cell->baseLevel() * 0.1 - 1);
  const auto& rps = *_buildingProps->rps;
  // An index past the end earns 0 rather than the last entry's income.
  if (!(i >= 0) || i >= static_cast<double>(rps.size())) return 0;
  return rps[static_cast<std::size_t>(i)];
}

void ResourceOutpost::Setup(const Json& record) {
  BFOUNDATION::Setup(record);
  GLOBAL::setTownHall(this);
}

void ResourceOutpost::Cancel() {
  GLOBAL::setTownHall(nullptr);
  BFOUNDATION::Cancel();
}

void ResourceOutpost::Constructed() {
  BFOUNDATION::Constructed();
  GLOBAL::setTownHall(this);
}

void ResourceOutpost::TickFast() {
  BFOUNDATION::TickFast();
  AnimFrame();
}

}  // namespace qf
