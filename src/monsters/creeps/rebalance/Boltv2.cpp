/*
 * Attaches a BlinkOnAttack component to each instance, powered up or not.
 */
#include "monsters/creeps/rebalance/Boltv2.hpp"

#include <memory>

#include "monsters/components/abilities/BlinkOnAttack.hpp"

namespace qf {

Boltv2::Boltv2(const CreepArgs& args) : CreepBase(args) { addComponent(std::make_shared<BlinkOnAttack>()); }

}  // namespace qf
