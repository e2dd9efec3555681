#pragma once
// Where its owner dies, a pool of acid spreads: every game second for its duration it burns
// what stands in it on the ground (monsters of either side and buildings, never fliers), and
// gives a monster not yet burning an acid mark. The pool outlives its owner.
#include <cstdint>
#include <memory>
#include <optional>

#include "monsters/components/Component.hpp"
#include "pathing/Targeting.hpp"
#include "platform/display/event.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

// The pool: a target-like spot that names itself as the source of its burns.
class AcidPool : public ITargetable {
 public:
  static constexpr std::uint32_t k_COLOR = 0x00FF00;
  static constexpr double k_ALPHA = 0.5;

  AcidPool(Point at, std::int32_t radius, double damage, std::int64_t started);
  double x() const override { return at_.x; }
  double y() const override { return at_.y; }
  std::int32_t defenseFlags() const override { return 0; }

  std::int32_t radius;
  double damage;
  std::int64_t started;  // game second
  // The drawn disc: a filled circle of the radius, on the monsters' layer while the pool lasts.
  std::shared_ptr<Shape> disc = std::make_shared<Shape>();

 private:
  Point at_;
};

class AcidOnDeath : public Component {
 public:
  AcidOnDeath(std::int32_t radius, double damage, std::int32_t durationSeconds);

  std::int32_t m_radius;
  std::int32_t m_durationSeconds;

  double damage() const { return m_damage; }
  // Changes the live pool's burn too.
  void setDamage(double damage);

  void onRegister() override;
  void onUnregister() override;
  // Per game second while the pool lasts (the owner's steps find no pool before its death).
  void tick(std::int32_t n = 1) override;

  const std::optional<AcidPool>& pool() const { return pool_; }

 private:
  void ownerDied();
  void pulse();
  void dryUp();

  double m_damage;
  std::optional<AcidPool> pool_;
  std::uint64_t yardEpoch_ = 0;
  ListenerId deathListener_;
  TargetsInRange found_;
};

}  // namespace qf
