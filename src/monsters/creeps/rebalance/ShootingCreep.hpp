#pragma once
// What the rebalanced kinds that shoot share: a pool of component projectiles made at
// construction (each shot borrows one and keeps it), let go once when the kind dies, and
// shots that carry the kind's damage with its sign reversed, as every other blow gives a
// monster: a positive table damage harms what it hits, a negative one (the healers) heals.
#include <cstddef>
#include <initializer_list>
#include <memory>

#include "monsters/CreepBase.hpp"
#include "projectiles/Projectilev2.hpp"

namespace qf {

class ShootingCreep : public CreepBase {
  QF_REGISTRY_CLASS(ShootingCreep, CreepBase)

 public:
  // The base death, then the pool goes (once, and only if the kind made one); shots in
  // flight fly on.
  void die() override;

  std::unique_ptr<Projectilev2::Pool> m_projectilePool;

 protected:
  using CreepBase::CreepBase;
  void makeProjectilePool(std::size_t ready);
  // A shot from the pool at the target, from (x, y): none without a pool.
  Projectilev2* shoot(ITargetable* target, BitmapDataPtr picture, double x, double y, double speed, double damage,
                      std::initializer_list<ComponentPtr> extra = {});
  // Where the kinds' balls start: the creep's x and its height in the air.
  double shotY() const { return getDisplayY(); }
};

}  // namespace qf
