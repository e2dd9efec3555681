/*
 * Steers a champion that trails hurt monsters on its own side and throws fireballs at what they
 * attack. findBuffTargets is the hub: it picks Buff, Attack or retreat, and is reached from the
 * attack step, the follow step and failed shots. Because it can change _behaviour, callers with
 * more to do test the mode again afterwards. tickBBuff then works from _targetCreep, _helpCreep
 * and _targetBuilding, in that order, and sets _atTarget and _attacking, which decide whether it
 * moves, searches or fires.
 */
#include "monsters/champions/Dudad.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "buildings/BFOUNDATION.hpp"
#include "monsters/components/abilities/AOEEnrage.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/LOGGER.hpp"
#include "shell/LOGIN.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/managers/InstanceManager.hpp"

namespace qf {

using namespace std::string_view_literals;

namespace {

constexpr int kStatFollowerLost = 54;

double dudadSpan(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool aliveMonster(const MonsterBase* m) { return m && m->health() > 0; }
bool hurtMonster(const MonsterBase* m) { return aliveMonster(m) && m->health() < m->maxHealth(); }
bool atFullHealthNow(const MonsterBase& m) { return m.health() >= m.maxHealth(); }
bool standingBuilding(const BFOUNDATION* b) { return b && !b->_destroyed && b->health() > 0; }

// Decorations, immovables and the enemy class do not count as something left to fight, nor does a
// building at zero health. When nothing else stands, findBuffTargets retreats.
bool anyOrdinaryBuildingStandsForDudad() {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>()) {
    if (!b || b->health() <= 0) continue;
    if (b->_class == "decoration"sv || b->_class == "immovable"sv || b->_class == "enemy"sv) continue;
    return true;
  }
  return false;
}

const std::string& pick(const std::array<std::string, 3>& sounds) {
  return sounds[static_cast<std::size_t>(cosmeticRandom().range(0, 3))];
}
const std::array<std::string, 3> kDudadHitSounds{"hit1", "hit2", "hit3"};
const std::array<std::string, 3> kFollowerLandSounds{"monsterland1", "monsterland2", "monsterland3"};

}  // namespace

// The enrage figures come from _buff: 0.25 gives a factor of 1.5 and a second value of 0.25.
Dudad::Dudad(const ChampionArgs& args) : ChampionBase(args) {
  attackDelayProperty->setValue(kAttackDelay);
  // A walker still landing fights by following until the landing's end sends it to attack.
  if (_behaviour == Behaviour::Bounce) changeModeBuff();
  SPRITES::SetupSprite("bigshadow");
  // Fixed at the strength it is built with.
  addComponent(std::make_shared<AOEEnrage>(kEnrageRadius, 1 + 2 * _buff, _buff));
  setAttackFlags(Targeting::getOldStyleTargets(1));
}

bool Dudad::tick(int n) {
  // The base step runs first and may change the mode, so _behaviour is read after it and a switch
  // to Buff takes effect in this same step.
  const bool finished = ChampionBase::tick(n);
  if (finished) return true;
  if (_behaviour == Behaviour::Buff)
    tickBBuff();
  else if (_behaviour == Behaviour::Pen)
    _hasTarget = false;
  return false;
}

bool Dudad::canShootCreep() const {
  const MonsterBase* m = _targetCreep.get();
  if (!m) return false;
  const Point& from = *_tmpPoint;
  const Point& to = *m->_tmpPoint;
  // Distance is tested before the line of sight, so the sight test is skipped for monsters out of
  // range.
  if (dudadSpan(from, to) > range()) return false;
  return PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y));
}

void Dudad::headForMonster(MonsterBase& monster) {
  // A flier gets one straight waypoint, while a walker asks for a route. The target position is a
  // copy, so it stays where the monster stood at this moment.
  if (flies()) {
    _waypoints.assign(1, *monster._tmpPoint);
    _targetPosition = std::make_shared<Point>(*monster._tmpPoint);
  } else {
    WaypointTo(*monster._tmpPoint);
  }
}

void Dudad::headForBuilding(BFOUNDATION& building) {
  if (flies()) {
    _hasPath = true;
    _waypoints.assign(1, building._position);
  } else {
    _hasPath = _hasTarget = false;
    WaypointTo(building._position, &building);
  }
}

// Candidates are ranked by distance. The nearest is followed; failing that, the monster helped
// before, if it is still hurt; failing that, the champion goes back to attacking.
void Dudad::findBuffTargets() {
  if (!anyOrdinaryBuildingStandsForDudad()) {
    changeModeRetreat();
    return;
  }
  _looking = true;
  TargetsInRange found;
  Targeting::getCreepsInRange(found, kHelpSearchRange, *_tmpPoint,
                              Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_FLYING,
                              this);
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  // While the current target monster is itself hurt, this filter is skipped and the nearest
  // monster found leads the list, hurt or not.
  if (!hurtMonster(_targetCreep.get())) {
    // Healers and the unhurt at the front are passed over, up to the first worth helping.
    const auto first = std::find_if(found.begin(), found.end(), [](const TargetInRange& r) {
      const MonsterBase* m = r.monster.get();
      return m && m->_behaviour != Behaviour::Heal && !atFullHealthNow(*m);
    });
    // With a full-health monster at distance 40, a healer at 90 and a hurt one at 120, the first
    // two are erased and the third is followed. If none qualifies, the list ends up empty.
    found.erase(found.begin(), first);
  }
  MonsterBase* next = found.empty() ? nullptr : found.front().monster.get();
  if (next) {
    _helpCreep = next;
    headForMonster(*next);
    _behaviour = Behaviour::Buff;
  } else if (MonsterBase* earlier = _helpCreep.get(); hurtMonster(earlier)) {
    headForMonster(*earlier);
    _behaviour = Behaviour::Buff;
  } else {
    changeModeAttack();
    return;
  }
  // The flags are raised only once there are waypoints. If _hasTarget stays false, the next follow
  // step searches again.
  if (!_waypoints.empty()) _hasTarget = _hasPath = true;
}

bool Dudad::tickBAttack() {
  ChampionBase::tickBAttack();
  // The base step may have left the attack, for example to retreat, and a search now would
  // override that choice.
  if (_behaviour != Behaviour::Attack && _behaviour != Behaviour::Bounce) return false;
  if (_frameNumber % kBuffSearchEvery == 0) {
    findBuffTargets();
    if (_behaviour == Behaviour::Buff) tickBBuff();
  }
  return false;
}

void Dudad::doAttackDamage() {
  if (MonsterBase* m = _targetCreep.get(); aliveMonster(m)) {
    rangedAttack(m);
  } else if (BFOUNDATION* b = _targetBuilding.get()) {
    // The position is set before the shot because rangedAttack takes its aim for the launch point
    // from _targetPosition.
    _targetCenter = b->_position;
    _targetPosition = std::make_shared<Point>(b->_position);
    rangedAttack(b);
  } else {
    findBuffTargets();
  }
}

ITargetable* Dudad::rangedAttack(ITargetable* target) {
  const Point from{_tmpPoint->x, _tmpPoint->y - _altitude};
  const Point to = _targetPosition ? *_targetPosition : *_tmpPoint;
  // The shot starts a fifth of the way to the aim, from the champion's height. From (100, 200) at
  // altitude 50 towards (200, 250), the raised start is (100, 150) and the launch point (120,
  // 170).
  const Point launch{from.x + (to.x - from.x) / 5, from.y + (to.y - from.y) / 5};
  const std::int32_t hurtBy = value::toInt32(damage());
  FIREBALL* shot = nullptr;
  // The target's real class picks the spawn call. A target that is neither a building nor a
  // monster gives no shot and a null result, though the sound still plays.
  if (auto* building = dynamic_cast<BFOUNDATION*>(target)) {
    shot = FIREBALLS::Spawn(launch, to, building, kFireballSpeed, hurtBy, 0, 0, FIREBALLS::TYPE_FIREBALL, this);
  } else if (auto* monster = dynamic_cast<MonsterBase*>(target)) {
    shot = FIREBALLS::Spawn2(launch, *monster->_tmpPoint, monster, kFireballSpeed, hurtBy, 0, FIREBALLS::TYPE_FIREBALL,
                             FIREBALL::k_TARGET_CREEP, this);
  }
  SOUNDS::Play(pick(kDudadHitSounds), cosmeticRandom().rangeReal(0.1, 0.2));
  if (shot) shot->showFrame(FIREBALL::k_FRAME_CHAMPION);
  return shot;
}

void Dudad::dropAllAndSearch(bool targetFlagToo) {
  _attacking = _atTarget = _hasPath = false;
  // Callers that pass false leave _hasTarget as it was, unless the search raises it.
  if (targetFlagToo) _hasTarget = false;
  _targetCreep = nullptr;
  _helpCreep = nullptr;
  _targetBuilding = nullptr;
  findBuffTargets();
}

// One step of following: handle defeat, search again from time to time, settle whether the
// champion is at its target, then fire or count down. Every path returns false.
bool Dudad::tickBBuff() {
  if (health() <= 0) {
    // At zero health this champion retreats instead of dying here, and its entry in the targeting
    // cells is removed first.
    Targeting::CreepCellDelete(_id, node);
    changeModeRetreat();
    logBeaten("attacklog_champ_retreated", LOGIN::_playerName());
    if (GLOBAL::mode() == "attack") statLost(kStatFollowerLost);
    SOUNDS::Play(pick(kFollowerLandSounds));
    return false;
  }
  if (_frameNumber % kBuffSearchEvery == 0 && !_attacking) {
    findBuffTargets();
    if (_behaviour != Behaviour::Buff) return false;
  }
  const bool fullHealthStep = _frameNumber % kFullHealthTestEvery == 0;
  // Death is noticed on every step, full health only on every 20th frame: a monster healed at
  // frame 101 is still followed until frame 120.
  const auto givenUp = [&](const MonsterBase* m) { return !aliveMonster(m) || (fullHealthStep && atFullHealthNow(*m)); };

  if (!_hasTarget) {
    dropAllAndSearch(false);
  } else if (MonsterBase* m = _targetCreep.get()) {
    if (givenUp(m)) {
      _hasTarget = _attacking = _atTarget = _hasPath = false;
      _helpCreep = nullptr;
      if (!aliveMonster(m)) _targetCreep = nullptr;
      findBuffTargets();
    } else {
      _atTarget = dudadSpan(*_tmpPoint, *m->_tmpPoint) < range();
    }
  } else if (MonsterBase* h = _helpCreep.get()) {
    // The helped monster's building replaces the champion's own target; when that monster has
    // none, the earlier building is kept.
    if (BFOUNDATION* theirs = h->_targetBuilding.get()) _targetBuilding = theirs;
    BFOUNDATION* b = _targetBuilding.get();
    const double toHelped = dudadSpan(*_tmpPoint, *h->_tmpPoint);
    if (givenUp(h)) {
      _hasTarget = _attacking = _atTarget = _hasPath = false;
      if (!aliveMonster(h)) _helpCreep = nullptr;
      findBuffTargets();
    } else if (toHelped < range() && b && dudadSpan(*_tmpPoint, b->_position) < range()) {
      _atTarget = true;
    } else if (!_attacking && !_looking && _frameNumber % kFollowSearchEvery == 0) {
      findBuffTargets();
    } else if (_attacking && toHelped > kFollowReach * range()) {
      // The attack is dropped further out than it begins: with a range of 100 it starts below 100
      // and ends beyond 125, so small movements do not switch it on and off.
      _attacking = _atTarget = false;
    } else if (_waypoints.empty() && !_atTarget) {
      if (canHitBuilding())
        _atTarget = true;
      else if (!_looking && b)
        headForBuilding(*b);
    }
  } else if (BFOUNDATION* b = _targetBuilding.get(); standingBuilding(b)) {
    if (canHitBuilding()) {
      _atTarget = true;
    } else {
      _atTarget = _attacking = false;
      if (_waypoints.empty() && !_looking) {
        _hasPath = false;
        headForBuilding(*b);
      }
    }
  } else {
    dropAllAndSearch(false);
  }
  if (_behaviour != Behaviour::Buff) return false;

  if (_atTarget && attackCooldown <= 0) {
    // The cooldown falls by one per step, and only while at the target. A delay of 8 gives one
    // shot, eight steps of countdown, and the next shot on the ninth.
    attackCooldown += value::toInt32(attackDelay());
    MonsterBase* h = _helpCreep.get();
    BFOUNDATION* theirs = h ? h->_targetBuilding.get() : nullptr;
    if (MonsterBase* m = _targetCreep.get(); aliveMonster(m)) {
      _attacking = true;
      rangedAttack(m);
      _targetCenter = *m->_tmpPoint;
      // This shares the monster's own point instead of copying it, so changes made to that point
      // are seen through the target position.
      _targetPosition = m->_tmpPoint;
    } else if (standingBuilding(theirs) || standingBuilding(_targetBuilding.get())) {
      if (standingBuilding(theirs)) _targetBuilding = theirs;
      BFOUNDATION* b = _targetBuilding.get();
      // The building may have just been replaced by the helped monster's, so _atTarget says
      // nothing certain about it and the range is measured again.
      if (dudadSpan(*_tmpPoint, b->_position) < range()) {
        _attacking = true;
        _targetCenter = b->_position;
        _targetPosition = std::make_shared<Point>(b->_position);
        rangedAttack(b);
      } else {
        _attacking = _atTarget = false;
        if (flies() || !_looking) headForBuilding(*b);
      }
    } else {
      dropAllAndSearch(true);
    }
  } else if (_atTarget) {
    --attackCooldown;
  }
  // _attacking must not outlive _atTarget, since it holds back the regular search above.
  if (!_atTarget) _attacking = false;
  return false;
}

void Dudad::changeModeBuff() {
  changeMode();
  // Buff is set before the search so that a switch to attack or retreat made by the search is what
  // remains.
  _behaviour = Behaviour::Buff;
  findBuffTargets();
}

}  // namespace qf
