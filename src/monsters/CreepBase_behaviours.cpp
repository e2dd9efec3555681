// The behaviours of a creep that are not straight fighting: the healer's search and tick,
// the decoy, the walk back to a bunker, the walks out of the yard (retreat, juicer, feeding),
// housing and the pen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/BUILDING9.hpp"
#include "buildings/Bunker.hpp"
#include "buildings/CREATURELOCKER.hpp"
#include "buildings/HOUSING.hpp"
#include "effects/GIBLETS.hpp"
#include "maproom_manager/MapRoomManager.hpp"
#include "monsters/CreepBase.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/ease.hpp"
#include "player/Player.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "siege/SiegeWeapons.hpp"
#include "siege/weapons/Decoy.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kHealSearchRange = 600;
constexpr int kKeepHealthyPatientFrames = 100;
constexpr int kIdleHealSearchEvery = 120;
constexpr double kHealLetGo = 1.25;
constexpr int kBunkerSearchEvery = 200;
constexpr double kJuiceSinkSeconds = 0.4;
constexpr double kPenLandingSeconds = 1.2;
constexpr int kPenSettleFrames = 240;
constexpr int kPenTurnChance = 200;
constexpr int kPenSmoothFps = 25;
constexpr double kGooPerGoreBit = 400;

bool atFullHealth(const MonsterBase& m) { return m.health() >= m.maxHealth(); }
bool wounded(const MonsterBase* m) { return m && m->health() > 0 && !atFullHealth(*m); }

// Healers pass over creatures of the main realm whose table entry says so; the flag is not
// read for Ashdeep creatures or champions.
bool antiHeal(const MonsterBase& m) {
  if (m._creatureID.empty() || m._creatureID[0] != 'C') return false;
  const CreatureRow* row = CREATURELOCKER::_creatures().find(m._creatureID);
  return row && row->antiHeal;
}

bool anyBuildingStands() {
  return std::any_of(BASE::_buildingsMain().begin(), BASE::_buildingsMain().end(), [](const auto& entry) {
    const BFOUNDATION* b = entry.second;
    return b && b->_class != "decoration" && b->_class != "immovable" && b->_class != "enemy" && b->health() > 0;
  });
}

TargetsInRange& healScratch() {
  static TargetsInRange list = targetsWithRoom(Targeting::kCrowdRoom);
  return list;
}

bool isDecoy(const SiegeWeapon* weapon) { return dynamic_cast<const Decoy*>(weapon) != nullptr; }

// A picture's vertical offset tweened on the step clock, with a completion action guarded by
// the creep's life.
void tweenPictureY(CreepBase& c, double seconds, double to, std::function<void()> done) {
  fx::TweenOptions options;
  options.scope = &c.tweens;
  options.overwrite = fx::Overwrite::None;
  options.ease = fx::ease::sineOut;
  options.onComplete = [&c, done = std::move(done)] {
    if (!c._dead && !c.m_isCleared) done();
  };
  StepClock::tweener().to(c._graphicMC, seconds,
                          {fx::prop(c._graphicMC, "y", &DisplayObject::y, &DisplayObject::setY, to)}, options);
}

}  // namespace

// --- healing ---

void CreepBase::findHealingTargets() {
  if (!anyBuildingStands()) {
    changeModeRetreat();
    return;
  }
  TargetsInRange& found = healScratch();
  found.clear();
  Targeting::getCreepsInRange(found, kHealSearchRange, *_tmpPoint, attackFlags(), this);
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  std::size_t first = 0;
  const auto front = [&]() -> const MonsterBase* { return first < found.size() ? found[first].monster.get() : nullptr; };
  // Records whose monster has left the yard since the query are passed over like the others.
  const auto skipWhile = [&](auto&& test) {
    while (first < found.size() && (!front() || test(*front()))) ++first;
  };

  // Without a patient the healer follows the nearest ally it may heal.
  if (!wounded(_targetCreep.get())) {
    skipWhile([](const MonsterBase& m) { return antiHeal(m); });
    if (MonsterBase* ally = first < found.size() ? found[first].monster.get() : nullptr) {
      _targetCreep = ally;
      _waypoints.assign(1, *ally->_tmpPoint);
    }
  }
  skipWhile([](const MonsterBase& m) { return m._behaviour == Behaviour::Retreat || antiHeal(m) || atFullHealth(m); });

  if (MonsterBase* patient = first < found.size() ? found[first].monster.get() : nullptr) {
    _targetCreep = patient;
    _waypoints.assign(1, *patient->_tmpPoint);
    _targetPosition = patient->_tmpPoint;
    _behaviour = k_sBHVR_HEAL;
  } else if (MonsterBase* current = _targetCreep.get(); wounded(current)) {
    _waypoints.assign(1, *current->_tmpPoint);
    _targetPosition = current->_tmpPoint;
    _behaviour = k_sBHVR_HEAL;
  } else if (_healerGiveUpTimer > 0) {
    --_healerGiveUpTimer;
  } else if (_behaviour != Behaviour::Retreat) {
    changeModeRetreat();
  }
  if (!_waypoints.empty()) {
    _hasTarget = _hasPath = true;
    WaypointTo(_waypoints.front());
  }
}

bool CreepBase::tickBHeal() {
  if (health() <= 0) {
    playDownSound();
    return true;
  }
  if (_hasTarget) {
    MonsterBase* target = _targetCreep.get();
    const double dx = target ? target->_tmpPoint->x - _tmpPoint->x : 0;
    const double dy = target ? target->_tmpPoint->y - _tmpPoint->y : 0;
    const double d = dx * dx + dy * dy;
    const double r = range() * range();
    if (!target || target->health() <= 0 || (atFullHealth(*target) && _frameNumber % kKeepHealthyPatientFrames == 0)) {
      _hasTarget = _attacking = _atTarget = _hasPath = false;
      if (target && target->health() <= 0) _targetCreep = nullptr;
      findHealingTargets();
    } else if (!_attacking && _frameNumber % kIdleHealSearchEvery == 0) {
      findHealingTargets();
    } else if (d < r) {
      _atTarget = true;
    } else if (_attacking && d > r * kHealLetGo) {
      _attacking = _atTarget = false;
      _waypoints.assign(1, *target->_tmpPoint);
    }
  } else {
    _attacking = _atTarget = _hasPath = false;
    findHealingTargets();
  }

  MonsterBase* target = _targetCreep.get();
  if (!_atTarget) {
    _attacking = false;
  } else if (target) {
    if (attackCooldown <= 0) {
      attackCooldown += value::toInt32(attackDelay());
      if (wounded(target)) {
        _attacking = true;
        ITargetable* projectile = rangedAttack(target);
        attacked(target, damage(), projectile);
      } else {
        _attacking = false;
      }
    } else {
      --attackCooldown;
    }
  }
  return false;
}

// --- the decoy ---

bool CreepBase::tickBDecoy() {
  // At health 0 the creep is counted off its bunker but stays while the decoy holds it.
  if (health() <= 0) releaseHomeBunker();
  if (!isDecoy(SiegeWeapons::activeWeapon())) {
    _hasTarget = _atTarget = _attacking = _hasPath = false;
    findDefenseTargets();
  }
  return false;
}

// --- back into the bunker ---

bool CreepBase::tickBBunker() {
  if (health() <= 0) {
    releaseHomeBunker();
    return true;
  }
  // The search runs on every tick but one in 200, as the game has always done.
  if (_frameNumber % kBunkerSearchEvery != 0) findDefenseTargets();
  auto* home = dynamic_cast<Bunker*>(_homeBunker.get());
  if (!_atTarget || _behaviour != Behaviour::Bunker || !home) return false;
  if (MapRoomManager::instance().isInMapRoom3() && BASE::isMainYardOrAshdeepMainYard()) unlinkFromRoster();
  Bunker::lower(home->_monstersDispatched, _creatureID);
  if (home->_monstersDispatchedTotal > 0) --home->_monstersDispatchedTotal;
  // An Ashdeep creep at an Ashdeep yard's bunker waits there, lowering the counts on each tick.
  return !(m_bAshdeepCreep && BASE::isAshdeepMainYardOrOutpost());
}

// --- leaving the yard ---

bool CreepBase::tickBDeathRun() {
  if (health() <= 0) return true;
  if (!_atTarget) return false;
  switch (_behaviour.kind()) {
    case Behaviour::Juice: {
      if (isFlier(_movement)) {
        if (!_dying) {
          _dying = true;
          if (_graphicMC)
            tweenPictureY(*this, kJuiceSinkSeconds, _graphicMC->y() + _altitude, [this] { flyerJuice(); });
          else
            flyerJuice();
        }
        if (!juiceReady()) return false;
      }
      if (auto* juicer = dynamic_cast<BUILDING9*>(GLOBAL::_bJuicer().get()))
        juicer->Blend(std::ceil(_goo / kGooPerGoreBit), _creatureID, health() / maxHealth());
      break;
    }
    case Behaviour::Feed:
      GIBLETS::Create(*_tmpPoint, 0.8, 100, value::toInt32(_goo / kGooPerGoreBit), 36);
      break;
    case Behaviour::Retreat:
      if (MapRoomManager::instance().isInMapRoom3())
        if (const std::shared_ptr<Player>& attacker = GLOBAL::attackingPlayer())
          if (MonsterData* entry = attacker->monsterListByID(_creatureID)) entry->unlinkCreepFromData(this);
      break;
    default:
      break;
  }
  return true;
}

// --- housing and the pen ---

bool CreepBase::tickBPen() {
  if (health() <= 0) return true;
  if (_frameNumber > kPenSettleFrames && cosmeticRandom().range(0, kPenTurnChance) == 1 &&
      GLOBAL::_fps() > kPenSmoothFps) {
    _targetPosition = std::make_shared<Point>(HOUSING::PointInHouse(_targetCenter));
    _hasPath = true;
  }
  return false;
}

bool CreepBase::tickBHousing() {
  if (!_atTarget) return false;
  _behaviour = k_sBHVR_PEN;
  if (isFlier(_movement) && _graphicMC)
    tweenPictureY(*this, kPenLandingSeconds, _graphicMC->y() + _altitude, [this] { flyerLanded(); });
  const Point pen = HOUSING::PointInHouse(_targetCenter);
  if (_waypoints.empty())
    _waypoints.push_back(pen);
  else
    _waypoints.front() = pen;
  return false;
}

}  // namespace qf
