#pragma once
// The class of towers, by which the battle tick finds them in the registry.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BTOWER : public BFOUNDATION {
  QF_REGISTRY_CLASS(BTOWER, BFOUNDATION)
};

}  // namespace qf
