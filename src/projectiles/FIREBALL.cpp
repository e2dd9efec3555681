/*
 * Carries a single shot from launch to landing and settles what it does there. Tick re-aims at a
 * target that can still be found, moves the shot through fly, and hands over to land once fly
 * returns true. land tells the listeners first, then deals the damage, and ends by choosing a
 * further building or giving the shot back through FIREBALLS::Remove. Shots are pooled, so
 * resetForFlight and Setup must run before the launch values are filled in. Splash and
 * FindGlaiveTarget share scratch lists in FIREBALLS::state(), emptied before use.
 */
#include "projectiles/FIREBALL.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/BuildingClasses.hpp"
#include "pathing/Targeting.hpp"
#include "platform/clips/clip_library.hpp"
#include "platform/core/value.hpp"
#include "platform/fx/display_filters.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/events/ProjectileEvent.hpp"
#include "siege/weapons/Vacuum.hpp"

namespace qf {

namespace {

constexpr const char* kFireballArt = "FIREBALL_CLIP";
constexpr const char* kSpurtzSprite = "spurtz_projectile";  // SpurtzCannon.SPURTZ_PROJECTILE
constexpr double kBounceReach = 100;

bool isSpriteLook(std::string_view look) { return look == FIREBALL::TYPE_MISSILE || look == FIREBALL::TYPE_SPURTZ; }

// Kinds of building a bounce never lands on.
bool bounceSkipsClass(const std::string& cls) {
  static constexpr std::string_view kSkipped[] = {"wall", "mushroom", "decoration", "immovable", "enemy", "trap"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), cls) != std::end(kSkipped);
}

double distanceBetween(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

FIREBALL::FIREBALL() { _acceleration = 0.5; }

Point FIREBALL::buildingAimPoint(const BFOUNDATION& building) {
  const double half = building._footprint.empty() ? 0 : building._footprint.front().height / 2;
  return {building.x(), building.y() + half};
}

bool FIREBALL::isChampion(const MonsterBase& monster) {
  return !monster._creatureID.empty() && monster._creatureID.front() == 'G';
}

void FIREBALL::resetForFlight() {
  _frameNumber = 4;
  _glaves = 0;
  _previousTarget = nullptr;
  _targetBuilding = nullptr;
  _landingListener = nullptr;
  _targetCreep = nullptr;
  _xChange = _yChange = 0;
  hadCreepTarget_ = false;
  lastSpriteFrame_ = -1;
}

void FIREBALL::Setup(std::string_view look) {
  if (look.empty()) look = TYPE_FIREBALL;
  _type = std::string(look);
  // With DO_ROCKETS_ACCELERATE false each look gets 0.5, so Tick passes fly half of _maxSpeed: 10
  // for a speed of 20.
  _acceleration = DO_ROCKETS_ACCELERATE && isSpriteLook(look) ? 0.05 : 0.5;
  makePicture(look);
}

namespace {
bool glows(const DisplayObject& picture) {
  const auto effects = std::dynamic_pointer_cast<fx::DisplayEffects>(picture.renderHook());
  return effects && !effects->filters().empty();
}
}  // namespace

void FIREBALL::makePicture(std::string_view look) {
  // A pooled shot of the same look keeps its picture, set up as new; any other look drops it.
  if (_graphic && pictureLook_ == look) {
    _graphic->setRotation(0);
    _graphic->setScale(1);
    // A pooled magma shot keeps its glow between flights: set again only if it has none.
    if (look == TYPE_MAGMA && !glows(*_graphic))
      fx::setFilters(*_graphic, {fx::GlowFilter{.color = 0xFF9000, .blurX = 12, .blurY = 12, .strength = 6}});
    return;
  }
  if (_graphic && _graphic->parent()) _graphic->parent()->removeChild(_graphic);
  _graphic.reset();
  // Tick draws a sprite whenever _bitmapData is set, so a bitmap left over from a sprite look
  // would still be drawn for a clip look.
  _bitmapData.reset();
  canvas_.reset();
  pictureLook_ = std::string(look);
  if (isSpriteLook(look)) {
    _graphicName = look == TYPE_MISSILE ? std::string(ROCKET_GRAPHIC_NAME) : std::string(kSpurtzSprite);
    const SpriteData* sprite = SPRITES::GetSpriteDescriptor(_graphicName);
    const int w = sprite ? std::max(1, static_cast<int>(sprite->width())) : 1;
    const int h = sprite ? std::max(1, static_cast<int>(sprite->height())) : 1;
    _bitmapData = std::make_shared<BitmapData>(w, h, true, 0);
    canvas_ = std::make_shared<Bitmap>(_bitmapData);
    // Centres the bitmap on the clip's origin, so position and rotation apply to its middle: a 30
    // by 20 sprite sits at -15, -10.
    canvas_->setPosition(-w / 2.0, -h / 2.0);
    _graphic = std::make_shared<Clip>(1);
    _graphic->addChild(canvas_);
    return;
  }
  _graphicName.clear();
  _graphic = clips::ClipLibrary::shared().create<Clip>(kFireballArt);
  if (look == TYPE_MAGMA) fx::setFilters(*_graphic, {fx::GlowFilter{.color = 0xFF9000, .blurX = 12, .blurY = 12, .strength = 6}});
}

void FIREBALL::showFrame(int frame) {
  if (_graphic) _graphic->gotoAndStop(frame);
}

void FIREBALL::Tick() {
  ++_frameNumber;
  switch (_targetType) {
    case k_TARGET_CREEP: {
      const MonsterBase* monster = _targetCreep.monster();
      if (!monster) {
        // Launched without a monster: gone at once. One that left the yard since is met
        // as a dead one: the shot flies on to where it was last seen.
        if (!hadCreepTarget_) {
          FIREBALLS::Remove(_id);
          return;
        }
        break;
      }
      _targetPoint = {monster->x(), monster->y()};
      // A flyer is aimed at above its ground position: y 200 with altitude 60 gives 140.
      if (monster->_movement == Movement::Fly) _targetPoint.y -= monster->_altitude;
      break;
    }
    case k_TARGET_BUILDING:
      // When the handle no longer yields the building, _targetPoint keeps its last value and the
      // shot flies on to it.
      if (const BFOUNDATION* building = _targetBuilding.get()) _targetPoint = buildingAimPoint(*building);
      break;
    default:
      break;  // fixed points and the hose: the point given at launch
  }

  if (DO_ROCKETS_ACCELERATE && _type == TYPE_MISSILE) _acceleration += 0.025;
  if (!fly(_maxSpeed * _acceleration)) {
    drawAtPosition();
    if (_graphic && GLOBAL::_render() && _bitmapData) drawSprite();
    return;
  }
  land();
}

bool FIREBALL::land() {
  // Kept because listeners may remove the shot: looking this id up afterwards tells whether this
  // object is still the one in flight, and if not, land must leave it alone.
  const std::int32_t id = _id;
  if (BFOUNDATION* building = _landingListener.get()) {
    // Cleared before the call, so the building hears only the first landing of a bouncing shot,
    // whereas COLLIDED is dispatched again after a bounce.
    _landingListener = nullptr;
    if (auto* listener = dynamic_cast<IFireballLanding*>(building)) listener->collidedWithTarget(*this);
    if (FIREBALLS::_fireballs(id) != this) return false;
  }
  if (hasEventListener(COLLIDED)) {
    ProjectileEvent collided(COLLIDED, _targetCreep.get(), _targetBuilding.get());
    dispatchEvent(collided);
    // A listener may have removed the shot.
    if (FIREBALLS::_fireballs(id) != this) return false;
  }
  // Splash replaces the direct hit; a monster target then takes its damage there, if it is among
  // those found. A k_TARGET_POINT shot without splash matches no branch and acts only through its
  // listeners.
  if (_splash > 0) {
    Splash();
  } else if (_targetType == k_TARGET_CREEP) {
    MonsterBase* monster = _targetCreep.monster();
    if (!monster || monster->health() <= 0 || monster->dead()) {
      FIREBALLS::Remove(_id);
      return false;
    }
    hitTarget();
  } else if (_targetType == k_TARGET_BUILDING) {
    if (BFOUNDATION* building = _targetBuilding.get(); building && building->health() > 0) {
      // Sourced from the launch point, so the hit counts for loot and the attack log.
      launchSource_ = DummyTarget(_startPoint.x, _startPoint.y);
      building->modifyHealth(_damage, &launchSource_);
    }
  } else if (_targetType == k_TARGET_HOSE) {
    if (_targetCreep.isHose()) Vacuum::getHose()->modifyHealth(-_damage);
  }

  // The halving comes after the hit, so it counts for the next one: 100 damage with _glaves at 2
  // hits for 100, 50 and 25, as long as buildings are found.
  if (_glaves > 0) {
    --_glaves;
    FindGlaiveTarget();
    _damage /= 2;
  } else {
    _targetBuilding = nullptr;
  }
  // With a new building the shot stays filed, and the next Tick flies it on from where it landed.
  if (!_targetBuilding.get()) {
    FIREBALLS::Remove(_id);
    return false;
  }
  return true;
}

// Needs a living monster target, which land checks before calling, as the pointer is dereferenced
// untested.
void FIREBALL::hitTarget() {
  MonsterBase& monster = *_targetCreep.monster();
  double dealt = 0;
  if (_damage > 0) {
    dealt = monster.modifyHealth(-(monster._damageMult * _damage));
  } else {
    // Champions take a tenth of a heal, and the shot keeps the reduced figure.
    if (isChampion(monster)) _damage /= 10;
    // A heal is capped at the health missing: -30 damage on a monster at 90 of 100 restores 10.
    const double missing = std::max(0.0, monster.maxHealth() - monster.health());
    dealt = monster.modifyHealth(std::min(-_damage, missing));
  }
  ATTACK::Damage(_startPoint.x, _startPoint.y, dealt);
}

void FIREBALL::Splash() {
  const MonsterBase* target = _targetCreep.monster();
  const bool flies = target && target->_movement == Movement::Fly;
  TargetsInRange& found = FIREBALLS::state().found;
  found.clear();
  Targeting::getCreepsInRange(found, _splash, Point{_tmpX, _tmpY}, Targeting::getOldStyleTargets(flies ? 2 : 0));
  double total = 0;
  for (const TargetInRange& hit : found) {
    MonsterBase* monster = hit.monster.get();
    if (!monster) continue;
    // A healing splash leaves the yard's own monsters alone.
    if (monster->_friendly && _damage < 0) continue;
    const bool champion = isChampion(*monster);
    double amount;
    if (monster == target) {
      amount = _damage <= 0 && champion ? _damage / 10 : _damage;
    } else {
      // Falls off evenly from three quarters of the damage at the centre to nothing at the rim:
      // 100 damage, _splash 50 and distance 20 give 100 * 0.75 / 50 * 30 = 45. The division needs
      // _splash above zero, which land checks before calling.
      amount = value::toInt32(_damage * 0.75 / _splash * (_splash - hit.dist));
      if (amount <= 0 && champion) amount /= 10;
    }
    total += monster->modifyHealth(-amount);
  }
  found.clear();
  ATTACK::Damage(_startPoint.x, _startPoint.y, total);
}

void FIREBALL::FindGlaiveTarget() {
  BFOUNDATION* current = _targetBuilding.get();
  if (!current) return;
  std::vector<FIREBALLS::BounceCandidate>& candidates = FIREBALLS::state().bounceCandidates;
  candidates.clear();
  const Point at{_tmpX, _tmpY};
  auto gather = [&](auto instances, bool wallsOnly) {
    for (BFOUNDATION* b : instances) {
      if (!b || b == current || b->health() <= 0 || !b->isTargetable()) continue;
      if (!wallsOnly && (bounceSkipsClass(b->_class) || (b->_class == "tower" && b->isJard()))) continue;
      const double d = distanceBetween(buildingAimPoint(*b), at);
      if (d <= kBounceReach) candidates.push_back({b, d});
    }
  };
  gather(InstanceManager::getInstancesByClass<BFOUNDATION>(), false);
  // Walls are tried only when nothing else is in reach, and they bypass the class test, which
  // would reject them.
  if (candidates.empty()) gather(InstanceManager::getInstancesByClass<BWALL>(), true);
  // The nearest, the first of equals (the front of a stable sort by distance), found without
  // sorting; never straight back to the building hit just before.
  const auto nearer = [](const auto& a, const auto& b) { return a.distance < b.distance; };
  auto nearest = std::min_element(candidates.begin(), candidates.end(), nearer);
  if (nearest != candidates.end() && _previousTarget.is(nearest->building)) {
    candidates.erase(nearest);
    // The erase invalidates the iterator, so the search runs again. If the earlier building was
    // the only candidate this gives end() and the bouncing stops; walls are not tried at this
    // point.
    nearest = std::min_element(candidates.begin(), candidates.end(), nearer);
  }
  if (nearest == candidates.end()) {
    _targetBuilding = nullptr;
    return;
  }
  // Remembered before the switch: after a bounce from A to B, this keeps the shot from going
  // straight back to A, though a later bounce may return there.
  _previousTarget = current;
  _targetBuilding = nearest->building;
  _targetPoint = buildingAimPoint(*nearest->building);
  candidates.clear();
}

void FIREBALL::drawSprite() {
  // Degrees from the shot to its target, with y growing downwards: 0 points right, 90 straight
  // down.
  const double angle = std::atan2(_targetPoint.y - _tmpY, _targetPoint.x - _tmpX) * 180 / std::numbers::pi;
  lastSpriteFrame_ = SPRITES::GetSprite(_bitmapData.get(), _graphicName, "", angle, _frameNumber);
  if (canvas_) canvas_->setBitmapData(_bitmapData);
}

}  // namespace qf
