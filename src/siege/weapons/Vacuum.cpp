/*
 * Lowers a hose onto the yard's main building and drains its resources for as long as the hose has
 * health. Vacuum owns the VacuumHose and shares a raw pointer to it through hoseState(); cadence
 * drives tick, which turns elapsed battle steps into an amount that VacuumLoot takes from the yard
 * and credits to the attack. A destroyed target or a hose without health ends the weapon from
 * inside tick, so onDeactivation parks the hose in retired_ instead of destroying it while its own
 * method is still running.
 */
#include "siege/weapons/Vacuum.hpp"

#include <cmath>
#include <string_view>
#include <utility>

#include "ai/ATTACK.hpp"
#include "buildings/BFOUNDATION.hpp"
#include "buildings/LootHandover.hpp"
#include "effects/ParticleText.hpp"
#include "buildings/BRESOURCE.hpp"
#include "monsters/MonsterBase.hpp"
#include "rendering/MAP.hpp"
#include "rendering/SPRITES.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/StepClock.hpp"
#include "siege/SiegeWeapons.hpp"
#include "ui/UI2.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

constexpr const char* kHoseStartSound = "othersounds/vacuumstart.mp3";
constexpr const char* kHoseLoopSound = "othersounds/vacuumloop.mp3";
constexpr const char* kHoseOffSound = "othersounds/vacuumloopoff.mp3";
constexpr int kHoseLoopCount = 100;
constexpr int kHoseBarRows = 11;
constexpr int kHoseBarWidth = 17, kHoseBarHeight = 5;

// Counted in battle steps, not wall time, so the loot follows the fight and not the frame rate.
double stepClockMs() { return static_cast<double>(StepClock::steps()) * StepClock::kStepMs; }

// Whole loot of t battle-step milliseconds at `rate` a second.
double lootFor(double ms, double rate) { return std::trunc(ms * rate / 1000); }

}  // namespace

// --- the hose ---

VacuumHose::VacuumHose(BFOUNDATION* target, int health, int lootRate) : _target(target) {
  SPRITES::SetupSprite(kEndSprite);
  SPRITES::SetupSprite(kPipeSprite);
  ApplyVacuum(health, lootRate);
}

VacuumHose::~VacuumHose() = default;

double VacuumHose::x() const { return _vacuum ? _vacuum->x() : 0; }
double VacuumHose::y() const { return _vacuum ? _vacuum->y() : 0; }

// Adds the delta as it is, negative for damage, and ends nothing itself: the next tick finds the
// health used up and deactivates the weapon.
double VacuumHose::modifyHealth(double delta, ITargetable*) {
  _vacuumHealth.Add(delta);
  return delta;
}

void VacuumHose::ApplyVacuum(int health, int rate) {
  _vacuum = std::make_shared<Sprite>();
  _vacuumPipeSource = std::make_shared<BitmapData>(PIPE_WIDTH, PIPE_HEIGHT, true, 0);
  _vacuumEndSource = std::make_shared<BitmapData>(END_WIDTH, END_HEIGHT, true, 0);
  auto nozzle = std::make_shared<Bitmap>(_vacuumEndSource);
  // Puts the sprite's origin at the bottom middle of the nozzle, so the hose's x and y are its
  // tip.
  nozzle->setPosition(-END_WIDTH / 2.0, -END_HEIGHT);
  _vacuum->addChild(nozzle);
  if (const SpritePtr& layer = MAP::_EFFECTSTOP()) layer->addChild(_vacuum);

  _vacuumSound = SOUNDS::Play(kHoseStartSound, 0.8);
  loopStarted_ = false;
  stackPipe();

  _totalPossibleLoot = kNoCap;
  BFOUNDATION* target = _target.get();
  // Only this class gets a cap. It is worked out once, from the four resources held at this
  // moment, and does not follow later changes.
  if (target && std::string_view(target->registryClass().name) == "ResourceOutpost") {
    double held = 0;
    for (int r = 1; r <= 4; ++r) held += static_cast<double>(BASE::_resources().get(r));
    _totalPossibleLoot = value::toUint32(std::trunc(held * MR3_MAX_LOOT_MULTIPLIER));
  }
  _amountLooted = 0;
  _vacuumLootRate.Set(rate);
  _vacuumMaxHealth = health;
  _vacuumHealth.Set(health);
  // Both times start equal, so the first tick pays only for the steps since the hose was attached.
  _vacuumStartTime = _vacuumCurrTime = stepClockMs();
  _vacuumHealthBar = MonsterBase::healthBarSheet();

  // Down from 400 above onto the building's spout, on the battle clock: towers aim at it.
  if (target) {
    _vacuum->setPosition(target->x(), target->y() - kRiseHeight);
    _vacuum->setAlpha(0);
    fx::TweenOptions down;
    down.ease = fx::ease::expoOut;
    StepClock::tweener().to(_vacuum, kMoveSeconds,
                            {fx::prop(_vacuum, "y", &DisplayObject::y, &DisplayObject::setY,
                                      target->y() + target->_spoutPoint.y - 50),
                             fx::prop(_vacuum, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 1)},
                            std::move(down));
  }
}

// Pipe segments 97 apart above the nozzle, until the last one reaches the top of the map.
void VacuumHose::stackPipe() {
  const double top = -static_cast<double>(GLOBAL::_mapHeight());
  for (double segmentY = -149;; segmentY -= PIPE_HEIGHT) {
    // All segments share one bitmap, so drawing a single frame into it in tick animates the whole
    // pipe. The test comes after adding: with a map height of 300 the segments sit at -149, -246
    // and -343.
    auto segment = std::make_shared<Bitmap>(_vacuumPipeSource);
    segment->setPosition(-PIPE_WIDTH / 2.0, segmentY);
    _vacuum->addChild(segment);
    if (segmentY <= top) break;
  }
}

void VacuumHose::playLoopWhenStarted() {
  // Waits for the start sound to finish, or goes straight on if there is no channel. loopStarted_
  // lets the loop begin only once per hose.
  if (loopStarted_ || (_vacuumSound && _vacuumSound.playing())) return;
  loopStarted_ = true;
  _vacuumSound = SOUNDS::Play(kHoseLoopSound, 0.8, 0, kHoseLoopCount);
}

void VacuumHose::tick(std::int32_t) {
  BFOUNDATION* target = _target.get();
  if (!target || target->_destroyed) {
    // The ending drops this hose: nothing of it is touched after.
    SiegeWeapons::deactivateWeapon();
    if (const UI_TOP_Ptr& top = UI2::_top()) top->validateSiegeWeapon();
    return;
  }
  // RemoveVacuum has already let the sprite go: nothing is left to animate or to loot with.
  if (!_vacuum) return;
  playLoopWhenStarted();
  // At the cap the animation stands still, but the hose stays until its health or its target is
  // gone.
  if (!hasMaxedAmountToLoot()) {
    ++_vacuumFrame;
    SPRITES::GetFrameById(_vacuumEndSource.get(), kEndSprite, _vacuumFrame % END_NUM_FRAMES);
    SPRITES::GetFrameById(_vacuumPipeSource.get(), kPipeSprite, _vacuumFrame % PIPE_NUM_FRAMES);
  }
  if (_vacuumHealth.Get() > 0) {
    const double rate = static_cast<double>(_vacuumLootRate.Get());
    // Taking the difference of two truncated totals carries fractions over. At rate 50 and 30 ms
    // between runs the totals are 1 and then 3, so the runs pay 1 and 2; truncating each run alone
    // would pay 1 and 1 and lose the rest.
    const double before = lootFor(_vacuumCurrTime - _vacuumStartTime, rate);
    _vacuumCurrTime = stepClockMs();
    const double after = lootFor(_vacuumCurrTime - _vacuumStartTime, rate);
    VacuumLoot(static_cast<std::int64_t>(after - before));
  } else {
    SiegeWeapons::deactivateWeapon();
  }
}

void VacuumHose::VacuumLoot(std::int64_t amount) {
  BFOUNDATION* target = _target.get();
  if (!hasMaxedAmountToLoot() && target) {
    if (const int kind = harvest::pickHeldResource(); kind != 0) {
      const double has = static_cast<double>(BASE::_resources().get(kind));
      // What the kind lacks of this run's amount is not carried over to the next.
      const double take = has >= static_cast<double>(amount) ? static_cast<double>(amount) : has;
      // The yard loses the full take even where the attacker is credited less. In "wmattack" a
      // take of 12 credits 2, and a take of 4 credits 0, so no loot is reported for it.
      harvest::takeFromYard(kind, take);
      const double credited = GLOBAL::mode() == "wmattack" ? std::trunc(take / 5) : take;
      if (credited > 0)
        ATTACK::Loot(kind, static_cast<std::int64_t>(credited), target->x(), target->y(), 0, target, true);
      // The cap is measured against what was credited, not what the yard lost.
      _amountLooted = value::toUint32(static_cast<double>(_amountLooted) + credited);
    }
  }
  const double health = static_cast<double>(_vacuumHealth.Get());
  // Drawn only for a damaged hose, and after tick has put the new frame into the same bitmap,
  // which would otherwise cover the bar.
  if (health < _vacuumMaxHealth && health > 0 && _vacuumHealthBar && _vacuumEndSource) {
    // Lower health picks a later row: at 500 of 1000, 11 * 0.5 is cut to 5, giving row 6, which
    // starts 30 pixels down the sheet.
    const int row = kHoseBarRows - value::toInt32(std::trunc(kHoseBarRows / static_cast<double>(_vacuumMaxHealth) * health));
    _vacuumEndSource->copyPixels(*_vacuumHealthBar, IntRect{0, kHoseBarHeight * row, kHoseBarWidth, kHoseBarHeight},
                                 Point{17, 6});
  }
}

void VacuumHose::RemoveVacuum() {
  // A second call finds no sprite and does nothing, so the off sound and the rise happen once.
  if (!_vacuum) return;
  // The tween's callback holds this pointer, so the sprite can finish rising after the hose object
  // is gone.
  SpritePtr kept = std::move(_vacuum);
  _vacuum.reset();
  _vacuumHealth.Set(0);
  _vacuumMaxHealth = 0;
  if (_vacuumSound) {
    _vacuumSound.stop();
    _vacuumSound = {};
    SOUNDS::Play(kHoseOffSound);
  }
  const BFOUNDATION* target = _target.get();
  // Without a target the rise starts from the sprite's own height instead.
  const double upTo = (target ? target->y() : kept->y()) - kRiseHeight;
  fx::TweenOptions up;
  up.ease = fx::ease::expoOut;
  // The sprite keeps the two bitmaps; going from its layer, it takes them along.
  up.onComplete = [kept] {
    if (DisplayObjectContainer* parent = kept->parent()) parent->removeChild(kept);
    kept->removeChildren();
  };
  StepClock::tweener().to(kept, kMoveSeconds,
                          {fx::prop(kept, "y", &DisplayObject::y, &DisplayObject::setY, upTo),
                           fx::prop(kept, "alpha", &DisplayObject::alpha, &DisplayObject::setAlpha, 0)},
                          std::move(up));
}

// --- the weapon ---

Vacuum::Vacuum() : SiegeWeapon(ID, kDropTarget) {}
Vacuum::~Vacuum() = default;

// The main building, if its class is one of those listed as suckable, otherwise null. canFire and
// activate both depend on this answer.
BFOUNDATION* Vacuum::target() {
  BFOUNDATION* core = GLOBAL::townHall();
  if (!core) return nullptr;
  const std::string_view cls = core->registryClass().name;
  for (const char* name : k_BUILDINGS_THAT_CAN_BE_SUCKED)
    if (cls == name) return core;
  return nullptr;
}

bool Vacuum::canFire() const { return SiegeWeapon::canFire() && target() != nullptr; }

bool Vacuum::activate(double x, double y) {
  const BFOUNDATION* core = target();
  // Refuses a second hose while one is attached, so onActivation never replaces a running one and
  // can count on a target.
  if (!core || core->_destroyed || hose_) return false;
  return SiegeWeapon::activate(x, y);
}

void Vacuum::onActivation(double, double) {
  retired_.reset();
  // The drop coordinates are ignored: the hose always goes to the target building.
  hose_ = std::make_unique<VacuumHose>(target(), durability(), lootBonus());
  hoseState().hose = hose_.get();
}

void Vacuum::onDeactivation() {
  if (!hose_) return;
  // Cleared before the hose is retired, so no reader of the shared state is left with a pointer to
  // it; another hose's entry is left alone.
  if (hoseState().hose == hose_.get()) hoseState().hose = nullptr;
  hose_->RemoveVacuum();
  // This may run inside the hose's own tick: it goes at the next run.
  retired_ = std::move(hose_);
}

void Vacuum::cadence() {
  // Released before the tick, when no call into the retired hose is on the stack. A hose that ends
  // itself in this run therefore lives until the next run or activation.
  retired_.reset();
  if (hose_) hose_->tick();
}

double Vacuum::activeDurability() const { return hose_ ? hose_->health() : 0; }

}  // namespace qf
