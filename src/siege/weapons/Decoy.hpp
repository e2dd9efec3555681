#pragma once
// The decoy: dropped on open ground, it falls into place and from its landing draws the
// defenders within its range to itself and makes the bunkers within range let theirs out;
// when its time is up it explodes over what stands around it. Its fall and fuse run on the
// battle-step clock and its pull on the battle's two-step cadence, so a fight with a decoy
// ends the same at any frame rate.
#include <memory>
#include <vector>

#include "monsters/MonsterBase.hpp"
#include "platform/display/geometry.hpp"
#include "platform/display/sprite.hpp"
#include "platform/fx/tween.hpp"
#include "shell/SOUNDS.hpp"
#include "siege/SiegeWeapon.hpp"

namespace qf {

class CreepBase;
class IAttackable;
class SpriteSheetAnimation;

class Decoy : public SiegeWeapon {
 public:
  static constexpr const char* ID = "decoy";
  static constexpr const char* DAMAGE = "siegeWeaponDamage";
  static constexpr const char* LAND_SOUND = "othersounds/decoyLandSound.mp3";
  static constexpr const char* LOOPING_SOUND = "othersounds/decoyLoopingSound.mp3";
  static constexpr const char* EXPLOSION_SOUND = "othersounds/decoyExplosionSound.mp3";
  static constexpr const char* DECOY_WAVE = "decoyWaveAnimation";
  static constexpr const char* DECOY_FUSE = "decoyFuseAnimation";
  static constexpr const char* DECOY_EXPLOSION = "decoyExplosionAnimation";
  static constexpr int kDropTarget = 6;  // open ground, the bunkers in range highlighted
  static constexpr int kWaveFrames = 45, kFuseFrames = 21, kExplosionFrames = 33;
  static constexpr double kFallHeight = 300, kFallSeconds = 0.6;
  static constexpr double kFuseLeadSeconds = 0.5;      // the fuse burns for the last half second
  static constexpr double kBuildingBlastShare = 0.65;  // buildings closer than this share of range

  Decoy();
  ~Decoy() override;

  void onActivation(double x, double y) override;
  void onDeactivation() override;

  // The damage at the current level, within 0..23500.
  int damage() const;
  // While active: the defending champion and the yard's defenders ("defend", "bunker",
  // "decoy") and champions within range of the drop point; empty otherwise.
  std::vector<MonsterBase*> monstersInRange() const;
  // Where the pulled monsters gather: the drop point, lowered by half the graphic's height.
  Point lurePoint() const;

  // The per-frame handler, run on the battle cadence while attached.
  void cadence();

  // The drop point, in the coordinates of the map's ground layer.
  double x = 0, y = 0;
  std::shared_ptr<SpriteSheetAnimation> decoyGraphic;
  // Ordinary monsters now pulled, in the order they were drawn in.
  std::vector<MonsterHandle> attracted;
  SoundChannel loopingChannel;
  bool active = false;
  SpritePtr container;
  std::shared_ptr<SpriteSheetAnimation> fuse;

  bool handlerAttached() const { return handlerAttached_; }
  bool fuseStartPending() const { return fusePending_; }

 private:
  void setDecoyGraphic(std::shared_ptr<SpriteSheetAnimation> graphic);
  void land();
  void updatePull();
  void attract(CreepBase& creep);
  // Lets the attracted monster at `index` go back to defending; a pending fuse start is off.
  void release(std::size_t index);
  void ejectBunkers();
  void removeContainer();

  bool handlerAttached_ = false;
  bool exploded_ = false;  // this drop has exploded: a landing still to come does nothing
  bool fusePending_ = false;
  fx::TweenScope fall_, fuseStart_;
};

}  // namespace qf
