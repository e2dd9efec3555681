// The laser and the tesla. The tower base decides when and at whom; the laser starts a beam
// that sweeps across its target, the tesla charges and throws a burst of lightning bolts on
// the battle cadence.
#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/BuildingBrag.hpp"
#include "buildings/BuildingClasses.hpp"
#include "effects/EFFECTS.hpp"
#include "shell/BaseModes.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/weapons/Vacuum.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr double kLaserVolume = 0.8, kLaserJarredVolume = 0.4;
constexpr double kBeamFromBelow = 35, kBeamHeight = 60;
constexpr double kDegreesPerLaserFrame = 6.66;
constexpr double kBoltFromAbove = 50;
constexpr int kBoltEveryRuns = 4, kFrameWrap = 40, kFrameRestart = 4;

void shapeBeamTower(BTOWER& t, int type) {
  t._type = type;
  t._top = -30;
  t._footprint = {Rect{0, 0, 70, 70}};
  t._gridCost = squareGridCost(70);
}

// The turn callback of a laser's beam, reaching the tower through its handle.
void trackLaser(BFOUNDATION& tower, double angle) { static_cast<BUILDING23&>(tower).Track(angle); }

// The top of the town hall's clip: where a bolt at the vacuum's hose strikes.
Point townHallTop() {
  const BFOUNDATION* hall = GLOBAL::townHall();
  if (!hall || !hall->_mc) return {};
  return {hall->_mc->x(), hall->_mc->y() - hall->_mc->height()};
}

}  // namespace

// --- the laser ---

BUILDING23::BUILDING23() {
  shapeBeamTower(*this, TYPE);
  _spoutPoint = {0, 0};
  _spoutHeight = 30;
}

void BUILDING23::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  if (shotSoundAndJar("laser")) return;
  EFFECTS::Laser(x(), y() + kBeamFromBelow, target->x(), target->y(), kBeamHeight, shotDamage(), _splash,
                 LaserTrack{BuildingHandle(this), &trackLaser});
}

void BUILDING23::Track(double angle) {
  // The beam may report a little past a full turn; the strip has 54 frames for 0 to 359.
  double degrees = std::fmod(angle, 360);
  if (degrees < 0) degrees += 360;
  _animTick = std::min(value::toInt32(std::trunc(degrees / kDegreesPerLaserFrame)), kTurretFrames - 1);
  AnimFrame();
}

void BUILDING23::AnimFrame(bool) {
  ++_frameNumber;
  if (GLOBAL::_catchup()) return;
  if (_anims[0].strip) _anims[0].tick = _animTick;
  BFOUNDATION::AnimFrame(false);
}

void BUILDING23::Constructed() {
  BTOWER::Constructed();
  if (!inBuildMode() || !BASE::isMainYard()) return;
  showBuildingBrag(KEYS::Get("pop_laserbuilt_title"), KEYS::Get("pop_laserbuilt_body"),
                   value::Json::array({"build-lt", KEYS::Get("pop_laserbuilt_streamtitle"),
                                       KEYS::Get("pop_laserbuilt_streambody"), "build-lasertower.png"}));
}

// --- the tesla ---

BUILDING25::BUILDING25() { shapeBeamTower(*this, TYPE); }

void BUILDING25::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  _laserTarget = dynamic_cast<MonsterBase*>(target);
  if (_fireStage != kIdle) return;  // a burst is only retargeted, never restarted
  _fireStage = kCharging;
  SOUNDS::Play("lightningstart", isJard() ? kLaserJarredVolume : kLaserVolume);
}

void BUILDING25::endBurst() {
  _fireStage = kDischarging;
  SOUNDS::Play("lightningend");
}

void BUILDING25::bolt() {
  if (_hasTargets || _targetVacuum) {
    if (isJard()) {
      damageJar(damage(), overdriveFactor());
    } else if (MonsterBase* m = _laserTarget.get()) {
      const double altitude = (m->defenseFlags() & Targeting::k_TARGETS_FLYING) ? m->_altitude : 0;
      EFFECTS::Lightning(x(), y() - kBoltFromAbove, m->x(), m->y() - altitude);
      m->modifyHealth(-shotDamage(), this);
    } else if (_targetVacuum && canShootVacuumHose()) {
      const Point top = townHallTop();
      EFFECTS::Lightning(x(), y() - kBoltFromAbove, top.x, top.y);
      if (VacuumHose* hose = Vacuum::getHose()) hose->modifyHealth(-shotDamage(), this);
    }
  }
  SOUNDS::Play("lightningfire", isJard() ? kLaserJarredVolume : kLaserVolume);
  ++_shotsFired;
  if (_shotsFired >= _rate) {
    endBurst();
    return;
  }
  // A fallen target keeps taking the bolts until the base's next shot names another; the
  // search only tells whether anyone is left to name.
  const auto searchOn = [this] {
    _hasTargets = false;
    FindTargets(1, _priority);
    if (!_hasTargets) endBurst();
  };
  if (_targetVacuum) {
    if (canShootVacuumHose()) return;
    _targetVacuum = false;
    searchOn();
    return;
  }
  const MonsterBase* m = _laserTarget.get();
  if (m && m->health() > 0 && m->isTargetable()) return;
  if (canShootVacuumHose()) {
    _targetVacuum = true;
    return;
  }
  searchOn();
}

void BUILDING25::CadenceTick() {
  if (++_frameNumber == kFrameWrap) _frameNumber = kFrameRestart;
  switch (_fireStage) {
    case kCharging:
      if (++_animTick >= kChargedFrame) {
        _fireStage = kBursting;
        _shotsFired = 0;
      }
      break;
    case kBursting:
      if (health() <= 0) {
        _fireStage = kDischarging;
        break;
      }
      if (++_animTick >= kBurstLoopEnd) _animTick = kChargedFrame;
      if (_frameNumber % kBoltEveryRuns == 0) bolt();
      break;
    case kDischarging:
      if (_frameNumber % 2 == 0 && ++_animTick >= kDischargedFrame) {
        _animTick = 0;
        _fireStage = kIdle;
      }
      break;
    default:
      break;
  }
  if (_animTick > 0) AnimFrame();
}

void BUILDING25::AnimFrame(bool) {
  if (GLOBAL::_catchup()) return;
  if (_anims[0].strip) _anims[0].tick = std::min(_animTick, std::max(_anims[0].frames - 1, 0));
  BFOUNDATION::AnimFrame(false);
}

void BUILDING25::Description() {
  BTOWER::Description();
  const int level = static_cast<int>(_lvl.Get());
  _upgradeDescription = increaseLines(level);
  const auto [now, next] = levelAndNextRows(level);
  if (!now) return;
  const int boltsNow = value::toInt32(now->rate.value_or(0)), boltsNext = value::toInt32(next->rate.value_or(0));
  if (boltsNext > boltsNow)
    _upgradeDescription += KEYS::Get("building_sfpcincrease", value::Json{{"v1", boltsNow}, {"v2", boltsNext}}) + "<br>";
}

}  // namespace qf
