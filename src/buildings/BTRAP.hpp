#pragma once
// The class of traps, by which the battle tick finds them in the registry.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BTRAP : public BFOUNDATION {
  QF_REGISTRY_CLASS(BTRAP, BFOUNDATION)
};

}  // namespace qf
