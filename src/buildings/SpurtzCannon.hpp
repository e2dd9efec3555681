#pragma once
// The spurtz cannons of the realm: a barrel that turns slowly across up to ten ground monsters
// and sprays volleys of blobs along it; a landed blob hurts the ground monsters around it and
// may let out a spurtz that fights for the yard for a while. The black cannon only has
// stronger stats.
#include <cstdint>
#include <string>
#include <vector>

#include "buildings/BTOWER.hpp"
#include "monsters/MonsterBase.hpp"
#include "pathing/Targeting.hpp"
#include "projectiles/FIREBALL.hpp"

namespace qf {

class SpurtzCannon : public BTOWER, public IFireballLanding {
  QF_REGISTRY_CLASS(SpurtzCannon, BTOWER)

 public:
  static constexpr int TYPE = 136;
  static constexpr const char* SPURTZ_PROJECTILE = "spurtz_projectile";
  static constexpr double _chanceToSpawnSpurtz = 0.5;
  static constexpr double _barrelRotationSpeed = 1;
  static constexpr double _ANGLE_THRESHOLD_TO_SWITCH_TARGETS = 2;
  static constexpr double _ANGLE_THRESHOLD_TO_START_SHOOTING = 20;
  static constexpr int kShotEvery = 5;
  // A released spurtz past this many of its own steps may be culled.
  static constexpr int kSpurtzLife = 100;
  static constexpr double kCullChance = 0.9;

  // Type 0 makes the plain cannon.
  explicit SpurtzCannon(int type = 0);

  unsigned _shotsFired = 0;
  unsigned _shotsPerFire = 0;
  std::int32_t _projectile = -1;  // id of the blob launched last
  std::string _projectileType{FIREBALL::TYPE_SPURTZ};
  double _barrelRotation = 0;
  double _angleToTarget = 0;
  std::vector<MonsterHandle> _spurts;
  int _targetCreepIndex = 0;

  bool isFiring() const { return _shotsFired > 0; }
  int InstantBuildCost() const override { return 0; }

  void Fire(IAttackable* target) override;
  void TickAttack() override;
  // The cull of old spurtz, once a run of the battle cadence (the draws come from the
  // simulation stream, so it is the same drawn or not; the catch-up runs none).
  void CadenceTick() override;
  // A blob of this cannon landed: its area damage and perhaps a spurtz.
  void collidedWithTarget(FIREBALL& blob) override;
  // The barrel's frame (its angle over 11.25 degrees), drawn.
  void renderRotation();
  // The damage radius of a blob landing at `scale`: its drawn width plus height.
  static int blobRadius(double scale);

 protected:
  void setupImage(std::uint32_t slot, const std::string& state, const SpritePtr& holder,
                  const catalogue::PictureSet& entry, const std::string& imageSet, const BitmapDataPtr& image,
                  double depth) override;

 private:
  // From the monster toward the tower, in degrees.
  double angleFrom(const IAttackable& target) const;
  void shoot();
  TargetsInRange splashed_;  // a landing's monsters, kept for its room
};

class BlackSpurtzCannon : public SpurtzCannon {
  QF_REGISTRY_CLASS(BlackSpurtzCannon, SpurtzCannon)

 public:
  static constexpr int TYPE = 137;
  BlackSpurtzCannon() : SpurtzCannon(TYPE) {}
};

}  // namespace qf
