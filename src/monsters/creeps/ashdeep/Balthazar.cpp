#include "monsters/creeps/ashdeep/Balthazar.hpp"

namespace qf {

// Mode 1: the defence search takes fliers as well as walkers.
Balthazar::Balthazar(const CreepArgs& args) : CreepBase(args) {
  if (poweredUp()) targetMode = 1;
}

}  // namespace qf
