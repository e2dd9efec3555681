#pragma once
// The storage silo (type 6).
#include "buildings/BSTORAGE.hpp"

namespace qf {

class BUILDING6 : public BSTORAGE {
  QF_REGISTRY_CLASS(BUILDING6, BSTORAGE)
};

}  // namespace qf
