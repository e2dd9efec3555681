#pragma once
// Mushrooms (type 7), as far as the yard model needs them so far: their class.
#include "buildings/BFOUNDATION.hpp"

namespace qf {

class BMUSHROOM : public BFOUNDATION {
  QF_REGISTRY_CLASS(BMUSHROOM, BFOUNDATION)
};

}  // namespace qf
