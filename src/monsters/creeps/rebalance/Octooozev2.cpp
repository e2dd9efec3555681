/*
 * Absorbing is left wholly to an AbsorbProjectiles component, attached at construction only when
 * powered up.
 */
#include "monsters/creeps/rebalance/Octooozev2.hpp"

#include <memory>

#include "monsters/components/abilities/AbsorbProjectiles.hpp"

namespace qf {

Octooozev2::Octooozev2(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<AbsorbProjectiles>());
}

}  // namespace qf
