// The spurtz cannons: the barrel's slow sweep over the targets, the volleys of blobs along it,
// each blob's landing (area damage and perhaps a released spurtz) and the cull of old spurtz.
#include "buildings/SpurtzCannon.hpp"

#include <cmath>

#include "buildings/BuildingClasses.hpp"
#include "catalogue/building_props.hpp"
#include "monsters/CREATURES.hpp"
#include "monsters/CreepBase.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/SOUNDS.hpp"

namespace qf {

namespace {

// The two factors are rounded inverses of each other. Angles are kept in degrees throughout and go
// back to radians only in shoot().
constexpr double kBarrelDegreesPerRadian = 57.2957795, kBarrelRadiansPerDegree = 0.0174532925;
constexpr double kBarrelFrameDegrees = 11.25;
// The blob's picture when the sprite table lacks it.
constexpr double kBlobWidth = 34, kBlobHeight = 27;
// The scatter is a share of the range on each axis: a target 200 away is missed by up to 40 in x
// and 40 in y.
constexpr double kAimScatter = 0.2;
constexpr double kBlobScaleLow = 0.4, kBlobScaleHigh = 1;

}  // namespace

// BlackSpurtzCannon passes its own type through here, so both cannons share this setup and differ
// in the stats found for their type.
SpurtzCannon::SpurtzCannon(int type) {
  _type = type == 0 ? TYPE : type;
  _animRandomStart = false;
  _top = -32;
  _footprint = {Rect{0, 0, 70, 70}};
  _gridCost = squareGridCost(70);
  _maxTargets = 10;
  SPRITES::SetupSprite(SPURTZ_PROJECTILE);
  setBuildInstant(0);
}

// Width and height are scaled, added and cut to a whole number. With the fallback picture of 34 by
// 27, scale 1 gives 61 and scale 0.4 gives 24 (from 24.4).
int SpurtzCannon::blobRadius(double scale) {
  const SpriteData* sprite = SPRITES::GetSpriteDescriptor(SPURTZ_PROJECTILE);
  const double w = sprite ? sprite->width() : kBlobWidth, h = sprite ? sprite->height() : kBlobHeight;
  return value::toInt32(std::trunc(w * scale + h * scale));
}

// The angle points from the target back to the tower, so a target straight to the right reads 180
// and one to the left reads 0. shoot() and renderRotation() both add 180 for this reason; changing
// the direction here means changing them too.
double SpurtzCannon::angleFrom(const IAttackable& target) const {
  return std::atan2(y() + 32 - target.y(), x() - target.x()) * kBarrelDegreesPerRadian;
}

void SpurtzCannon::Fire(IAttackable* target) {
  BTOWER::Fire(target);
  // Each call searches anew, so the base's walk over its targets ends aimed at the last.
  FindTargets(_maxTargets, _priority);
  // A new volley starts at zero shots, so TickAttack holds fire again until the barrel is near its
  // target.
  _shotsFired = 0;
  _targetCreepIndex = 0;
  if (const MonsterBase* aim = _target.get()) _angleToTarget = angleFrom(*aim);
}

// Each step may pick the next target, turns the barrel by one degree and then perhaps shoots. A
// turn from 170 to -170 takes the long way, 340 steps, since the sign of the plain difference
// decides the direction.
void SpurtzCannon::TickAttack() {
  BTOWER::TickAttack();
  const std::int64_t level = _lvl.Get();
  if (level < 1) return;
  const auto* rows = _buildingProps && _buildingProps->stats ? &*_buildingProps->stats : nullptr;
  // Level 1 reads row 0, and a level past the table uses the last row. Without rows the volley
  // size is 0 and no blob leaves.
  const std::size_t row = static_cast<std::size_t>(level - 1);
  _shotsPerFire = rows && !rows->empty()
                      ? static_cast<unsigned>(value::toInt32((*rows)[std::min(row, rows->size() - 1)].shots.value_or(0)))
                      : 0;

  // The sweep lasts only while the first monster of the list lives, whichever one the barrel is
  // following.
  const MonsterBase* first = _targetCreeps.empty() ? nullptr : _targetCreeps.front().creep.get();
  if (!first || first->health() <= 0) {
    _target = nullptr;
    return;
  }
  // Within 2 degrees of the target the aim passes to the next in the list, wrapping to the first.
  // If that monster is gone, the old angle stays and the step ends below, so the next step moves
  // on once more.
  if (std::abs(_barrelRotation - _angleToTarget) < _ANGLE_THRESHOLD_TO_SWITCH_TARGETS && _targetCreeps.size() > 1) {
    _targetCreepIndex = (_targetCreepIndex + 1) % static_cast<int>(_targetCreeps.size());
    _target = _targetCreeps[static_cast<std::size_t>(_targetCreepIndex)].creep;
    if (const MonsterBase* next = _target.get()) _angleToTarget = angleFrom(*next);
  }
  if (!_target.get()) return;
  // The direct way within (-180, 180]: never across the seam, trembling once on target.
  _barrelRotation += _angleToTarget - _barrelRotation > 0 ? _barrelRotationSpeed : -_barrelRotationSpeed;
  renderRotation();
  const bool aimed = std::abs(_angleToTarget - _barrelRotation) < _ANGLE_THRESHOLD_TO_START_SHOOTING;
  // Being within 20 degrees matters for the first shot only. Once a volley has begun it goes on
  // every fifth fire tick while the barrel swings to other targets, which spreads the blobs along
  // the sweep.
  if (_fireTick % kShotEvery == 0 && _shotsFired < _shotsPerFire && (aimed || _shotsFired > 0)) shoot();
}

void SpurtzCannon::shoot() {
  // The sound draws from the cosmetic stream, so it does not shift the simulation's draws.
  SOUNDS::Play(cosmeticRandom().nextDouble() > 0.5 ? "magma2" : "magma1");
  if (isJard()) {
    // Not counted: a jarred cannon hits its jar on every firing step.
    damageJar(damage(), overdriveFactor());
    return;
  }
  const MonsterBase* target = _target.get();
  if (!target) return;
  // Only the distance comes from the target; the direction is the barrel's. A barrel at 180 turns
  // into 360 degrees and shoots to the right, so a blob fired during the swing lands beside the
  // target.
  const double r = std::hypot(target->x() - _position.x, target->y() - _position.y);
  const double a = (_barrelRotation + 180) * kBarrelRadiansPerDegree;
  Random& sim = simulationRandom();
  Point aim{x() + std::cos(a) * r, y() + std::sin(a) * r};
  aim.x += sim.rangeReal(-kAimScatter * r, kAimScatter * r);
  aim.y += sim.rangeReal(-kAimScatter * r, kAimScatter * r);
  FIREBALL* blob = FIREBALLS::Spawn2(muzzle(), aim, nullptr, _speed, shotDamage(), _splash, _projectileType,
                                     FIREBALL::k_TARGET_POINT, this);
  // A blob that could not be spawned is not counted, so the volley may try again at its next
  // firing step.
  if (!blob) return;
  _projectile = blob->_id;
  // This is what brings the landing back to collidedWithTarget().
  blob->_landingListener = this;
  ++_shotsFired;
  // The scale sets the blob's damage radius, so it comes from the simulation stream.
  const double scale = sim.rangeReal(kBlobScaleLow, kBlobScaleHigh);
  if (blob->_graphic) blob->_graphic->setScale(scale);
}

// The scale set in shoot() is read back from the graphic, 1 without one, and sizes both the damage
// radius and the released spurtz.
void SpurtzCannon::collidedWithTarget(FIREBALL& blob) {
  const double scale = blob._graphic ? blob._graphic->scaleX() : 1;
  const Point landed{blob._tmpX, blob._tmpY};
  const double facing =
      std::atan2(blob._startPoint.x - blob._targetPoint.x, blob._startPoint.y - blob._targetPoint.y) * kBarrelDegreesPerRadian;
  const int radius = blobRadius(scale);
  Targeting::getCreepsInRange(splashed_, radius, landed, Targeting::getOldStyleTargets(0));
  Targeting::DealLinearAEDamage(landed, radius, blob._damage, splashed_);
  splashed_.clear();
  // The draw is made on every landing, whether or not anything was hit, and about half of them
  // release a spurtz.
  if (!(simulationRandom().nextDouble() > _chanceToSpawnSpurtz)) return;
  MonsterBase* spurtz = CREATURES::Spawn("IC1", MAP::_BUILDINGTOPS(), "defend", landed, facing);
  if (!spurtz) return;
  spurtz->isDisposable = true;
  if (auto* creep = dynamic_cast<CreepBase*>(spurtz)) creep->findDefenseTargets();
  if (spurtz->_graphicMC) spurtz->_graphicMC->setScale(scale);
  _spurts.push_back(spurtz);
}

void SpurtzCannon::CadenceTick() {
  BTOWER::CadenceTick();
  // Walking backwards keeps the remaining indices right when an entry is erased.
  for (std::size_t i = _spurts.size(); i-- > 0;) {
    MonsterBase* spurtz = _spurts[i].get();
    // Past its life a spurtz without a target dies at once. One still fighting has about one
    // chance in ten on each run, and only then is a number drawn.
    if (spurtz && spurtz->_frameNumber > kSpurtzLife &&
        (!spurtz->_targetCreep.get() || simulationRandom().nextDouble() > kCullChance))
      spurtz->setHealth(0);
    if (!spurtz || spurtz->health() <= 0) _spurts.erase(_spurts.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SpurtzCannon::renderRotation() {
  _animTick = value::toInt32(std::trunc((_barrelRotation + 180) / kBarrelFrameDegrees));
  // The strip has fewer frames than the half-turns give at the seam: wrap there.
  const int frames = _anims[0].frames;
  // The wrapped number is for drawing only; the unwrapped one is put back afterwards. An angle of
  // 0 gives frame 16 and 180 gives 32, which a strip of 32 frames would draw as 0.
  const int kept = _animTick;
  if (frames > 0) _animTick %= frames;
  drawTurretFrame();
  _animTick = kept;
  ++_frameNumber;
}

void SpurtzCannon::setupImage(std::uint32_t slot, const std::string& state, const SpritePtr& holder,
                              const catalogue::PictureSet& entry, const std::string& imageSet,
                              const BitmapDataPtr& image, double depth) {
  // The base must set the picture first; the redraw then shows it at the barrel's present angle.
  BTOWER::setupImage(slot, state, holder, entry, imageSet, image, depth);
  renderRotation();
}

}  // namespace qf
