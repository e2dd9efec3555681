#include "monsters/creeps/Eyera.hpp"

namespace qf {

// Mode 1: the defence search takes fliers as well as walkers.
Eyera::Eyera(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) targetMode = 1;
}

}  // namespace qf
