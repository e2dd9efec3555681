/*
 * Gives a powered-up creature a Blink component built with 10; others get none.
 */
#include "monsters/creeps/Bolt.hpp"

#include <memory>

#include "monsters/components/abilities/Blink.hpp"

namespace qf {

Bolt::Bolt(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) addComponent(std::make_shared<Blink>(10));
}

}  // namespace qf
