// The Ashdeep housing bunker: housing in peace, and in battle a bunker that sends its housed
// creatures out, interceptors at flyers and the rest at the nearest ground attacker.
#include "buildings/HOUSINGBUNKER.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/ATTACK.hpp"
#include "buildings/HOUSING.hpp"
#include "catalogue/building_props.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CreepBase.hpp"
#include "platform/core/random.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

// A house loaded standing at a whole multiple of this below its maximum comes back at full
// health.
constexpr double kHousingBunkerHealthStep = 1000;

// Interceptors are the two kinds IC5 and IC7. A null pointer answers false, so a list with empty
// places can be scanned without a check first.
bool isInterceptor(const MonsterBase* m) { return m && (m->_creatureID == "IC5" || m->_creatureID == "IC7"); }

bool onThirdMapMainYard() {
  return MapRoomManager::instance().isInMapRoom3() && BASE::isMainYardOrAshdeepMainYard();
}

}  // namespace

// Both figures follow from the level, so this runs after the level is in place: at the end of
// Setup, in Constructed once the level is above 0, and after an upgrade.
void HOUSINGBUNKER::readLevelStats() {
  _capacity = capacityAt(_lvl.Get());
  _range = static_cast<int>(searchRange());
}

// Looks the creature up by the pointer each handle gives. release tests for null before asking, so
// only real creatures are looked up.
bool HOUSINGBUNKER::dispatched(const MonsterBase* m) const {
  return std::any_of(_dispatchedMonsters.begin(), _dispatchedMonsters.end(),
                     [m](const MonsterHandle& h) { return h.get() == m; });
}

bool HOUSINGBUNKER::housesInterceptor() const { return std::any_of(_creatures.begin(), _creatures.end(), isInterceptor); }

// --- the battle step ---

void HOUSINGBUNKER::TickAttack() {
  Bunker::TickAttack();
  // Refreshed at each step only while it stands; at 0 health the last figure is kept.
  if (health() > 0) _capacity = capacityAt(_lvl.Get());
  const bool died = dropDeadTargets();
  if (searchDue(died)) FindTargets(kSearchTargets);
  ++_tickNumber;
  // The step counter runs on without targets too, so a new target waits for the next multiple of
  // kReleaseEverySteps instead of starting a fresh interval.
  if ((!_targetCreeps.empty() || !_targetFlyers.empty()) && _tickNumber % kReleaseEverySteps == 0) release();
}

// Works on a list of the creatures not yet sent. Each flyer takes one interceptor from it, and all
// that remain, spare interceptors included, go at the nearest ground target. With 3 interceptors,
// 2 flyers and a ground target, two go up and the third joins the ground group.
void HOUSINGBUNKER::release() {
  sortListsByDistance();
  std::vector<MonsterBase*> idle;
  for (MonsterBase* m : _creatures)
    if (m && !dispatched(m)) idle.push_back(m);
  // Interceptors at the flyers, nearest first; a flyer with none left gets none.
  for (const BunkerTarget& flyer : _targetFlyers) {
    auto it = std::find_if(idle.begin(), idle.end(), isInterceptor);
    if (it == idle.end()) break;
    MonsterBase* m = *it;
    // Taken off the list at once so that the next flyer gets another interceptor. If this flyer's
    // handle gives null, the interceptor is not sent or recorded, and counts as idle again at the
    // next release.
    idle.erase(it);
    if (MonsterBase* target = flyer.creep.get()) send(*m, *target);
  }
  // With only flyers about, the rest stay idle and unrecorded, ready for a later release.
  if (_targetCreeps.empty()) return;
  MonsterBase* nearest = _targetCreeps.front().creep.get();
  if (!nearest) return;
  for (auto it = idle.rbegin(); it != idle.rend(); ++it) send(**it, *nearest);
}

// Recording the creature at the end is what keeps release from sending it a second time.
void HOUSINGBUNKER::send(MonsterBase& creature, MonsterBase& target) {
  // Drawn from the simulation stream, not the cosmetic one, because sending a creature out is part
  // of the battle.
  creature._targetRotation = simulationRandom().rangeReal(0, 360);
  if (auto* creep = dynamic_cast<CreepBase*>(&creature)) creep->changeModeDefend();
  if (creature._pathing == "direct" && creature._graphicMC) creature._graphicMC->setAlpha(0);
  sendAt(creature, target);
  _dispatchedMonsters.emplace_back(&creature);
}

// A new list each search (an empty result empties it), of positions 0 to max.
void HOUSINGBUNKER::FindTargets(int max, int priority) {
  // Reset before the early return, so a bunker without level or health cannot keep an old true.
  _hasTargets = false;
  if (!(_lvl.Get() > 0 && health() > 0)) {
    _targetCreeps.clear();
    _targetFlyers.clear();
    return;
  }
  _targetCreeps.clear();
  // The limit is a count while max is the last position, hence one more: a max of 5 allows 6
  // targets.
  takeTargets(_targetCreeps, query(0, priority), max + 1);
  _targetFlyers.clear();
  // Flyers are searched for only while an interceptor is among the housed creatures, sent ones
  // included. Otherwise the list stays empty and flyers alone never trigger a release.
  if (housesInterceptor()) takeTargets(_targetFlyers, query(2, priority), max + 1);
}

// The roster is lowered only when there is an owner, a record of the kind and a count above 0, so
// it cannot go below zero here. The recount and the save follow in every case.
void HOUSINGBUNKER::RemoveCreature(const std::string& id) {
  if (!onThirdMapMainYard())
    if (const std::shared_ptr<Player>& owner = GLOBAL::player())
      if (MonsterData* roster = owner->monsterListByID(id); roster && roster->numCreeps() > 0) roster->add(-1);
  HOUSING::HousingSpace();
  BASE::Save();
}

// The source is dropped and the base gets null in its place. The log line depends on the health
// before this change is applied.
double HOUSINGBUNKER::modifyHealth(double delta, ITargetable* source) {
  (void)source;
  if (health() <= 0) {
    const double full = maxHealth(), now = health();
    // A maximum of 0 would divide by zero, so it counts as 100 percent damaged. At 0 health the
    // sum is 100 - 0 = 100.
    const int percent = full == 0 ? 100 : 100 - value::toInt32(std::trunc(100 / full * now));
    ATTACK::Log(logKey(), "<font color=\"#990000\">" +
                              KEYS::Get("attack_log_%damaged", Json{{"v1", _lvl.Get()}, {"v2", name()}, {"v3", percent}}) +
                              "</font>");
  }
  return Bunker::modifyHealth(delta, nullptr);
}

// --- the life cycle ---

void HOUSINGBUNKER::StopMoveB() {
  Bunker::StopMoveB();
  UpdateHousedCreatureTargets();
}

void HOUSINGBUNKER::Description() {
  Bunker::Description();
  const std::int64_t level = _lvl.Get();
  _upgradeDescription = KEYS::Get("bdg_housing_capacitydesc",
                                  Json{{"v1", GLOBAL::FormatNumber(static_cast<double>(capacityAt(level)))},
                                       {"v2", GLOBAL::FormatNumber(static_cast<double>(capacityAt(level + 1)))}});
  if (_recycleCosts && !_recycleCosts->empty())
    _recycleDescription = "<b>" + KEYS::Get("bdg_housing_recycledesc") + "</b><br>" + *_recycleCosts;
  // The test below needs current totals, so they are rebuilt first.
  HOUSING::HousingSpace();
  // Cleared before the room test, which may set it again; at an outpost the flag is left as it
  // stands.
  if (!BASE::isOutpost()) _blockRecycle = false;
  // Recycling is blocked when the monsters would no longer fit without this house. With 300 free
  // and a house holding 400 the result is -100 and it is blocked; with exactly 400 free it is
  // allowed.
  if (HOUSING::_housingSpace().Get() - HOUSING::houseCapacity(*this) < 0) {
    _recycleDescription = "<font color=\"#CC0000\">" + KEYS::Get("bdg_compound_recyclewarning") + "</font>";
    _blockRecycle = true;
  }
}

void HOUSINGBUNKER::Constructed() {
  Bunker::Constructed();
  HOUSING::AddHouse(this);
  if (_lvl.Get() > 0) readLevelStats();
}

// The base goes first, so the recount and the stats use the level it leaves behind.
void HOUSINGBUNKER::Upgraded() {
  Bunker::Upgraded();
  HOUSING::HousingSpace();
  readLevelStats();
}

// The house is taken out of the housing totals before its creatures are relocated, so the move
// works from room that no longer includes it.
void HOUSINGBUNKER::RecycleC() {
  Bunker::RecycleC();
  _capacity = 0;
  _dispatchedMonsters.clear();
  HOUSING::RemoveHouse(this);
  HOUSING::HousingSpace();
  RelocateHousedCreatures();
}

void HOUSINGBUNKER::Destroyed(bool byAttack) {
  Bunker::Destroyed(byAttack);
  const bool map3 = MapRoomManager::instance().isInMapRoom3();
  // On the third-generation map housed creatures lose half their health, so one at 500 keeps 250,
  // and the roster is not culled. Elsewhere they drop to 0 and the roster is then cut to the
  // remaining room.
  for (MonsterBase* m : _creatures)
    if (m) m->setHealth(map3 ? m->health() / 2 : 0);
  if (!map3) HOUSING::Cull();
}

void HOUSINGBUNKER::Setup(const Json& record) {
  // The handle tells whether the building still exists after the base setup; if not, no member may
  // be touched.
  const BuildingHandle self(this);
  Json typed = record.is_object() ? record : Json::object();
  // The type is forced to 128 whatever the record holds, and a record that is no object is treated
  // as empty.
  typed["t"] = kType;
  Bunker::Setup(typed);
  if (!self.get()) return;
  const double hp = health();
  // With a maximum of 4000, a stored 3000 becomes 4000 while 2500 stays. The lower limit keeps 0,
  // itself a multiple, from being restored.
  if (hp > 10 && hp < maxHealth() && std::fmod(hp, kHousingBunkerHealthStep) == 0) health = maxHealth();
  // One still under construction is left out here; Constructed adds it to the housing when it is
  // done.
  if (_countdownBuild.Get() == 0) {
    HOUSING::AddHouse(this);
    BASE::_buildingsBunkers()[logKey()] = this;
    BASE::_buildingsTowers()[logKey()] = this;
  }
  readLevelStats();
}

}  // namespace qf
