// The fighting of a creep (the attack tick of attackers, landers and hunters; the defence tick
// with its search and interception), the reach tests and the blow's hook, the count of a
// fallen defender off its home bunker, one movement step per tick and the sprite frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <optional>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/Bunker.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "player/Player.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "rendering/CreepSkinManager.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/StepClock.hpp"
#include "yard/BASE.hpp"

namespace qf {

// Creature ids are told apart by length first: most comparisons end there.
using namespace std::string_view_literals;

namespace {

// Reach values, squared screen units.
constexpr double kDefenderReach = CreepBase::DEFENSE_RANGE_SQUARED;  // 900
constexpr double kMeleeContact = 2500;
constexpr double kStraightApproach = 3 * kDefenderReach;  // 2700
constexpr double kDefenderLetGo = 3600;
constexpr double kDirectBurrowLimit = 14400;
constexpr double kFarTarget = 62500;
constexpr double kDivePullReach = 160000;
constexpr double kWaypointReached = 100;
constexpr double kStraightEnd = 25;
// The defence search and the draw-in around a blow, flat units.
constexpr double kDefenceSearchRange = 200;
constexpr double kDrawInRange = 50;
constexpr std::size_t kDrawInMost = 5;
constexpr int kGoEasyBlows = 20;
constexpr int kSearchEvery = 150;
constexpr int kDivePullEvery = 30;
// The hop of a jumping creep over a building.
constexpr double kHopHeight = 60;
constexpr double kHopSeconds = 0.4;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double distanceSquared(const Point& a, const Point& b) { return GLOBAL::QuickDistanceSquared(a, b); }
double distanceSquared(const MonsterBase& a, const MonsterBase& b) { return distanceSquared(*a._tmpPoint, *b._tmpPoint); }

// One list for the range queries of every creep: one thread, and each caller is done with it
// before the next asks.
TargetsInRange& queryScratch() {
  static TargetsInRange list = targetsWithRoom(Targeting::kCrowdRoom);
  return list;
}

}  // namespace

void CreepBase::WarmSearches() { (void)queryScratch(); }

namespace {

// The numbered sound ids in use, made once (no text is built per blow).
enum class Sound : std::size_t { Growl, AshdeepHit, Hit, Land };
const std::string& soundId(Sound s, int n) {
  static const auto table = [] {
    std::array<std::array<std::string, 8>, 4> t;
    const char* stems[] = {"imonster", "ihit", "hit", "monsterland"};
    for (std::size_t k = 0; k < t.size(); ++k)
      for (std::size_t i = 0; i < t[k].size(); ++i) t[k][i] = std::string(stems[k]) + std::to_string(i);
    return t;
  }();
  return table[static_cast<std::size_t>(s)][static_cast<std::size_t>(std::clamp(n, 0, 7))];
}
// One of the sound's 1 .. count, from the cosmetic stream (a sound never changes a battle).
const std::string& oneOf(Sound s, int count) { return soundId(s, static_cast<int>(cosmeticRandom().range(1, count + 1))); }

void growl() { SOUNDS::Play(oneOf(Sound::Growl, 4)); }

Bunker* bunkerOf(const BuildingHandle& handle) { return dynamic_cast<Bunker*>(handle.get()); }
bool explodes(const MonsterBase& m) { return m._explode != 0; }

// An attacker's blow sound: Ashdeep creeps their own; others by the number in the id.
void hitSound(const CreepBase& c) {
  const double volume = 0.1 + cosmeticRandom().rangeReal(0, 0.1);
  if (c.m_bAshdeepCreep) {
    SOUNDS::Play(oneOf(Sound::AshdeepHit, 7), volume);
    return;
  }
  const std::int64_t n = c._creatureID.size() > 1 ? value::textToInt64(c._creatureID.substr(1)) : 0;
  if (n < 5)
    SOUNDS::Play(oneOf(Sound::Hit, 3), volume);
  else if (n < 10)
    SOUNDS::Play(soundId(Sound::Hit, static_cast<int>(cosmeticRandom().range(3, 5))), volume);
  else
    SOUNDS::Play(soundId(Sound::Hit, 4), volume);
}

// X turns on the defender D: at its target when it can shoot it, is in melee contact or is
// the teratorn; otherwise it walks to D through one waypoint.
void drawIntoMelee(MonsterBase& x, MonsterBase& defender, bool withPath) {
  x._targetCreep = &defender;
  if (x.canShootCreep() || distanceSquared(x, defender) < kMeleeContact || x._creatureID == "C14"sv) {
    x._atTarget = true;
  } else {
    x._atTarget = false;
    x._waypoints.assign(1, *defender._tmpPoint);
  }
  x._hasTarget = true;
  x._looking = false;
  if (withPath) x._hasPath = true;
}

// The point a creep heads for, kept in its own object (never another creep's position).
void setTargetPoint(CreepBase& c, const Point& p) { c.headFor(p); }

bool yardHasDefenders() {
  if (CREATURES::_creatureCount() > 0) return true;
  const MonsterBase* champion = CREATURES::_guardian().get();
  return champion && champion->health() > 0;
}

// --- the attack tick's parts ---

void upkeepAttackTarget(CreepBase& c) {
  if (!c._hasTarget) return;
  MonsterBase* creep = c._targetCreep.get();
  if (!creep) {
    if (c._behaviour == Behaviour::Hunt && yardHasDefenders()) {
      if (c._frameNumber % kSearchEvery == 0) c.findTarget(c._targetGroup);
      return;
    }
    BFOUNDATION* b = c._targetBuilding.get();
    const bool gone = !b || b->health() <= 0 || (b->_looted && c._targetGroup == 3) ||
                      (b->_class == "tower"sv && !dynamic_cast<Bunker*>(b) && b->isJard());
    if (gone) {
      c.loseTarget();
      c.findTarget(c._targetGroup);
    }
    return;
  }
  if (creep->health() <= 0) {
    c.loseTarget();
    c.findTarget(c._targetGroup);
  }
  creep = c._targetCreep.get();
  if (c._atTarget || !creep) return;
  if (distanceSquared(c, *creep) < c.range() * c.range())
    c._atTarget = true;
  else
    c._waypoints.assign(1, *creep->_tmpPoint);
}

// One blow at the target creep or else the target building; true when the creep is done.
bool strike(CreepBase& c) {
  if (explodes(c)) return c.explode() != 0;
  MonsterBase* creep = c._targetCreep.get();
  BFOUNDATION* building = creep ? nullptr : c._targetBuilding.get();
  double multiple = 1;
  if (creep) {
    if (c._behaviour == Behaviour::Hunt) multiple = 3;
  } else if (building) {
    if ((c._targetGroup == 2 && building->_class == "wall"sv) || (c._targetGroup == 4 && building->_class == "tower"sv))
      multiple = 2;
  }
  double amount = 0;
  ITargetable* projectile = nullptr;
  if (creep) {
    if (c.isRanged()) {
      projectile = c.rangedAttack(creep);
    } else {
      amount = creep->modifyHealth(-(c.damage() * multiple), &c);
      // The struck creep turns on its striker unless it is already fighting at its target.
      if (!(creep->_targetCreep && creep->_atTarget)) {
        creep->_targetCreep = &c;
        creep->_hasTarget = creep->_atTarget = true;
        if (creep->_behaviour != Behaviour::Defend) creep->_behaviour = Behaviour::Defend;
      }
    }
    c.attacked(creep, amount, projectile);
  } else if (building) {
    if (c.isRanged())
      projectile = c.rangedAttack(building);
    else
      amount = building->modifyHealth(c.damage() * multiple, &c);
    c.attacked(building, amount, projectile);
  }
  if (!creep) {
    ++c._hits;
    if (c._goeasy && c._hits > kGoEasyBlows) {
      c.changeModeRetreat();
      return false;
    }
  }
  hitSound(c);
  return false;
}

// A powered-up dive takes the nearest eye defender in "defend" as its target.
void pullNearestDefender(CreepBase& c) {
  MonsterBase* nearest = nullptr;
  double best = kDivePullReach;
  for (const auto& [id, m] : CREATURES::_creatures()) {
    if (!m || (m->_creatureID != "C5"sv && m->_creatureID != "IC5"sv) || m->_behaviour != Behaviour::Defend) continue;
    const double d = distanceSquared(c, *m);
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  if (!nearest) return;
  c._targetCreep = nearest;
  c._hasTarget = true;
}

// --- the defence tick's parts ---

bool defenderDown(CreepBase& c) {
  c.playDownSound();
  Bunker* home = bunkerOf(c._homeBunker);
  if (!home) {
    if (explodes(c)) c.deathBlast();
    return true;
  }
  if (home->hasCountTable() && !c._defenderRemoved) {
    if (BASE::isAshdeepMainYardOrOutpost()) {
      home->RemoveCreature(c._creatureID);
      if (MapRoomManager::instance().isInMapRoom3()) c.unlinkFromRoster();
      c._defenderRemoved = true;
      c._behaviour = Behaviour::Pen;  // the pen tick removes it next time
      return false;
    }
    c.releaseHomeBunker();
  }
  return true;
}

// Up to five visible ground attackers around the striking defender turn on it.
void drawInAttackersNearby(CreepBase& c) {
  TargetsInRange& near = queryScratch();
  near.clear();
  Targeting::getCreepsInRange(near, kDrawInRange, *c._tmpPoint,
                              Targeting::k_TARGETS_ATTACKERS | Targeting::k_TARGETS_GROUND);
  const std::size_t most = std::min(near.size(), kDrawInMost);
  for (std::size_t i = 0; i < most; ++i) {
    MonsterBase* x = near[i].monster.get();
    if (!x || explodes(*x)) continue;
    if (c.m_bAshdeepCreep) {
      // An Ashdeep defender pulls them onto itself without moving them.
      x->_targetCreep = &c;
      x->_looking = false;
      x->_hasPath = x->_hasTarget = true;
    } else {
      drawIntoMelee(*x, c, true);
    }
  }
}

// --- movement's parts ---

void hop(CreepBase& c) {
  c._jumping = c._jumpingUp = true;
  const BitmapPtr picture = c._graphicMC;
  if (!picture) return;
  const double rest = picture->y();
  // The hop's tweens are in the creep's scope, which ends them before the creep goes; they
  // move the picture while it is still the creep's, which keeps it. Two plain pointers fit
  // in the function objects, so a hop makes no heap blocks for its accessors.
  CreepBase* creep = &c;
  Bitmap* pic = picture.get();
  const auto toY = [creep, pic](double to) {
    return fx::TweenProp{"y", [creep, pic] { return creep->_graphicMC.get() == pic ? pic->y() : 0.0; },
                         [creep, pic](double v) {
                           if (creep->_graphicMC.get() == pic) pic->setY(v);
                         },
                         to};
  };
  fx::TweenOptions up;
  up.scope = &c.tweens;
  up.overwrite = fx::Overwrite::None;
  up.ease = fx::ease::sineOut;
  up.onComplete = [&c] { c._jumpingUp = false; };
  StepClock::tweener().to(picture, kHopSeconds, {toY(rest - kHopHeight)}, up);
  fx::TweenOptions down = up;
  down.ease = fx::ease::bounceOut;
  down.delay = kHopSeconds;
  down.onComplete = [&c] { c._jumping = false; };
  StepClock::tweener().to(picture, kHopSeconds, {toY(rest)}, down);
}

double stepLength(const CreepBase& c) {
  double step = c.moveSpeed() * 0.5;
  switch (c._behaviour.kind()) {
    case Behaviour::Pen: step *= 0.5; break;
    case Behaviour::Juice:
    case Behaviour::Housing:
    case Behaviour::Bunker:
    case Behaviour::Defend: step *= 1.5; break;
    default: break;
  }
  if (c._behaviour == Behaviour::Juice && c._movement == Movement::Fly && c._altitude < 25) step = 0;
  if (c._attacking) step = 0;
  if (c._jumping) step *= c._jumpingUp ? 3 : 2;
  return step;
}

void face(CreepBase& c, const Point& to) {
  c._xd = to.x - c._tmpPoint->x;
  c._yd = to.y - c._tmpPoint->y;
}

void stepAlongFacing(CreepBase& c) {
  const double a = std::atan2(c._yd, c._xd);
  c._tmpPoint->x += std::cos(a) * c._speed;
  c._tmpPoint->y += std::sin(a) * c._speed;
}

// At the end of its path with a target creep: fights when it can shoot it, is in melee
// contact or is the teratorn; otherwise follows the target through one waypoint.
void chaseOrFight(CreepBase& c, MonsterBase& creep) {
  if (c.canShootCreep() || distanceSquared(c, creep) < kMeleeContact || c._creatureID == "C14"sv) {
    c._atTarget = true;
    if (c.m_bAshdeepCreep) growl();
    return;
  }
  c._atTarget = false;
  c._waypoints.assign(1, *creep._tmpPoint);
  // The target position follows too: measured against the spent waypoint, the next step would
  // drop this one at once and the creep would never set off.
  setTargetPoint(c, *creep._tmpPoint);
}

// A defender's target comes to fight it: the melee rule, without a path flag.
void engage(CreepBase& c, MonsterBase& target) { drawIntoMelee(target, c, false); }

void followWaypoints(CreepBase& c, MonsterBase* creep) {
  const Point& at = *c._tmpPoint;
  const Behaviour b = c._behaviour.kind();
  bool growled = false;
  const auto growlOnce = [&] {
    if (c.m_bAshdeepCreep && !growled) growl();
    growled = true;
  };
  double d = c._targetPosition ? distanceSquared(at, *c._targetPosition) : kInfinity;
  if (d <= kWaypointReached) {
    while (!c._waypoints.empty() && d <= kWaypointReached) {
      c._waypoints.erase(c._waypoints.begin());
      if (!c._waypoints.empty()) {
        setTargetPoint(c, c._waypoints.front());
        d = distanceSquared(at, c._waypoints.front());
        if (c._movement == Movement::Jump && !c._jumping) {
          const BFOUNDATION* under = PATHING::GetBuildingFromISO(c._waypoints.front());
          if (under && under->health() > 0) hop(c);
        }
        continue;
      }
      // The path is used up.
      if (b == Behaviour::Defend) {
        if (creep && (distanceSquared(c, *creep) < kDefenderReach || c.canShootCreep())) {
          c._waypoints.clear();
          c._atTarget = true;
          growlOnce();
          engage(c, *creep);
          return;
        }
        break;
      }
      if (b == Behaviour::Heal) {
        if (creep && distanceSquared(c, *creep) < c.range() * c.range()) {
          c._atTarget = true;
          return;
        }
        break;
      }
      if (b == Behaviour::Retreat || !creep) {
        c._atTarget = true;
        return;
      }
      chaseOrFight(c, *creep);
      return;
    }
  }
  const double t = creep ? distanceSquared(c, *creep) : kInfinity;
  if (b == Behaviour::Defend) {
    if (creep && (t < kDefenderReach || c.canShootCreep())) {
      c._atTarget = true;
      growlOnce();
      c._waypoints.clear();
      if (!explodes(*creep)) engage(c, *creep);
      c._targetPosition = creep->_tmpPoint;
      return;
    }
    if (creep && c._waypoints.empty() && c._hasPath) c.WaypointTo(*creep->_tmpPoint);
  } else if (b == Behaviour::Heal) {
    if (creep && t < c.range() * c.range()) {
      c._atTarget = true;
      return;
    }
    if (creep && c._waypoints.empty() && c._hasPath) {
      c._waypoints.assign(1, *creep->_tmpPoint);
      c.WaypointTo(*creep->_tmpPoint);
    }
  } else if (c._waypoints.empty() && c._hasPath) {
    if (creep)
      chaseOrFight(c, *creep);
    else
      c._atTarget = true;
    return;
  }
  if (!c._waypoints.empty() && !c._atTarget) setTargetPoint(c, c._waypoints.front());
  if (b == Behaviour::Attack && creep)
    face(c, *creep->_tmpPoint);
  else if ((b == Behaviour::Defend || b == Behaviour::Heal) && c._attacking && creep)
    face(c, *creep->_tmpPoint);
  else if (c._targetPosition)
    face(c, *c._targetPosition);
  stepAlongFacing(c);
}

// No waypoints but a path: straight at the target creep, the building or the target point.
void approach(CreepBase& c, MonsterBase* creep, BFOUNDATION* building) {
  if (creep)
    face(c, *creep->_tmpPoint);
  else if (building)
    face(c, Point{building->x(), building->y() + building->_middle});
  else if (c._targetPosition)
    face(c, *c._targetPosition);
  if (c._atTarget) return;
  const double d = c._targetPosition ? distanceSquared(*c._tmpPoint, *c._targetPosition) : 0;
  if (d > kStraightEnd)
    stepAlongFacing(c);
  else
    c._atTarget = true;
}

}  // namespace

// --- reach tests ---

bool CreepBase::canShootCreep() const {
  const MonsterBase* target = _targetCreep.get();
  if (!target || !isRanged()) return false;
  const Point& from = *_tmpPoint;
  const Point& to = *target->_tmpPoint;
  if (distanceSquared(from, to) > range() * range()) return false;
  return PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y));
}

bool CreepBase::canShootBuilding() const {
  BFOUNDATION* target = _targetBuilding.get();
  if (!target || !isRanged()) return false;
  const Point& from = *_tmpPoint;
  const Point& to = target->_position;
  if (distanceSquared(from, to) > range() * range()) return false;
  return PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y), target);
}

void CreepBase::playHitSound() const { hitSound(*this); }

void CreepBase::attacked(ITargetable* target, double amount, ITargetable* projectile) {
  auto* attackable = dynamic_cast<IAttackable*>(target);
  // By index: a hook may add or drop components.
  for (std::size_t i = 0; i < _attackComponents.size(); ++i)
    if (auto* hook = dynamic_cast<IAttackingComponent*>(_attackComponents[i].get()))
      hook->onAttack(attackable, amount, projectile);
}

// --- attack ---

bool CreepBase::tickBAttack() {
  if (health() <= 0) return true;
  upkeepAttackTarget(*this);
  if (!_looking && !_attacking && _frameNumber % kSearchEvery == 0) findTarget(_targetGroup);

  if (!_atTarget) {
    _attacking = false;
    if (_movement == Movement::FlyLow) _movement = Movement::Fly;
    if (_creatureID == "C12"sv && poweredUp() && !_targetCreep && _frameNumber % kDivePullEvery == 0)
      pullNearestDefender(*this);
    return false;
  }
  _attacking = true;
  const MonsterBase* creep = _targetCreep.get();
  if (_creatureID == "IC5"sv && _movement == Movement::Fly && (!creep || !isFlier(creep->_movement)))
    _movement = Movement::FlyLow;
  if (attackCooldown > 0) {
    --attackCooldown;
    return false;
  }
  attackCooldown += value::toInt32(attackDelay());
  if (_behaviour != Behaviour::Attack && _behaviour != Behaviour::Hunt) return false;  // landing: no blow
  return strike(*this);
}

// --- defence ---

void CreepBase::findDefenseTargets() {
  TargetsInRange& found = queryScratch();
  found.clear();
  // Never itself (an attacker turned defender is on the side the search asks for).
  Targeting::getCreepsInRange(found, kDefenceSearchRange, *_tmpPoint, Targeting::getOldStyleTargets(targetMode), this);
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  std::size_t first = 0;
  const auto front = [&]() -> const MonsterBase* { return first < found.size() ? found[first].monster.get() : nullptr; };
  while (front() && front()->_behaviour == Behaviour::Retreat) ++first;
  if (_creatureID == "IC5"sv)
    while (front() && front()->_creatureID == "C5"sv) ++first;
  // A creep acts on the first of the search only: the rest is not copied into a list of its own,
  // which would grow mid-battle for every defender that meets a crowd.
  _targetCreeps.clear();

  if (first < found.size()) {
    _targetCreep = found[first].monster;
    interceptTarget();
    _behaviour = Behaviour::Defend;
    return;
  }
  const MonsterBase* kept = _targetCreep.get();
  if (kept && kept->health() > 0) {
    if (_pathing == "direct") interceptTarget();
    _behaviour = Behaviour::Defend;
    return;
  }
  Bunker* home = bunkerOf(_homeBunker);
  if (!home || home->health() <= 0) return;
  if (MonsterBase* target = home->GetTarget(targetMode)) {
    _targetCreep = target;
    _atTarget = _attacking = false;
    _behaviour = Behaviour::Defend;
    interceptTarget();
  } else if (_behaviour != Behaviour::Bunker) {
    changeModeBunker();
  }
}

void CreepBase::interceptTarget() {
  MonsterBase* target = _targetCreep.get();
  const bool hadTarget = _hasTarget;
  _intercepting = false;
  _looking = true;
  if (!target) return;
  const double d = distanceSquared(*this, *target);
  const bool direct = _pathing == "direct";
  if (d < kDefenderReach || canShootCreep()) {
    _waypoints.clear();
    _atTarget = true;
    _looking = false;
  } else if (d < kStraightApproach || direct) {
    _waypoints.assign(1, *target->_tmpPoint);
    _targetPosition = target->_tmpPoint;
    _doDefenseBurrow = !(direct && !hadTarget && d < kDirectBurrowLimit);
  } else if (target->_atTarget || target->_waypoints.size() < 8 || d < kFarTarget) {
    WaypointTo(*target->_tmpPoint);
  } else {
    WaypointTo(target->_waypoints[7]);
    _intercepting = true;
  }
  _hasTarget = true;
}

void CreepBase::playDownSound() {
  SOUNDS::Play(_creatureID == "C12"sv ? std::string("monsterlanddive") : oneOf(Sound::Land, 3));
}

// The yard owner's roster entry of the creature lets go of this creep, keeping its last health.
void CreepBase::unlinkFromRoster() {
  const std::shared_ptr<Player>& owner = GLOBAL::player();
  if (!owner) return;
  if (MonsterData* entry = owner->monsterListByID(_creatureID)) entry->unlinkCreepFromData(this);
}

void CreepBase::releaseHomeBunker() {
  Bunker* home = bunkerOf(_homeBunker);
  if (!home || !home->hasCountTable() || _defenderRemoved) return;
  if (!(MapRoomManager::instance().isInMapRoom3() && BASE::isMainYardOrAshdeepMainYard()))
    Bunker::lower(home->_monsters, _creatureID);
  else
    unlinkFromRoster();
  Bunker::lower(home->_monstersDispatched, _creatureID);
  if (home->_monstersDispatchedTotal > 0) --home->_monstersDispatchedTotal;
  _defenderRemoved = true;
}

bool CreepBase::tickBDefend() {
  if (health() <= 0) return defenderDown(*this);
  MonsterBase* target = _targetCreep.get();
  if (_hasTarget && target) {
    const double d = distanceSquared(*this, *target);
    if (target->health() <= 0) {
      _hasTarget = _atTarget = _attacking = _hasPath = false;
      findDefenseTargets();
    } else if ((_targetBuilding && d < kDefenderReach) || canShootCreep()) {
      _waypoints.clear();
      _atTarget = true;
      if (m_bAshdeepCreep) growl();
    } else if (!_attacking && _frameNumber % kSearchEvery == 0) {
      findDefenseTargets();
    } else if (_attacking && _targetBuilding && d > kDefenderLetGo && !canShootCreep()) {
      _attacking = _atTarget = _hasPath = false;
      findDefenseTargets();
    } else if (_creatureID == "C5"sv && poweredUp() && !_jumpingUp && d < kDefenderLetGo) {
      startAirburstJump();
    }
  }
  target = _targetCreep.get();
  if (!_atTarget || !target) {
    _attacking = false;
    return false;
  }
  _targetPosition = target->_tmpPoint;
  _attacking = true;
  _intercepting = false;
  // The target stays in melee with this defender unless it heals, explodes or fights another.
  const auto hold = [&] {
    if (target->_behaviour == Behaviour::Heal || explodes(*target) || target->_targetCreep) return;
    _waypoints.clear();
    drawIntoMelee(*target, *this, true);
  };
  if (!explodes(*this)) hold();
  if (attackCooldown > 0) {
    --attackCooldown;
    return false;
  }
  attackCooldown += value::toInt32(attackDelay());
  if (explodes(*this)) {
    defenderBlast();
    return true;
  }
  double amount = 0;
  ITargetable* projectile = nullptr;
  if (isRanged())
    projectile = rangedAttack(target);
  else
    amount = target->modifyHealth(-damage(), this);
  hold();
  attacked(target, amount, projectile);
  drawInAttackersNearby(*this);
  return false;
}

// --- movement ---

void CreepBase::move() {
  _speed = stepLength(*this);
  MonsterBase* creep = _targetCreep.get();
  BFOUNDATION* building = _targetBuilding.get();
  const Behaviour b = _behaviour.kind();
  const bool walkingOff = b == Behaviour::Juice || b == Behaviour::Retreat || b == Behaviour::Housing ||
                          b == Behaviour::Bunker || b == Behaviour::Pen;
  // In shooting range: it stops there and faces the target.
  if (!walkingOff && !_atTarget && ((creep && canShootCreep()) || canShootBuilding())) {
    _atTarget = true;
    growl();
    if (creep) {
      face(*this, *creep->_tmpPoint);
      _targetPosition = creep->_tmpPoint;
    } else {
      face(*this, building->_position);
      setTargetPoint(*this, building->_position);
    }
    return;
  }
  if (!_waypoints.empty())
    followWaypoints(*this, creep);
  else if (_hasPath)
    approach(*this, creep, building);
}

// --- the sprite ---

void CreepBase::getNextSprite() {
  // Between drawing steps the sprite table draws nothing and answers -1.
  if (!GLOBAL::_render()) {
    _lastFrame = -1;
    return;
  }
  static const std::string kShadow = "shadow", kBigShadow = "bigshadow", kLanded = "landed", kFlying = "flying";
  const bool teratornOrVorg = _creatureID == "C14"sv || _creatureID == "C16"sv;
  const bool zafreeti = _creatureID == "C15"sv;
  if (_shadow) {
    if ((_creatureID == "IC5"sv && _movement == Movement::Fly) || _movement == Movement::FlyLow || teratornOrVorg)
      SPRITES::GetSprite(_shadow.get(), kShadow, kShadow, 0);
    else if (zafreeti)
      SPRITES::GetSprite(_shadow.get(), kBigShadow, kShadow, 0);
  }
  const std::string* action = &spriteAction;
  int frame = _frameNumber;
  if (teratornOrVorg) {
    const bool down = health() <= 0;
    action = down ? &kLanded : &kFlying;
    if (down) frame = 0;
  } else if (zafreeti) {
    action = &kFlying;
    frame = 0;
  }
  std::optional<std::string> skin;
  if (!_currentSkinOverride.empty()) skin = _currentSkinOverride;
  _lastFrame = CreepSkinManager::instance().GetSprite(_graphic.get(), _creatureID, *action, m_rotation, frame,
                                                      _lastFrame, skin);
}

}  // namespace qf
