// The jar over a tower: it falls on the battle-step clock, holds health while the tower's
// shots go into it, and breaks into its last frames; the tower is passed over as a target
// from the fall's start to the break's end.
#include <cmath>
#include <string>

#include "buildings/BTOWER.hpp"
#include "buildings/BuildingClasses.hpp"
#include "rendering/SPRITES.hpp"
#include "rendering/SpriteSheetAnimation.hpp"
#include "platform/core/random.hpp"
#include "shell/SOUNDS.hpp"
#include "shell/StepClock.hpp"

namespace qf {

namespace {

constexpr const char* kJarGraphic = "jarAnimation";
constexpr int kJarFrames = 23;
constexpr const char* kLandSounds[] = {"othersounds/jar_land_2.mp3"};
constexpr const char* kCrackingSounds[] = {"othersounds/glass_cracking_1.mp3", "othersounds/glass_cracking_2.mp3",
                                           "othersounds/glass_cracking_3.mp3", "othersounds/glass_cracking_4.mp3"};
constexpr const char* kExplodeSounds[] = {"othersounds/glass_explode_1.mp3", "othersounds/glass_explode_2.mp3"};

template <std::size_t N>
void playJarSound(const char* const (&sounds)[N]) {
  SOUNDS::Play(sounds[cosmeticRandom().range(0, static_cast<int>(N))]);
}

}  // namespace

void BTOWER::ApplyJar(int durability) {
  if (dynamic_cast<const GuardTower*>(this)) return;  // the stronghold's tower takes none
  ++targetableStatus;
  if (_jarAnimation) removeChild(_jarAnimation);
  _jarTweens.clear();
  setJarHealth(nullptr);
  _jarAnimation = std::make_shared<SpriteSheetAnimation>(SPRITES::sheetData(kJarGraphic), kJarFrames);
  _jarAnimation->gotoAndStop(0);
  const double restY = -_jarAnimation->height() / 2;
  _jarAnimation->setX(-_jarAnimation->width() / 2 + _middle / 2.0);
  _jarAnimation->setY(restY - kJarDropHeight);
  addChild(_jarAnimation);
  playJarSound(kLandSounds);
  _jarFalling = true;
  _jarDurability = durability;
  fx::TweenOptions fall;
  fall.ease = fx::ease::expoIn;
  fall.scope = &_jarTweens;
  fall.onComplete = [this] { JarLanded(); };
  StepClock::tweener().to(_jarAnimation, kJarFallSeconds,
                          {fx::prop(_jarAnimation, "y", &DisplayObject::y, &DisplayObject::setY, restY)},
                          std::move(fall));
}

void BTOWER::JarLanded() {
  if (!_jarFalling) return;
  _jarFalling = false;
  setJarHealth(std::make_unique<SecNum>(_jarDurability));
}

void BTOWER::setJarHealth(std::unique_ptr<SecNum> health) {
  _jarHealth = std::move(health);
  _jarred = _jarHealth != nullptr;
}

void BTOWER::KillJar() {
  // A jar still in the air never lands: it takes no health after its weapon has ended.
  _jarFalling = false;
  _jarTweens.clear();
  setJarHealth(nullptr);
  if (_jarAnimation) {
    _jarAnimation->play();
    playJarSound(kExplodeSounds);
  }
}

double BTOWER::jarMultiplier() const {
  if (dynamic_cast<const SpurtzCannon*>(this)) return 0.25;
  switch (_type) {
    case 20: return 6;   // cannon
    case 23: return 25;  // laser
    case 118:            // railgun
    case 129: return 3;  // quake tower
    default: return 1;   // sniper, flak, tesla (per lightning)
  }
}

void BTOWER::damageJar(double damage, double overdrive) {
  if (!_jarHealth) return;
  // The quake tower's jar share ignores the tower's health.
  const double health = _type == 129 ? 1 : healthFactor();
  _jarHealth->Add(-std::trunc(damage * health * overdrive * jarMultiplier()));
  if (_jarHealth->Get() <= 0) KillJar();
}

void BTOWER::UpdateJar() {
  if (!_jarHealth || !_jarAnimation || _jarDurability <= 0) return;
  const double share = static_cast<double>(_jarHealth->Get()) / _jarDurability;
  const int frame = share < 0.3 ? 2 : share < 0.6 ? 1 : 0;
  if (frame > 0) playJarSound(kCrackingSounds);
  _jarAnimation->gotoAndStop(frame);
}

void BTOWER::TickJar() {
  if (!_jarAnimation) return;
  if (_jarHealth && _jarHealth->Get() <= 0) KillJar();
  _jarAnimation->update();
  if (_jarAnimation->isPlaying && _jarAnimation->currentFrame >= _jarAnimation->totalFrames) RemoveJar();
}

void BTOWER::RemoveJar() {
  if (!_jarAnimation) return;
  removeChild(_jarAnimation);
  _jarAnimation.reset();
  --targetableStatus;
}

}  // namespace qf
