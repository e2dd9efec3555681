/*
 * Hands the power-up level itself to an Invisibility component; at level 0 none is added.
 */
#include "monsters/creeps/Brain.hpp"

#include <memory>

#include "monsters/components/abilities/Invisibility.hpp"

namespace qf {

Brain::Brain(const CreepArgs& args) : CreepBase(args) {
  if (const int level = powerUpLevel(); level != 0) addComponent(std::make_shared<Invisibility>(level));
}

}  // namespace qf
