/*
 * Powered up, it gets a TowerTaunt component at construction; otherwise nothing is added.
 */
#include "monsters/creeps/rebalance/Ichiv2.hpp"

#include <memory>

#include "monsters/components/abilities/TowerTaunt.hpp"

namespace qf {

Ichiv2::Ichiv2(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<TowerTaunt>());
}

}  // namespace qf
