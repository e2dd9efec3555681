// A champion's fighting: the defence search and interception in its own yard, the provoking
// of the monsters it fights, the building search and path choice of an attacking champion,
// both step handlers with their blows, and the reach tests.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "monsters/champions/ChampionBase.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/text/html_text.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/GRID.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/interfaces/ILootable.hpp"
#include "yard/BASE.hpp"

namespace qf {

using namespace std::string_view_literals;

namespace {

// Finds opponents for a champion and lands its blows. A search picks the nearest monster or
// building, then either closes in directly or asks for a path, whose answer comes back through
// setWaypoints. tickBDefend and tickBAttack check the target on each step, search again once it is
// lost, and strike when attackCooldown has run down. The provoke methods write straight into the
// other monster's target and waypoints. The search lists and the beaten report are shared by all
// champions, so one use has to end before the next begins.
constexpr double kIntruderSearchRange = 800;  // flat
constexpr double kProvokeContact = 50;       // screen, and flat for the neighbours
constexpr std::size_t kAggroMost = 5;
constexpr double kFarApproach = 250;
constexpr std::size_t kLeadWaypoint = 7;  // the eighth: where the monster will be later
constexpr std::int32_t kTakeOffBelow = 60;
constexpr int kDefendSearchEvery = 60;
constexpr int kAttackSearchEvery = 100;
constexpr double kFlierReach = 170;
constexpr double kDegreesPerRadian = 57.2957795;
constexpr int kStatAttackLost = 54, kStatDefenceLost = 56;
constexpr int kMushroomKind = 7;

// A beaten champion's report, made with the program and filled in place by each (its name,
// line and statistic fall due mid-step).
struct BeatenReport {
  std::string who, line;
  value::Json stat;
};
BeatenReport keptBeatenReport = [] {
  BeatenReport made;
  made.who.reserve(128);
  made.line.reserve(256);
  // statLost overwrites the slots 0, 1 and 3 and leaves the 1 in slot 2. Slot 1 has to start as a
  // string, since it is later taken as a string reference and assigned in place.
  made.stat = value::Json::array({0, "G0", 1, 0});
  return made;
}();

// The view points into the caller's buffer and is valid only as long as that is. 24 characters
// hold any 64-bit number, whose longest form with its sign takes 20.
std::string_view levelDigits(std::int64_t level, std::array<char, 24>& buffer) {
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), level).ptr;
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

double spanBetween(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
double spanBetween(const MonsterBase& a, const MonsterBase& b) { return spanBetween(*a._tmpPoint, *b._tmpPoint); }

bool blowsUp(const MonsterBase& m) { return m._explode != 0; }
bool isHealing(const MonsterBase& m) { return m._behaviour == Behaviour::Heal; }
bool isChampionId(const MonsterBase& m) { return !m._creatureID.empty() && m._creatureID[0] == 'G'; }
bool poweredTeratorn(const MonsterBase& m) { return m._creatureID == "C12"sv && m.poweredUp(); }

// Monsters that answer a champion's blows from where they stand.
bool standsToFight(const MonsterBase& m) {
  const std::string& id = m._creatureID;
  return id == "C14"sv || id == "IC7"sv || id == "G3"sv || id == "G4"sv || poweredTeratorn(m);
}

// The search lists of every champion: one thread, each search done before the next begins.
// Made with the program, so a champion's first search in a battle makes none.
TargetsInRange championSearchList = targetsWithRoom(Targeting::kCrowdRoom);
TargetsInRange championNeighbourList = targetsWithRoom(Targeting::kCrowdRoom);
TargetsInRange& searchScratch() { return championSearchList; }
TargetsInRange& neighbourScratch() { return championNeighbourList; }

using BuildingChoice = ChampionBase::BuildingChoice;

bool isBunker(const BFOUNDATION& b) { return dynamic_cast<const Bunker*>(&b) != nullptr; }
bool holdsMonsters(const BFOUNDATION& b) {
  const auto* bunker = dynamic_cast<const Bunker*>(&b);
  // A bunker whose monsters have all been sent out still counts, through the dispatched total.
  return bunker && (bunker->_used > 0 || bunker->_monstersDispatchedTotal > 0);
}
bool jarredTower(const BFOUNDATION& b) { return b._class == "tower"sv && !isBunker(b) && b.isJard(); }

template <class Test>
void collectChoices(std::vector<BuildingChoice>& out, const base::BuildingMap& list, const Point& flat, Test&& test) {
  for (const auto& [key, b] : list) {
    (void)key;
    // Empty entries and buildings with no health left are skipped before the test, so the tests
    // can take a living building for granted.
    if (b && b->health() > 0 && test(*b)) out.push_back({b, ChampionBase::buildingDistance(flat, *b)});
  }
}

const std::string& landSound() {
  static const std::array<std::string, 3> sounds{"monsterland1", "monsterland2", "monsterland3"};
  return sounds[static_cast<std::size_t>(cosmeticRandom().range(0, 3))];
}

}  // namespace

std::vector<BuildingChoice>& ChampionBase::choiceScratch() {
  // The list keeps its memory between searches; whoever fills it has to clear it first.
  static std::vector<BuildingChoice> list;
  return list;
}

double ChampionBase::buildingDistance(const Point& flat, const BFOUNDATION& b) {
  const Point g = GRID::FromISO(b._position.x, b._position.y + b._middle);
  // The middle offset is taken off and the fraction dropped: 250.7 away with a middle of 40 gives
  // 210. Inside the offset the result is negative, which still sorts as nearest.
  return std::trunc(std::hypot(flat.x - g.x, flat.y - g.y) - b._middle);
}

bool ChampionBase::isJarredTower(const BFOUNDATION& b) { return jarredTower(b); }

std::string ChampionBase::tableName() const { return CHAMPIONCAGE::guardianName(_creatureID); }

void ChampionBase::logBeaten(std::string_view key, std::string_view who) const {
  BeatenReport& r = keptBeatenReport;
  r.who.clear();
  appendEscapedHtml(r.who, who);
  std::array<char, 24> level{};
  KEYS::FillInto(r.line, key, {{"v1", r.who}, {"v2", levelDigits(_level.Get(), level)}, {"v3", CHAMPIONCAGE::guardianNameView(_creatureID)}});
  ATTACK::Log(_creatureID, r.line);
}

void ChampionBase::statLost(int code) const {
  value::Json& stat = keptBeatenReport.stat;
  stat[0] = code;
  // Assigning into the existing string reuses its room instead of building a new value.
  stat[1].get_ref<std::string&>().assign(_creatureID);
  stat[3] = _level.Get();
  LOGGER::Stat(stat);
}

// --- provoking ---

void ChampionBase::provoke(MonsterBase& m, bool stops) {
  m._targetCreep = this;
  if (stops) {
    m._atTarget = true;
  } else {
    m._atTarget = false;
    // The waypoint is a copy of where the champion stands now; it does not follow the champion
    // afterwards.
    m._waypoints.assign(1, *_tmpPoint);
  }
  m._hasTarget = true;
  m._looking = false;
}

bool ChampionBase::monsterCanShootMe(MonsterBase& m) {
  // canShootCreep tests the monster's own target, so the champion is put there for the question
  // and the old target is put back. Asking thus leaves the monster's fight as it was.
  MonsterHandle kept = m._targetCreep;
  m._targetCreep = this;
  const bool can = m.canShootCreep();
  m._targetCreep = kept;
  return can;
}

void ChampionBase::provokeOnBlow(MonsterBase& m) {
  const bool walks = !flier();
  // A flying champion provokes only the monsters that stand to fight and IC5; a walking one
  // provokes all but healers.
  if (!(walks || standsToFight(m) || m._creatureID == "IC5"sv) || isHealing(m)) return;
  // Under a walker's blows a monster 60 away that neither stands to fight nor is a champion walks
  // over; at 40 it stops and fights.
  provoke(m, standsToFight(m) || (walks && (spanBetween(*this, m) < kProvokeContact || isChampionId(m))));
}

void ChampionBase::provokeOnArrival(MonsterBase& m) {
  if (isHealing(m)) return;
  provoke(m, m._creatureID == "C14"sv || monsterCanShootMe(m) || (!flier() && spanBetween(*this, m) < kProvokeContact));
}

void ChampionBase::provokeOnReach(MonsterBase& m) {
  // Monsters that explode are left to their own target here, though provokeOnArrival alone does
  // not spare them.
  if (blowsUp(m)) return;
  provokeOnArrival(m);
}

// --- defence ---

void ChampionBase::getTargetCreeps() {
  TargetsInRange& found = searchScratch();
  found.clear();
  Targeting::getCreepsInRange(found, kIntruderSearchRange, *_tmpPoint, attackFlags(), this);
  // The sort is stable, so monsters at equal distance keep the order the search gave them.
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  _targetCreeps.clear();
  for (const TargetInRange& t : found) _targetCreeps.push_back(t.monster);
}

void ChampionBase::FindDefenseTargets() {
  getTargetCreeps();
  std::size_t first = 0;
  const auto front = [&]() -> MonsterBase* { return first < _targetCreeps.size() ? _targetCreeps[first].get() : nullptr; };
  // Only the head of the list is stripped, up to the first monster that fits. Later entries may
  // still be retreating, which does no harm to this search, as it uses the front one alone.
  while (MonsterBase* m = front()) {
    if (m->_behaviour == Behaviour::Retreat || (!flier() && m->_creatureID == "C5"sv))
      ++first;
    else
      break;
  }
  _targetCreeps.erase(_targetCreeps.begin(), _targetCreeps.begin() + static_cast<std::ptrdiff_t>(first));
  first = 0;
  if (MonsterBase* m = front()) {
    _targetCreep = m;
    interceptTarget();
    _behaviour = Behaviour::Defend;
    return;
  }
  // No new intruder was found, but a living old target is kept. A flier aims at it afresh, while a
  // walker stays on its present path.
  const MonsterBase* kept = _targetCreep.get();
  if (kept && kept->health() > 0) {
    if (flier()) interceptTarget();
    _behaviour = Behaviour::Defend;
    return;
  }
  // A champion already in the pen or on its way there is left alone; otherwise each empty search
  // would restart its walk.
  if (_behaviour != Behaviour::Cage && _behaviour != Behaviour::Pen) {
    _atTarget = false;
    changeModeCage();
  }
}

void ChampionBase::interceptTarget() {
  _intercepting = false;
  _looking = true;
  if (flier() && _altitude < kTakeOffBelow) {
    // takeOff must come first, as it measures the rise from the old altitude: 108 from the ground,
    // but only 47 after the next line. That line lifts the altitude to 61 at once, so another
    // intercept during the rise starts no second take-off.
    takeOff();
    _altitude = kTakeOffBelow + 1;
  }
  MonsterBase* m = _targetCreep.get();
  if (!m) return;
  const double d = spanBetween(*this, *m);
  // With a range of 100, a walker stops at 90, chases the live position at 150 and asks for a path
  // at 300. A flier chases at any distance beyond its range.
  if (d < range()) {
    _atTarget = true;
    _looking = false;
  } else if (d < 2 * range() || flier()) {
    _waypoints.assign(1, *m->_tmpPoint);
    liveWaypoint_ = true;
    _targetPosition = m->_tmpPoint;
  } else if (m->_atTarget || m->_waypoints.size() <= kLeadWaypoint || d < kFarApproach) {
    WaypointTo(*m->_tmpPoint);
  } else {
    WaypointTo(m->_waypoints[kLeadWaypoint]);
    _intercepting = true;
  }
  _hasTarget = true;
}

bool ChampionBase::tickBDefend() {
  if (health() <= 0) {
    logBeaten("attacklog_champ_injured", BASE::_ownerName());
    changeModeRetreat();
    // The statistic goes out only in attack mode, while the log line and the save happen in every
    // mode.
    if (GLOBAL::mode() == "attack") statLost(kStatDefenceLost);
    BASE::Save();
    return false;
  }
  if (_hasTarget) {
    MonsterBase* m = _targetCreep.get();
    const double d = m ? spanBetween(*this, *m) : 0;
    if (!m || m->health() <= 0) {
      // The flags are cleared before the search, or the champion would still count as standing at
      // the lost target.
      _hasTarget = _atTarget = _hasPath = _attacking = false;
      FindDefenseTargets();
    } else if (d < range()) {
      _atTarget = true;
    } else if (_creatureID == "G4"sv && isFlier(m->_movement) && d < 2 * range()) {
      _atTarget = true;
    } else if (!_attacking && _frameNumber % kDefendSearchEvery == 0) {
      FindDefenseTargets();
    } else if (_attacking && d > 2 * range()) {
      _attacking = _atTarget = _hasPath = false;
      FindDefenseTargets();
    }
  }
  // Read again, since the searches above may have changed the target or sent the champion home.
  MonsterBase* m = _targetCreep.get();
  if (!_atTarget || !m || _behaviour != Behaviour::Defend) {
    _attacking = false;
    return false;
  }
  _attacking = true;
  _intercepting = false;
  provokeOnBlow(*m);
  if (attackCooldown <= 0) {
    // The delay is added and then counted down by one a step. With a delay of 56, 56 steps pass
    // between two blows, so one lands every 57 steps.
    attackCooldown += value::toInt32(attackDelay());
    doDefenseDamage();
    aggro();
  } else {
    --attackCooldown;
  }
  return false;
}

void ChampionBase::aggro() {
  if (MonsterBase* m = _targetCreep.get()) {
    // The struck monster is drawn only while it has no target of its own; the neighbours below are
    // taken over even if they have one.
    if (Targeting::canHitCreep(m->attackFlags(), defenseFlags()) && !blowsUp(*m) && !m->_targetCreep && !isHealing(*m))
      provoke(*m, monsterCanShootMe(*m) || spanBetween(*this, *m) < kProvokeContact);
  }
  const MonsterBase* target = _targetCreep.get();
  const bool targetClose = target && spanBetween(*this, *target) < kProvokeContact;
  TargetsInRange& near = neighbourScratch();
  near.clear();
  Targeting::getCreepsInRange(near, kProvokeContact, *_tmpPoint,
                              Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND, this);
  // The first five in the order found are looked at, and those skipped below still use up a place.
  const std::size_t most = std::min(near.size(), kAggroMost);
  for (std::size_t i = 0; i < most; ++i) {
    MonsterBase* x = near[i].monster.get();
    if (!x || !Targeting::canHitCreep(x->attackFlags(), defenseFlags()) || blowsUp(*x) || isHealing(*x)) continue;
    const bool canShoot = monsterCanShootMe(*x);
    // A neighbour that cannot shoot the champion joins in only while the champion's own target is
    // within contact distance.
    if (!canShoot && !targetClose) continue;
    x->_targetCreep = this;
    x->_hasTarget = true;
    // The flag is only raised here, never cleared, and no waypoint is set: a neighbour further off
    // keeps the path it had.
    if (canShoot || spanBetween(*this, *x) < kProvokeContact || x->_creatureID == "C14"sv) x->_atTarget = true;
  }
}

void ChampionBase::doDefenseDamage() {
  MonsterBase* m = _targetCreep.get();
  if (!m) return;
  if (_creatureID == "G3"sv) {
    const Point from{_tmpPoint->x, _tmpPoint->y - _altitude};
    const Point to = *m->_tmpPoint;
    // The shot starts a fifth of the way to the target, from the flier's height: from (0, 0) to
    // (100, 50) it starts at (20, 10). The damage travels with the shot, so none is dealt here.
    const Point launch{from.x + (to.x - from.x) / 5, from.y + (to.y - from.y) / 5};
    if (FIREBALL* shot = FIREBALLS::Spawn2(launch, to, m, 8, value::toInt32(damage()), 0, FIREBALLS::TYPE_FIREBALL,
                                           FIREBALL::k_TARGET_CREEP, this))
      shot->showFrame(3);
    return;
  }
  m->modifyHealth(-damage(), this);
}

// --- attack ---

void ChampionBase::changeModeAttack() {
  changeMode();
  _attacking = false;
  liveWaypoint_ = false;
  _behaviour = Behaviour::Attack;
  // doAttackDamage strikes a monster before a building, so a monster left from an earlier mode
  // would take the blows meant for the building found next.
  _targetCreep = nullptr;
  findTarget(_targetGroup);
}

void ChampionBase::findTarget(std::int32_t /*group*/) {
  _looking = true;
  const Point flat = PATHING::FromISO(*_tmpPoint);
  std::vector<BuildingChoice>& found = choiceScratch();
  found.clear();
  collectChoices(found, BASE::_buildingsMain(), flat, [](const BFOUNDATION& b) {
    return b._class == "resource"sv || b._type == 6 || b._type == 14 || b._type == 112;
  });
  collectChoices(found, BASE::_buildingsTowers(), flat, [](const BFOUNDATION& b) {
    if (isBunker(b)) return holdsMonsters(b);
    return b._class == "tower"sv && !b.isJard();
  });
  // The wide search runs only when the preferred buildings and towers gave nothing.
  if (found.empty()) {
    collectChoices(found, BASE::_buildingsMain(), flat, [](const BFOUNDATION& b) {
      if (b._type == kMushroomKind) return false;
      if (b._class == "decoration"sv || b._class == "immovable"sv || b._class == "enemy"sv) return false;
      // Jarred towers are refused in both rounds because tickBAttack drops such a target at once
      // and would search again on every step.
      return !jarredTower(b);
    });
  }
  goForNearest(found);
}

void ChampionBase::goForNearest(std::vector<BuildingChoice>& found) {
  if (found.empty()) {
    changeModeRetreat();
    return;
  }
  keptStableSort(found, [](const BuildingChoice& a, const BuildingChoice& b) { return a.distance < b.distance; });
  BFOUNDATION* nearest = found.front().building;

  // A flier needs no path: it makes its own single waypoint, or strikes at once when closer than
  // 170.
  if (flier()) {
    _hasTarget = _hasPath = true;
    _targetBuilding = nearest;
    _targetCenter = nearest->_position;
    const Point c = _targetCenter, at = *_tmpPoint;
    if (spanBetween(at, c) < kFlierReach) {
      _atTarget = true;
      headFor(c);
      return;
    }
    Random& random = simulationRandom();
    // The angle stays within 20 degrees of the side the flier comes from, so it does not cross
    // over the building. These draws use the simulation's random source, while the sounds use the
    // cosmetic one.
    const double a = (std::atan2(at.y - c.y, at.x - c.x) * kDegreesPerRadian + random.rangeReal(-20, 20)) / kDegreesPerRadian;
    const double r = 120 + random.nextDouble() * 10;
    // The ring is 120 to 130 deep and widened sideways by 1.7: straight to the right at 120, the
    // point lies 204 from the building.
    const Point waypoint{c.x + std::cos(a) * r * 1.7, c.y + std::sin(a) * r};
    _waypoints.assign(1, waypoint);
    liveWaypoint_ = false;
    headFor(waypoint);
    return;
  }
  // Taken before asking: an answer given at once may search again.
  BFOUNDATION* second = found.size() > 1 ? found[1].building : nullptr;
  // Both paths are asked for, and setWaypoints keeps the one with fewer points.
  WaypointTo(nearest->_position, nearest);
  if (second) WaypointTo(second->_position, second);
}

void ChampionBase::setWaypoints(const std::vector<Point>& points, BFOUNDATION* building, bool failed) {
  if (failed) {
    // A failed path starts the mode's own search or walk over again; a defender keeps what it has
    // and searches at its usual pace.
    switch (_behaviour.kind()) {
      case Behaviour::Attack: findTarget(_targetGroup); break;
      case Behaviour::Cage: changeModeCage(); break;
      case Behaviour::Retreat: changeModeRetreat(); break;
      default: break;
    }
    return;
  }
  // Length is judged by the number of points. With 12 waypoints held, an answer of 9 replaces them
  // and one of 15 does not. A path that ends at a wall never wins by being shorter, though it is
  // taken when there is no target yet.
  const bool shorter = points.size() < _waypoints.size() && !(building && building->_class == "wall"sv);
  if (shorter || !_hasTarget || _behaviour == Behaviour::Defend) {
    _hasTarget = _hasPath = true;
    _atTarget = false;
    _waypoints = points;
    liveWaypoint_ = false;
    if (!points.empty()) headFor(points.front());
    if (building) _targetBuilding = building;
  }
  // Cleared even when the answer was turned down, which lets the regular search in tickBAttack run
  // again.
  _looking = false;
}

bool ChampionBase::tickBAttack() {
  if (health() <= 0) {
    // The cell goes before the retreat starts, and tickState then keeps a champion without health
    // out of the cells.
    Targeting::CreepCellDelete(_id, node);
    changeModeRetreat();
    BeatenReport& r = keptBeatenReport;
    std::array<char, 24> level{};
    r.line.clear();
    appendEscapedHtml(r.line, LOGIN::_playerName());
    r.line.append("'s Level ").append(levelDigits(_level.Get(), level)).append(" ");
    r.line.append(CHAMPIONCAGE::guardianNameView(_creatureID)).append(" retreated.");
    ATTACK::Log(_creatureID, r.line);
    SOUNDS::Play(landSound());
    if (GLOBAL::mode() == "attack") statLost(kStatAttackLost);
    BASE::Save();
    return false;
  }
  if (_hasTarget) {
    if (MonsterBase* m = _targetCreep.get()) {
      if (m->health() <= 0) {
        loseTarget();
        findTarget(_targetGroup);
      }
    } else {
      BFOUNDATION* b = _targetBuilding.get();
      // A tower that gets its jar during the attack is given up just like a destroyed building.
      if (!b || b->_destroyed || jarredTower(*b)) {
        loseTarget();
        findTarget(_targetGroup);
      }
    }
  }
  // While walking it searches again every 100 frames, but not while _looking says that a path
  // answer is still due.
  if (!_looking && !_attacking && _frameNumber % kAttackSearchEvery == 0) findTarget(_targetGroup);
  // Tested after the searches, since one may already have put a flier at its target.
  if (!_atTarget) {
    _attacking = false;
    return false;
  }
  _attacking = true;
  if (attackCooldown <= 0) {
    attackCooldown += value::toInt32(attackDelay());
    doAttackDamage();
    SOUNDS::Play("hit4", 0.1 + cosmeticRandom().rangeReal(0, 0.1));
  } else {
    --attackCooldown;
  }
  return false;
}

void ChampionBase::doAttackDamage() {
  if (MonsterBase* m = _targetCreep.get()) {
    m->modifyHealth(-damage(), this);
    return;
  }
  if (BFOUNDATION* b = _targetBuilding.get()) {
    // Buildings take the damage as a positive number, monsters as a negative change of health.
    b->modifyHealth(damage(), this);
    // G5 leaves a lootable building as soon as it is looted, even if it still stands.
    if (_creatureID == "G5"sv && dynamic_cast<ILootable*>(b) && b->_looted) findTarget(_targetGroup);
    return;
  }
  findTarget(_targetGroup);
}

// --- reach ---

bool ChampionBase::canShootCreep() const {
  const MonsterBase* m = _targetCreep.get();
  // Flying monsters are refused here, so a defender reaches them through the plain distance tests
  // in tickBDefend and move.
  if (!m || isFlier(m->_movement)) return false;
  const Point& from = *_tmpPoint;
  const Point& to = *m->_tmpPoint;
  if (spanBetween(from, to) > range()) return false;
  // The flier test comes first, so the line of sight is worked out only for walkers, on whole
  // coordinates.
  return flier() || PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y));
}

bool ChampionBase::canHitBuilding() const {
  BFOUNDATION* b = _targetBuilding.get();
  if (!b) return false;
  const Point& from = *_tmpPoint;
  const Point& to = b->_position;
  // This is the distance on screen to the building's position, not the flat one less the middle
  // offset that buildingDistance sorts by, so the two numbers cannot be compared.
  if (spanBetween(from, to) > range()) return false;
  return flier() ||
         PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y), b);
}

}  // namespace qf
