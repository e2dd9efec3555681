/*
 * Runs a champion that counts its melee strikes and, after enough of them, holds back its normal
 * ticks for a stomp that ends in an area hit. Both ticks ask doQuakeCheck() first and go on to
 * ChampionBase only when it returns false. _attackNum links the two sides: the damage methods
 * raise it and the quake sets it back to zero. Shots at fliers leave the count alone and set their
 * target burning later, through a landing event.
 */
#include "monsters/champions/Vavevi.hpp"

#include <cmath>

#include "buildings/BFOUNDATION.hpp"
#include "pathing/KeptSort.hpp"
#include "pathing/PATHING.hpp"
#include "pathing/Targeting.hpp"
#include "platform/core/random.hpp"
#include "platform/core/value.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/display_filters.hpp"
#include "platform/fx/filters.hpp"
#include "platform/fx/tween.hpp"
#include "projectiles/FIREBALL.hpp"
#include "projectiles/FIREBALLS.hpp"
#include "rendering/MAP.hpp"
#include "rendering/RasterData.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/StepClock.hpp"
#include "shell/events/ProjectileEvent.hpp"
#include "monsters/components/statusEffects/CStatusEffect.hpp"

namespace qf {

namespace {

constexpr double kVaveviSearchRange = 800;
constexpr double kMagmaSpeed = 8;
constexpr double kMagmaLaunchHeight = 50;
constexpr double kQuakeReach = 2.5, kQuakeFullReach = 1.5;
constexpr int kQuakeRingsInnerSize = 20;
constexpr double kQuakeVolume = 0.4;

double vaveviSpan(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Vavevi::Vavevi(const ChampionArgs& args) : ChampionBase(args) {
  _attackNum = 0;
  _quaking = false;
  attackDelayProperty->setValue(attackDelayFor(args.level));
}

// Levels 3 to 6 get 80 and all others 72, so level 7 is back at the delay of level 2.
double Vavevi::attackDelayFor(int level) { return level >= 3 && level <= 6 ? 80 : 72; }

// Both conditions must hold: at power level 3 the champion shoots fireballs from level 4 but
// stomps only from level 5.
bool Vavevi::hasFireballPower() const { return _powerLevel.Get() >= VAVEVI_POWER_FIREBALL && _level.Get() > 3; }
bool Vavevi::hasStompPower() const { return _powerLevel.Get() >= VAVEVI_POWER_STOMP && _level.Get() > 4; }

void Vavevi::changeMode() {
  ChampionBase::changeMode();
  // A stomp cut short lands nothing; the strikes towards the next one still count.
  _quaking = false;
}

bool Vavevi::tickBAttack() {
  // The health test comes first so that a stomp under way cannot keep a beaten champion from its
  // base tick.
  if (health() > 0 && doQuakeCheck()) return false;
  return ChampionBase::tickBAttack();
}

bool Vavevi::tickBDefend() {
  if (health() > 0 && doQuakeCheck()) return false;
  return ChampionBase::tickBDefend();
}

void Vavevi::strike(MonsterBase& monster) {
  // A monster is hurt by a negative change of health, while a building's modifyHealth is given the
  // positive amount; the signs must not be mixed up.
  monster.modifyHealth(-damage(), this);
  addFlameDOT(monster);
}

void Vavevi::doAttackDamage() {
  MonsterBase* m = _targetCreep.get();
  if (m && isFlier(m->_movement) && hasFireballPower()) {
    if (m->health() > 0) shootFireball(*m);
    return;
  }
  // This counts even when no target is left and the call only looks for a new one. A flier met
  // without the fireball power also gets here and is struck like any other monster.
  ++_attackNum;
  if (m) {
    strike(*m);
  } else if (BFOUNDATION* b = _targetBuilding.get()) {
    b->modifyHealth(damage(), this);
  } else {
    findTarget(_targetGroup);
  }
}

void Vavevi::doDefenseDamage() {
  MonsterBase* m = _targetCreep.get();
  if (!m) return;
  if (hasFireballPower() && isFlier(m->_movement)) {
    shootFireball(*m);
    return;
  }
  ++_attackNum;
  strike(*m);
}

FIREBALL* Vavevi::shootFireball(MonsterBase& target) {
  const Point from{_tmpPoint->x, _tmpPoint->y - kMagmaLaunchHeight};
  const Point to = *target._tmpPoint;
  // The shot starts a fifth of the way to the target: from (0, -50) towards (100, 50) it appears
  // at (20, -30).
  const Point launch{from.x + (to.x - from.x) / 5, from.y + (to.y - from.y) / 5};
  FIREBALL* shot = FIREBALLS::Spawn2(launch, to, &target, kMagmaSpeed, value::toInt32(damage() / 4), 0,
                                     FIREBALLS::TYPE_MAGMA, FIREBALL::k_TARGET_CREEP, this);
  if (!shot) return nullptr;
  // The listener must remove itself, but its handle exists only once listen() has returned, so
  // both sides share one handle on the heap.
  auto subscription = std::make_shared<ListenerHandle>();
  *subscription = shot->listen<ProjectileEvent>(
      FIREBALL::COLLIDED,
      [this, subscription](const ProjectileEvent& e) {
        subscription->remove();
        addFlameDOTEvent(e);
      },
      &shotListeners_);
  return shot;
}

void Vavevi::addFlameDOTEvent(const ProjectileEvent& event) {
  if (auto* monster = dynamic_cast<MonsterBase*>(event.m_targetCreep)) addFlameDOT(*monster);
}

bool Vavevi::addFlameDOT(MonsterBase& monster) {
  // The burn is a tenth of the full damage, also after a fireball, which itself carries only a
  // quarter: damage 400 gives a shot of 100 and a burn of 40.
  monster.addStatusEffect(std::make_shared<FlameEffect>(&monster, damage() / 10));
  return true;
}

void Vavevi::getTargetCreeps() {
  TargetsInRange found;
  const std::int32_t flags = Targeting::getOldStyleTargets(hasFireballPower() ? 1 : 0);
  Targeting::getCreepsInRange(found, kVaveviSearchRange, *_tmpPoint, flags, this);
  // Nearest first; the stable sort keeps monsters at equal distance in the order they were found.
  keptStableSort(found, [](const TargetInRange& a, const TargetInRange& b) { return a.dist < b.dist; });
  _targetCreeps.clear();
  for (const TargetInRange& t : found) _targetCreeps.push_back(t.monster);
}

bool Vavevi::canShootCreep() const {
  const MonsterBase* m = _targetCreep.get();
  if (!m) return false;
  if (isFlier(m->_movement) && !hasFireballPower()) return false;
  const Point& from = *_tmpPoint;
  const Point& to = *m->_tmpPoint;
  if (vaveviSpan(from, to) > range()) return false;
  return PATHING::LineOfSight(std::trunc(from.x), std::trunc(from.y), std::trunc(to.x), std::trunc(to.y));
}

void Vavevi::getNextSprite() {
  ChampionBase::getNextSprite();
  if (!_quaking || !_graphic || _spriteID.empty()) return;
  // Drawn after the base sprite, so the stomp picture replaces it for as long as _quaking holds.
  SPRITES::GetSprite(_graphic.get(), _spriteID, "stomp", m_rotation - 45, _frameNumber);
}

bool Vavevi::doQuakeCheck() {
  if (_creatureID != "G4") return false;
  if (_quaking) {
    // The stomp's frame, (steps / 8) mod 10 + 20, is whole only on every eighth step.
    if (_frameNumber % kStompStepsPerFrame == 0) {
      // Step 48 gives 48 / 8 = 6, so frame 26 and the quake; step 72 gives frame 29 and the end.
      // Without the test for whole frames the quake would land on each step from 48 to 55.
      const int frame = (_frameNumber / kStompStepsPerFrame) % 10 + kStompFirstFrame;
      if (frame == kQuakeFrame) {
        // The count restarts at the quake and not at the stomp's start, so a stomp cut short
        // before this can begin again without new strikes.
        _attackNum = 0;
        SOUNDS::Play("quake", kQuakeVolume);
        quake(value::toInt32(damage()));
      } else if (frame == kStompLastFrame) {
        // The function then returns false, so the base tick already runs in this same step.
        _quaking = false;
      }
    }
    return _quaking;
  }
  if (attackCooldown <= 0 && hasStompPower() && _attackNum >= kStrikesBeforeStomp) {
    _quaking = true;
    // The stomp reads its clock from _frameNumber, so it must start at zero for the quake to fall
    // on its step.
    _frameNumber = 0;
  }
  return _quaking;
}

void Vavevi::quake(std::int32_t damage) {
  const Point centre{x(), y()};
  std::int32_t flags = Targeting::getEnemyFlag(*this) | Targeting::k_TARGETS_GROUND | Targeting::k_TARGETS_INVISIBLE;
  // Only a champion that is not friendly hurts buildings with its quake.
  if (!_friendly) flags |= Targeting::k_TARGETS_BUILDINGS;
  const double radius = kQuakeReach * range();
  TargetsInRange found;
  Targeting::getTargetsInRange(found, radius, centre, flags);
  std::erase_if(found, [](const TargetInRange& r) {
    // Entries without a monster, such as buildings, have a null pointer here and stay in the list.
    const MonsterBase* m = r.monster.get();
    return m && isFlier(m->_movement);
  });
  // With a range of 40 the quake reaches 100, and 60 is passed as the inner distance.
  Targeting::DealLinearAEDamage(centre, radius, damage, found, kQuakeFullReach * range());
  G4QuakeGraphic::Spawn(centre, kQuakeRingsInnerSize, value::toInt32(std::trunc(radius)));
}

void Vavevi::clear() {
  // The listeners hold a raw pointer to this champion, so they are dropped before the base clears
  // the rest.
  shotListeners_.clear();
  ChampionBase::clear();
}

// --- the quake's rings ---

void G4QuakeGraphic::Spawn(Point at, int innerSize, int radius) {
  constexpr std::uint32_t kOrange = 0xFF9900;
  auto holder = std::make_shared<Sprite>();
  auto rings = std::make_shared<Shape>();
  Graphics& g = rings->graphics();
  g.lineStyle(1, kOrange, 1);
  // The outermost ellipse is 40 wide and 20 high. For a radius of 100 and an inner size of 20 the
  // scale is 5, and it grows to 200 by 100.
  for (const double w : {40.0, 32.0, 24.0}) g.drawEllipse(-w / 2, -w / 4, w, w / 2);
  fx::GlowFilter glow;
  glow.color = kOrange;
  glow.strength = cosmeticRandom().rangeReal(5, 10);
  fx::effectsOf(*rings).setFilters({glow});
  holder->addChild(rings);

  auto pt = std::make_shared<Point>(at.x - MAP::kOffsetX, at.y - MAP::kOffsetY);
  RasterDataPtr entry = RasterData::create(std::static_pointer_cast<DisplayObject>(holder), pt, MAP::DEPTH_SHADOW + 1);

  // Out to twice the radius wide and the radius high: the inner size is the rings' half height.
  const double scale = innerSize > 0 ? static_cast<double>(radius) / innerSize : 1;
  fx::TweenOptions options;
  options.overwrite = fx::Overwrite::None;
  // The callback's shared pointers keep the holder and its position alive until the tween ends and
  // the renderer entry is cleared.
  options.onComplete = [entry, holder, pt] { entry->clear(); };
  StepClock::tweener().to(rings, kSeconds,
                          {fx::prop(rings, "scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX, scale),
                           fx::prop(rings, "scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY, scale),
                           fx::prop(rings, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0.0)},
                          options);
}

}  // namespace qf
