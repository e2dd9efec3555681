/*
 * Powered up, a creature gets a PoisonOnAttack component at construction; otherwise it adds
 * nothing to CreepBase.
 */
#include "monsters/creeps/Fang.hpp"

#include <memory>

#include "monsters/components/abilities/PoisonOnAttack.hpp"

namespace qf {

Fang::Fang(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<PoisonOnAttack>());
}

}  // namespace qf
