/*
 * Each instance gets a DeathSplit component, built with itself and the id C18, powered up or not.
 */
#include "monsters/creeps/Slimeattikus.hpp"

#include <memory>

#include "monsters/components/abilities/DeathSplit.hpp"

namespace qf {

Slimeattikus::Slimeattikus(const CreepArgs& args) : CreepBase(args) {
  addComponent(std::make_shared<DeathSplit>(this, "C18"));
}

}  // namespace qf
